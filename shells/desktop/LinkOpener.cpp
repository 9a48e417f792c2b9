#include "LinkOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "gd/base/Log.h"

extern char** environ;

namespace gumdrop::desktop {

LinkOpener::~LinkOpener() { reap(); }

bool LinkOpener::isWebLink(const std::string& url) {
  auto hasScheme = [&](const char* scheme) {
    size_t n = std::strlen(scheme);
    if (url.size() <= n) return false;
    for (size_t i = 0; i < n; ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
  };
  if (!hasScheme("http://") && !hasScheme("https://")) return false;
  // Control characters never belong in a link and could confuse the receiving program.
  return std::none_of(url.begin(), url.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f;
  });
}

bool LinkOpener::open(const std::string& url) {
  reap();
  if (!isWebLink(url)) {
    gd::log("not opening link %s: only http and https links are opened", url.c_str());
    return false;
  }
  std::string program = program_;
  std::string arg = url;
  char* argv[] = {program.data(), arg.data(), nullptr};
  // Standard input and output belong to a driver script and its answers: the browser must not
  // read the one or write into the other.
  posix_spawn_file_actions_t io;
  posix_spawn_file_actions_init(&io);
  posix_spawn_file_actions_addopen(&io, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&io, 2, 1);
  pid_t pid = 0;
  int err = posix_spawnp(&pid, program.c_str(), &io, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&io);
  if (err != 0) {
    gd::log("could not start %s for %s: %s", program.c_str(), url.c_str(), std::strerror(err));
    return false;
  }
  children_.push_back(pid);
  return true;
}

void LinkOpener::reap() {
  std::erase_if(children_, [](pid_t pid) {
    int status = 0;
    pid_t r = waitpid(pid, &status, WNOHANG);
    return r == pid || r < 0;
  });
}

}  // namespace gumdrop::desktop
