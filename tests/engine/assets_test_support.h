// Helpers for the asset, settings and audio tests: a platform that collects log lines, and a
// scratch folder that is removed when the test ends.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gd/platform/Platform.h"
#include "gd/runtime/Context.h"

namespace gd::testing {

class LogCapture : public Platform {
 public:
  LogCapture() : previous_(context().platform) { context().platform = this; }
  ~LogCapture() override { context().platform = previous_; }

  void log(std::string_view line) override { lines.emplace_back(line); }
  void openURL(const std::string&) override {}
  double now() override { return 0; }

  // Lines that mention `text`.
  int count(const std::string& text) const {
    int n = 0;
    for (const auto& l : lines)
      if (l.find(text) != std::string::npos) ++n;
    return n;
  }

  std::vector<std::string> lines;

 private:
  Platform* previous_;
};

class ScratchDir {
 public:
  ScratchDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = std::filesystem::temp_directory_path() / ("gd-" + std::string(info->test_suite_name()) + "-" +
                                                      info->name() + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchDir() { std::filesystem::remove_all(path_); }

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  void write(const std::string& name, const std::string& text) const {
    std::filesystem::create_directories((path_ / name).parent_path());
    std::ofstream(path_ / name, std::ios::binary) << text;
  }
  void copyData(const std::string& dataName, const std::string& as) const {
    std::filesystem::create_directories((path_ / as).parent_path());
    std::filesystem::copy_file(std::filesystem::path(GD_TEST_DATA) / dataName, path_ / as,
                               std::filesystem::copy_options::overwrite_existing);
  }
  std::string read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  std::filesystem::path path_;
};

inline std::vector<unsigned char> readData(const std::string& name) {
  std::ifstream in(std::filesystem::path(GD_TEST_DATA) / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A bad asset fails to load, and fails again when asked for a second time, with one log line
// naming it in all: the failure is remembered, not reported at every use.
template <class Load>
void expectFailsWithOneLine(LogCapture& log, const std::string& name, Load load) {
  log.lines.clear();
  EXPECT_FALSE(load(name));
  EXPECT_FALSE(load(name));
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.count(name), 1);
}

}  // namespace gd::testing
