// Runs a driver script against the game in the engine context: one command a line, input
// delivered to the director at once, frames run through the Host, and one JSON line on `out`
// for every query. Messages go to `err`; `out` carries query answers only.
//
//   HeadlessHost host(...);                     // or the desktop's window host
//   ScriptRunner runner(host, std::cout, std::cerr);
//   return runner.run(scriptStream);             // 0, or 2 after a bad line
#pragma once

#include <iosfwd>
#include <string_view>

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
  // after a bad line runs.
  int run(std::istream& script);

  enum class Outcome { Continue, Quit, Ended };
  // One command; throws ScriptError when it cannot be carried out.
  Outcome execute(const Command& command);

  // Where a design point (the running scene's innerLayer space) is shown, in window points
  // with the origin at the top-left.
  gd::Vec2 designToWindow(gd::Vec2 design) const;

 private:
  enum class Touch { Down, Move, Up, Cancel };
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
};

}  // namespace gumdrop::script
