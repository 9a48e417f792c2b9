// Collects what the game hands to its platform for the driver's `log` and `links` queries.
// A shell's gd::Platform forwards log lines and links here, and its Host::takeLog/takeLinks
// return take().
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gumdrop::script {

class ShellRecord {
 public:
  void addLog(std::string_view line) { log_.emplace_back(line); }
  void addLink(std::string_view url) { links_.emplace_back(url); }

  std::vector<std::string> takeLog() { return std::exchange(log_, {}); }
  std::vector<std::string> takeLinks() { return std::exchange(links_, {}); }

 private:
  std::vector<std::string> log_;
  std::vector<std::string> links_;
};

}  // namespace gumdrop::script
