// What a shell provides to the engine and the game: the log sink, opening links and a clock. A
// shell derives from Platform and installs it in the engine context.
#pragma once

#include <string>
#include <string_view>
#include <vector>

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
  // Whether the player keeps the pictures the game makes (the finished candy); the game draws
  // one only then.
  virtual bool keepsPictures() const { return false; }
  // A picture for the player to keep, as PNG bytes; where and how is the shell's affair, and a
  // failure costs one log line, never the game.
  virtual void keepPicture(const std::vector<unsigned char>& png) { (void)png; }
};

}  // namespace gd
