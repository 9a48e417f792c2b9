// The monkey: plays random input over the running game, reproducibly from a seed, the way a
// small child (or a cat on the phone) would: taps that favour the centres of visible buttons
// and items so that play moves on, taps anywhere (also outside the window), drags that stir,
// slice and scroll, one to five fingers at once, touch events in any order (a lift without a
// touch, a finger put down twice, cancels), Back, trips to the background, lost surfaces and
// waits. Each event is one of these; frames run in between as the event needs.
//
// When the game ends itself (Back on the title screen) and the host can start it again, it is
// started again and play goes on. At the end every finger is lifted and, where the host can,
// the game is shut down and started afresh, which shows whether anything it made was leaked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Host.h"
#include "NodeJson.h"
#include "gd/base/Geometry.h"

namespace gumdrop::script {

class Monkey {
 public:
  Monkey(Host& host, uint64_t seed);

  struct Summary {
    long events = 0;
    long frames = 0;
    long restarts = 0;                // times the game ended and was started again
    int mostFingers = 0;              // the most fingers down at once
    std::vector<std::string> scenes;  // every scene on stage, in the order first seen
    long liveAtEnd = 0;               // live objects when the last event was played
    long liveAtStart = -1;            // after the closing restart: live objects of a freshly started game
    long leaked = -1;                 // objects left after the closing shutdown (-1: host cannot restart)
    bool ended = false;               // the game ended and could not be started again
  };

  // Plays `events` events; returns early only when the game ended for good.
  Summary run(long events);

  static Json summaryJson(const Summary& s, uint64_t seed);

 private:
  uint64_t next();
  double uniform(double lo, double hi);
  bool chance(double p) { return uniform(0, 1) < p; }
  int below(int n) { return int(next() % uint64_t(n)); }

  // One frame; false when the game ended and could not be started again.
  bool frame();
  bool frames(int n);
  void noteScene();
  gd::Vec2 anywhere();
  // The centre of a visible button (preferred unless `preferItems`) or item in window points,
  // or anywhere.
  gd::Vec2 target(bool preferItems = false);
  void liftAll(bool cancel);

  bool tap(gd::Vec2 at);
  bool drag(gd::Vec2 from, int steps, int shape);
  bool fingers();
  void rawEvent();

  Host& host_;
  uint64_t state_;
  Summary summary_;
  std::vector<int> down_;  // fingers now down
  long baseline_ = -1;     // live objects before the game was first started again
};

}  // namespace gumdrop::script
