#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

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
