// The monkey: plays random input over the running game, reproducibly from a seed, the way a
// small child (or a cat on the phone) would: taps that favour the centres of visible buttons
// and items so that play moves on, taps anywhere (also outside the window), drags and scrolls,
// things carried onto others and stirred round there (the spoon in the pot, the cup over it),
// strokes across moving things (fruit to slice), long holds (the machine's button), one to
// five fingers at once, touch events in any order (a lift without a touch, a finger put down
// twice, cancels), Back, trips to the background, lost surfaces and waits. Each event is one
// of these; frames run in between as the event needs. What to touch is found only in what the
// scene shows (its menu items and sprites), never at coordinates known in advance.
//
// When the game ends itself (Back on the title screen) and the host can start it again, it is
// started again and play goes on. At the end every finger is lifted and, where the host can,
// the game is shut down and started afresh, which shows whether anything it made was leaked.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Host.h"
#include "NodeJson.h"
#include "gd/base/Geometry.h"
#include "gd/scene/Node.h"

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

  // What there is to touch: enabled, visible menu items, and visible sprites smaller than the
  // window, in drawing order.
  struct Candidates {
    std::vector<const gd::Node*> buttons, items;
  };
  Candidates candidates() const;
  // A node's box in window points: its centre and half its extent.
  struct Box {
    gd::Vec2 centre, half;
  };
  static std::optional<Box> box(const gd::Node& n);
  // A point of the box, at most `spread` of its half extent from the centre.
  gd::Vec2 inside(const Box& b, float spread);
  // A node followed across frames without being held: its address, only compared, and its
  // serial, which tells it from a later node made at the same address.
  struct Followed {
    const gd::Node* node = nullptr;
    uint64_t serial = 0;
    static Followed of(const gd::Node* n) { return {n, n ? n->serial() : 0}; }
    bool is(const gd::Node* n) const { return node && n == node && n->serial() == serial; }
  };
  // The node when it is still one of the running scene (`f.node` is never dereferenced before
  // it is found there), else null: what an event aims at may go while it plays.
  static const gd::Node* onStage(const Followed& f);
  // The centre of a visible button (preferred unless `preferItems`) or item in window points,
  // or anywhere.
  gd::Vec2 target(bool preferItems = false);
  void liftAll(bool cancel);

  bool tap(gd::Vec2 at);
  bool drag(gd::Vec2 from, int steps, int shape);
  // An item grabbed near its centre, carried onto another one and there stirred round in
  // circles or held still: the spoon into the pot, the cup over it, a topping into the trash.
  bool carry();
  // A stroke right across an item, aimed again every frame at where it is now: slicing fruit.
  bool sweep();
  bool fingers();
  void rawEvent();

  Host& host_;
  uint64_t state_;
  Summary summary_;
  std::vector<int> down_;  // fingers now down
  // The item that last followed a carrying finger, never held, so that the monkey keeps
  // nothing alive.
  Followed draggable_;
};

}  // namespace gumdrop::script
