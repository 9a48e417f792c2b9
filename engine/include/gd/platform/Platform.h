// What a shell provides to the engine and the game: the log sink, opening links and a clock. A
// shell derives from Platform and installs it in the engine context.
#pragma once

#include <string>
#include <string_view>

namespace gd {

class Platform {
 public:
  virtual ~Platform() = default;

  // One diagnostic line, without its newline.
  virtual void log(std::string_view line) = 0;
  // One trace line (gd::trace), without its newline. A shell that keeps quiet by default shows
  // it only when asked to be verbose, but still keeps it wherever it keeps log lines.
  virtual void trace(std::string_view line) { log(line); }
  // Asks the platform to open a link; the outcome is not reported.
  virtual void openURL(const std::string& url) = 0;
  // Monotonic seconds.
  virtual double now() = 0;
};

}  // namespace gd
