#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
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

}  // namespace
}  // namespace gumdrop::script
