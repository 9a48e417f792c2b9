#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "shells/script/PictureFolder.h"
#include "shells/script/ShellPaths.h"

namespace gumdrop::script {
namespace {

// Sets or clears an environment variable for one scope.
class EnvVar {
 public:
  EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  ~EnvVar() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(ShellPaths, DataFolderFollowsXdgThenHomeThenTheAccount) {
  const struct passwd* account = ::getpwuid(::getuid());
  ASSERT_NE(account, nullptr);
  std::filesystem::path accountData = std::filesystem::path(account->pw_dir) / ".local/share/gumdrop";
  struct Case {
    const char* what;
    std::optional<std::string> xdg, home;
    std::filesystem::path expected;
  };
  const Case cases[] = {
      {"XDG_DATA_HOME", "/srv/data", "/home/x", "/srv/data/gumdrop"},
      {"relative XDG_DATA_HOME is ignored", "rel", "/home/x", "/home/x/.local/share/gumdrop"},
      {"HOME", std::nullopt, "/home/x", "/home/x/.local/share/gumdrop"},
      {"neither: the account's home, never the current folder", std::nullopt, std::nullopt, accountData},
      {"empty HOME counts as unset", "", "", accountData},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EnvVar xdg("XDG_DATA_HOME", c.xdg), home("HOME", c.home);
    EXPECT_EQ(defaultDataDir(), c.expected);
    EXPECT_TRUE(defaultDataDir().is_absolute());
  }
}

TEST(ShellPaths, PicturesFolderIsReadFromTheUsersFolderListNeverRun) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"# written by the desktop\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
       "/home/x/Bilder"},
      {"XDG_PICTURES_DIR=\"/srv/photos\"", "/srv/photos"},
      {"  XDG_PICTURES_DIR=\"$HOME/My \\\"Best\\\" Pictures\"  \r\n", "/home/x/My \"Best\" Pictures"},
      {"XDG_PICTURES_DIR=\"$HOME/a\"\nXDG_PICTURES_DIR=\"$HOME/b\"\n", "/home/x/b"},  // the last line wins
      {"XDG_PICTURES_DIR=\"$HOME\"", "/home/x"},
      {"XDG_PICTURES_DIR=\"$HOME/../../etc\"", "/etc"},  // the user's own choice, tidied
      // Nothing that a shell would run or expand, and nothing relative.
      {"XDG_PICTURES_DIR=\"$(rm -rf ~)\"", ""},
      {"XDG_PICTURES_DIR=\"$HOMEWORK/x\"", ""},
      {"XDG_PICTURES_DIR=\"Pictures\"", ""},
      {"XDG_PICTURES_DIR=\"$HOME/x\"; rm -rf ~", ""},
      {"XDG_PICTURES_DIR=\"$HOME/unclosed", ""},
      {"XDG_PICTURES_DIR=$HOME/unquoted", ""},
      {"#XDG_PICTURES_DIR=\"$HOME/off\"", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(picturesInUserDirs(c.text, "/home/x").string(), c.expected) << c.text;
}

TEST(ShellPaths, PicturesFolderFollowsTheVariableThenTheFolderListThenHome) {
  std::filesystem::path home = std::filesystem::temp_directory_path() / ("gumdrop-pictures-" + std::to_string(::getpid()));
  std::filesystem::create_directories(home / ".config");
  EnvVar homeVar("HOME", home.string()), config("XDG_CONFIG_HOME", std::nullopt);
  {
    EnvVar pictures("XDG_PICTURES_DIR", std::nullopt);
    EXPECT_EQ(defaultPictureDir(), home / "Pictures/Gumdrop");
    std::FILE* f = std::fopen((home / ".config/user-dirs.dirs").c_str(), "w");
    ASSERT_TRUE(f);
    std::fputs("XDG_PICTURES_DIR=\"$HOME/Images\"\n", f);
    std::fclose(f);
    EXPECT_EQ(defaultPictureDir(), home / "Images/Gumdrop");
    EnvVar elsewhere("XDG_CONFIG_HOME", (home / "none").string());
    EXPECT_EQ(defaultPictureDir(), home / "Pictures/Gumdrop");
  }
  EnvVar pictures("XDG_PICTURES_DIR", "/srv/kept");
  EXPECT_EQ(defaultPictureDir(), std::filesystem::path("/srv/kept/Gumdrop"));
  std::filesystem::remove_all(home);
}

TEST(ShellPaths, PackageIsTheBuildTreesAssetsElseTheInstalledTreesFromTheProgramsFolder) {
  auto root = std::filesystem::temp_directory_path() / ("gd-paths-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "build" / "assets");
  std::filesystem::create_directories(root / "usr" / "games");
  EXPECT_EQ(assetsBeside(root / "build"), root / "build" / "assets");
  EXPECT_EQ(assetsBeside(root / "usr" / "games"), root / "usr" / "share" / "games" / "gumdrop");
  EXPECT_EQ(assetsBeside({}), "assets");
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace gumdrop::script
