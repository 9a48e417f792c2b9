// Opens web links in the user's browser by starting xdg-open with an argument vector (never a
// shell). Only http and https links are handed on. Starting does not wait for the browser;
// reap() collects finished children without blocking and is called once per frame.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace gumdrop::desktop {

class LinkOpener {
 public:
  explicit LinkOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
  ~LinkOpener();

  // True when a child was started for the link.
  bool open(const std::string& url);
  void reap();
  size_t running() const { return children_.size(); }

  static bool isWebLink(const std::string& url);

 private:
  std::string program_;
  std::vector<pid_t> children_;
};

}  // namespace gumdrop::desktop
