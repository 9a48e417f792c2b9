// Runs a driver script against the game in the engine context: one command a line, input
// delivered to the director at once, frames run through the Host, and one JSON line on `out`
// for every query. Messages go to `err`; `out` carries query answers only.
//
//   HeadlessHost host(...);                     // or the desktop's window host
//   ScriptRunner runner(host, std::cout, std::cerr);
//   return runner.run(scriptStream);             // 0, or 2 after a bad line
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string_view>
#include <vector>

#include "Command.h"
#include "Host.h"
#include "NodeJson.h"
#include "gd/base/Geometry.h"

namespace gd {
class Scene;
}

namespace gumdrop::script {

class ScriptRunner {
 public:
  ScriptRunner(Host& host, std::ostream& out, std::ostream& err);

  // Runs every line of the script, until its end, `quit`, the game ending itself or a bad
  // line. Returns 0, or 2 after a bad line (reported on err as "line N: message"); nothing
  // after a bad line runs. `file` is the script's own path: `include` resolves its files from
  // that folder, and a script read from standard input (no file) from the working folder.
  int run(std::istream& script, const std::filesystem::path& file = {});

  enum class Outcome { Continue, Quit, Ended };
  // One command; throws ScriptError when it cannot be carried out. `include` is only carried
  // out by run, which knows the folder it is read from.
  Outcome execute(const Command& command);

  // How many includes may be open at once: past this a script is taken to be going round.
  static constexpr size_t kMaxIncludeDepth = 16;

  // Where a design point (the running scene's innerLayer space) is shown, in window points
  // with the origin at the top-left.
  gd::Vec2 designToWindow(gd::Vec2 design) const;

 private:
  enum class Touch { Down, Move, Up, Cancel };
  // The lines of one script file; a bad line throws ScriptError("line N: message").
  Outcome runLines(std::istream& script, const std::filesystem::path& file);
  Outcome include(const std::string& name, const std::filesystem::path& from);
  void touch(Touch phase, gd::Vec2 windowPoint, int finger = 0);
  // Runs up to n frames; false when the game ended on the way.
  bool frames(long n);
  bool tap(gd::Vec2 windowPoint);
  bool ended() const;
  void answer(const Json& reply);
  void query(const Command& command);

  Host& host_;
  std::ostream& out_;
  std::ostream& err_;
  std::vector<std::filesystem::path> including_;  // the script, then the files it is including
};

}  // namespace gumdrop::script
