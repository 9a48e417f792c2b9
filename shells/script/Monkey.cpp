#include "Monkey.h"

#include <algorithm>
#include <cmath>

#include "Selector.h"
#include "gd/base/RefCounted.h"
#include "gd/runtime/Application.h"
#include "gd/runtime/Context.h"
#include "gd/runtime/Director.h"
#include "gd/scene/MenuItem.h"
#include "gd/scene/Scene.h"
#include "gd/scene/Sprite.h"

namespace gumdrop::script {

namespace {

constexpr int kMostFingers = 5;
constexpr float kPi = 3.14159265f;

// Kinds of event and how often each comes, out of the sum of the weights.
enum class Event {
  TapTarget,
  TapAnywhere,
  Drag,
  Carry,
  Sweep,
  Fingers,
  Raw,
  Wait,
  LongPress,
  Back,
  Background,
  Surface
};
struct Weighted {
  Event event;
  int weight;
};
// Back is rare: it leaves any screen for the title, and a child who pressed it all the time
// would never finish stirring.
constexpr Weighted kEvents[] = {
    {Event::TapTarget, 60}, {Event::TapAnywhere, 16}, {Event::Drag, 24},      {Event::Carry, 18},
    {Event::Sweep, 10},     {Event::Fingers, 16},     {Event::Raw, 18},       {Event::Wait, 25},
    {Event::LongPress, 6},  {Event::Back, 1},         {Event::Background, 4}, {Event::Surface, 2},
};

bool shown(const gd::Node* n) {
  for (; n; n = n->parent())
    if (!n->isVisible()) return false;
  return true;
}

}  // namespace

Monkey::Monkey(Host& host, uint64_t seed) : host_(host), state_(seed) {}

uint64_t Monkey::next() {
  // splitmix64: small, fast, and the same sequence on every platform.
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

double Monkey::uniform(double lo, double hi) { return lo + (hi - lo) * double(next() >> 11) * 0x1.0p-53; }

void Monkey::noteScene() {
  Json name = sceneName(gd::director().runningScene());
  if (!name.is_string()) return;
  std::string s = name.get<std::string>();
  if (std::find(summary_.scenes.begin(), summary_.scenes.end(), s) == summary_.scenes.end())
    summary_.scenes.push_back(s);
}

bool Monkey::frame() {
  if (gd::director().isEnded()) {
    down_.clear();  // the fingers of an ended game are gone with it
    long left = host_.restartGame();
    if (left < 0) {
      summary_.ended = true;
      return false;
    }
    ++summary_.restarts;
    summary_.leaked = std::max(summary_.leaked, left);
  }
  host_.runFrame();
  ++summary_.frames;
  noteScene();
  if (gd::director().isEnded() && !host_.canRestart()) summary_.ended = true;
  return !summary_.ended;
}

bool Monkey::frames(int n) {
  for (int i = 0; i < n; ++i)
    if (!frame()) return false;
  return true;
}

gd::Vec2 Monkey::anywhere() {
  // A tenth of the window's size beyond each edge: fingers slip off the screen.
  gd::Size win = gd::director().winSize();
  return {float(uniform(-0.1, 1.1) * win.width), float(uniform(-0.1, 1.1) * win.height)};
}

Monkey::Candidates Monkey::candidates() const {
  Candidates c;
  gd::Scene* scene = gd::director().runningScene();
  if (!scene) return c;
  gd::Size win = gd::director().winSize();
  for (gd::Node* n : nodesInDrawingOrder(*scene)) {
    gd::Size size = n->contentSize();
    if (size.width <= 0 || size.height <= 0 || !shown(n)) continue;
    if (auto* item = dynamic_cast<const gd::MenuItem*>(n)) {
      if (item->isEnabled()) c.buttons.push_back(n);
    } else if (dynamic_cast<const gd::Sprite*>(n)) {
      // Pictures that cover the window are backgrounds, not things to touch.
      std::optional<Box> b = box(*n);
      if (b && 2 * b->half.x < win.width && 2 * b->half.y < win.height) c.items.push_back(n);
    }
  }
  return c;
}

std::optional<Monkey::Box> Monkey::box(const gd::Node& n) {
  gd::Size size = n.contentSize();
  gd::Vec2 a = gd::director().convertToUI(n.convertToWorldSpace({0, 0}));
  gd::Vec2 b = gd::director().convertToUI(n.convertToWorldSpace({size.width, size.height}));
  Box box{(a + b) / 2, {std::abs(b.x - a.x) / 2, std::abs(b.y - a.y) / 2}};
  if (!std::isfinite(box.centre.x) || !std::isfinite(box.centre.y) || !std::isfinite(box.half.x) ||
      !std::isfinite(box.half.y))
    return std::nullopt;
  return box;
}

gd::Vec2 Monkey::inside(const Box& b, float spread) {
  return b.centre +
         gd::Vec2{b.half.x * spread * float(uniform(-1, 1)), b.half.y * spread * float(uniform(-1, 1))};
}

const gd::Node* Monkey::onStage(const Followed& f) {
  gd::Scene* scene = gd::director().runningScene();
  if (!f.node || !scene) return nullptr;
  for (gd::Node* m : nodesInDrawingOrder(*scene))
    if (f.is(m)) return m;
  return nullptr;
}

gd::Vec2 Monkey::target(bool preferItems) {
  Candidates c = candidates();
  const std::vector<const gd::Node*>& from =
      !c.buttons.empty() && (c.items.empty() || chance(preferItems ? 0.1 : 0.6)) ? c.buttons : c.items;
  if (from.empty()) return anywhere();
  std::optional<Box> b = box(*from[size_t(below(int(from.size())))]);
  return b ? b->centre : anywhere();
}

void Monkey::liftAll(bool cancel) {
  for (int id : down_) {
    gd::Vec2 at = anywhere();
    if (cancel)
      gd::director().touchCancelled(id, at);
    else
      gd::director().touchEnded(id, at);
  }
  down_.clear();
}

bool Monkey::tap(gd::Vec2 at) {
  gd::director().touchBegan(0, at);
  bool running = frames(1 + below(3));
  if (!running) return false;
  gd::director().touchEnded(0, at);
  return true;
}

// shape 0: a straight stroke (scroll, slice), 1: circles (stir), 2: a zigzag (slice, shake).
bool Monkey::drag(gd::Vec2 from, int steps, int shape) {
  gd::Vec2 to = chance(0.5) ? target() : anywhere();
  float radius = float(uniform(20, 160)), turns = float(uniform(0.5, 6));
  gd::director().touchBegan(0, from);
  gd::Vec2 at = from;
  for (int i = 1; i <= steps; ++i) {
    float t = float(i) / float(steps);
    if (shape == 0) {
      at = from + (to - from) * t;
    } else if (shape == 1) {
      float a = 2 * kPi * turns * t;
      at = from + gd::Vec2{radius * std::cos(a) - radius, radius * std::sin(a)};
    } else {
      at = from + (to - from) * t + gd::Vec2{(i % 2 ? radius : -radius) * 0.3f, 0};
    }
    gd::director().touchMoved(0, at);
    if (!frame()) return false;
  }
  if (chance(0.1))
    gd::director().touchCancelled(0, at);
  else
    gd::director().touchEnded(0, at);
  return true;
}

bool Monkey::carry() {
  Candidates c = candidates();
  // What moved under the finger last time is grabbed again more often than not: a child who
  // found the spoon keeps stirring with it.
  const gd::Node* grabbed = nullptr;
  auto again = std::find_if(c.items.begin(), c.items.end(), [&](const gd::Node* n) { return draggable_.is(n); });
  if (again != c.items.end() && chance(0.75))
    grabbed = *again;
  else if (!c.items.empty())
    grabbed = c.items[size_t(below(int(c.items.size())))];
  std::erase(c.items, grabbed);
  if (!grabbed || c.items.empty()) return drag(target(true), 8 + below(60), 1);
  std::optional<Box> grab = box(*grabbed), place = box(*c.items[size_t(below(int(c.items.size())))]);
  if (!grab || !place) return frame();

  // Carried onto a point of a circle round the other item's centre, then maybe round it.
  float radius = float(uniform(0.2, 0.9)) * std::min(place->half.x, place->half.y);
  float start = float(uniform(0, 2 * kPi));
  auto onCircle = [&](float a) {
    return place->centre + gd::Vec2{radius * std::cos(a), radius * std::sin(a)};
  };
  Followed held = Followed::of(grabbed);
  gd::Vec2 from = inside(*grab, 0.3f), to = onCircle(start);
  gd::director().touchBegan(0, from);
  int steps = 4 + below(20);
  gd::Vec2 at = from;
  for (int i = 1; i <= steps; ++i) {
    at = from + (to - from) * (float(i) / float(steps));
    gd::director().touchMoved(0, at);
    if (!frame()) return false;
  }
  if (const gd::Node* still = onStage(held)) {
    std::optional<Box> now = box(*still);
    bool followed =
        now && to.distance(from) > 10 && now->centre.distance(grab->centre) > 0.3f * to.distance(from);
    if (followed)
      draggable_ = held;
    else if (draggable_.is(still))
      draggable_ = {};  // it stopped following (a cup that has poured)
  }

  if (chance(0.7)) {
    // Round and round: stirring, or a child who will not let go.
    float turns = float(uniform(0.5, 6)) * (chance(0.5) ? 1 : -1);
    int moves = 20 + below(180);
    for (int i = 1; i <= moves; ++i) {
      at = onCircle(start + 2 * kPi * turns * float(i) / float(moves));
      gd::director().touchMoved(0, at);
      if (!frame()) return false;
    }
  } else if (!frames(below(90))) {
    return false;  // held still there: pouring
  }
  if (chance(0.1))
    gd::director().touchCancelled(0, at);
  else
    gd::director().touchEnded(0, at);
  return true;
}

bool Monkey::sweep() {
  // One to four strokes back and forth without lifting, each right across an item and aimed
  // again every frame at where the item is now: slicing flying fruit.
  int strokes = 1 + below(4);
  bool down = false;
  gd::Vec2 at;
  for (int s = 0; s < strokes; ++s) {
    Candidates c = candidates();
    if (c.items.empty()) break;
    Followed item = Followed::of(c.items[size_t(below(int(c.items.size())))]);
    std::optional<Box> b = box(*item.node);
    if (!b) break;
    float angle = float(uniform(0, 2 * kPi));
    gd::Vec2 dir{std::cos(angle), std::sin(angle)};
    gd::Vec2 centre = b->centre;
    float reach = b->half.length() + float(uniform(10, 60));
    int steps = 3 + below(6);
    for (int i = 0; i <= steps; ++i) {
      if (const gd::Node* still = onStage(item))
        if (std::optional<Box> now = box(*still)) centre = now->centre;
      at = centre + dir * (reach * (2 * float(i) / float(steps) - 1));
      if (!down) {
        gd::director().touchBegan(0, at);
        down = true;
      } else {
        gd::director().touchMoved(0, at);
      }
      if (!frame()) return false;
    }
  }
  if (!down) return drag(anywhere(), 2 + below(20), 0);
  gd::director().touchEnded(0, at);
  return true;
}

bool Monkey::fingers() {
  int count = 1 + below(kMostFingers);
  std::vector<gd::Vec2> at;
  for (int id = 0; id < count; ++id) {
    at.push_back(chance(0.5) ? target() : anywhere());
    gd::director().touchBegan(id, at.back());
    if (std::find(down_.begin(), down_.end(), id) == down_.end()) down_.push_back(id);
    if (chance(0.3) && !frame()) return false;
  }
  summary_.mostFingers = std::max(summary_.mostFingers, int(down_.size()));
  int moves = below(16);
  for (int m = 0; m < moves; ++m) {
    for (int id = 0; id < count; ++id) {
      at[size_t(id)] += gd::Vec2{float(uniform(-25, 25)), float(uniform(-25, 25))};
      gd::director().touchMoved(id, at[size_t(id)]);
    }
    if (!frame()) return false;
  }
  // Lifted one by one in any order, some cancelled; now and then one stays down for later.
  while (!down_.empty()) {
    size_t i = size_t(below(int(down_.size())));
    int id = down_[i];
    if (down_.size() == 1 && chance(0.2)) break;
    // A finger an earlier event left down lifts anywhere.
    gd::Vec2 where = id < count ? at[size_t(id)] : anywhere();
    if (chance(0.15))
      gd::director().touchCancelled(id, where);
    else
      gd::director().touchEnded(id, where);
    down_.erase(down_.begin() + long(i));
    if (chance(0.3) && !frame()) return false;
  }
  return true;
}

void Monkey::rawEvent() {
  // Touch events out of any order: what a confused shell or a flaky screen sends.
  int id = below(kMostFingers);
  gd::Vec2 at = chance(0.5) ? target() : anywhere();
  switch (below(4)) {
    case 0:
      gd::director().touchBegan(id, at);
      if (std::find(down_.begin(), down_.end(), id) == down_.end()) down_.push_back(id);
      summary_.mostFingers = std::max(summary_.mostFingers, int(down_.size()));
      break;
    case 1:
      gd::director().touchMoved(id, at);
      break;
    case 2:
      gd::director().touchEnded(id, at);
      std::erase(down_, id);
      break;
    default:
      gd::director().touchCancelled(id, at);
      std::erase(down_, id);
      break;
  }
}

Monkey::Summary Monkey::run(long events) {
  int total = 0;
  for (const Weighted& w : kEvents) total += w.weight;
  noteScene();
  bool running = !gd::director().isEnded() || host_.canRestart();
  for (long e = 0; e < events && running; ++e) {
    ++summary_.events;
    int pick = below(total);
    Event event = kEvents[0].event;
    for (const Weighted& w : kEvents) {
      if (pick < w.weight) {
        event = w.event;
        break;
      }
      pick -= w.weight;
    }
    switch (event) {
      case Event::TapTarget:
        // With no button to press, a child plays with the things instead.
        if (candidates().buttons.empty() && chance(0.6))
          running = chance(0.5) ? carry() : sweep();
        else
          running = tap(target());
        break;
      case Event::TapAnywhere:
        running = tap(anywhere());
        break;
      case Event::Drag:
        running = drag(chance(0.5) ? target() : anywhere(), 2 + below(20), chance(0.5) ? 0 : 2);
        break;
      case Event::Carry:
        running = carry();
        break;
      case Event::Sweep:
        running = sweep();
        break;
      case Event::Fingers:
        running = fingers();
        break;
      case Event::Raw:
        rawEvent();
        break;
      case Event::Wait:
        // Mostly short; now and then long enough for a timed step or an animation to finish.
        running = frames(1 + (chance(0.9) ? below(8) : below(300)));
        break;
      case Event::LongPress: {
        gd::Vec2 at = target();
        gd::director().touchBegan(0, at);
        // One in four long enough to fill a mold from the machine.
        running = frames(10 + (chance(0.75) ? below(50) : below(300)));
        if (running) gd::director().touchEnded(0, at);
        break;
      }
      case Event::Back:
        gd::director().keyBack();
        running = frame();
        break;
      case Event::Background:
        if (gd::Application* app = gd::Application::instance()) {
          liftAll(true);  // a phone cancels the touches of an app it sends away
          app->applicationDidEnterBackground();
          app->applicationWillEnterForeground();
        }
        running = frame();
        break;
      case Event::Surface:
        host_.recreateSurface();
        running = frame();
        break;
    }
  }
  if (!summary_.ended) {
    liftAll(true);
    summary_.liveAtEnd = gd::RefCounted::liveObjects();
    long left = host_.canRestart() ? host_.restartGame() : -1;
    if (left >= 0) {
      summary_.leaked = std::max(summary_.leaked, left);
      summary_.liveAtStart = gd::RefCounted::liveObjects();
    } else {
      summary_.leaked = -1;
    }
  } else {
    summary_.liveAtEnd = gd::RefCounted::liveObjects();
  }
  return summary_;
}

Json Monkey::summaryJson(const Summary& s, uint64_t seed) {
  Json j{{"monkey",
          {{"seed", seed},
           {"events", s.events},
           {"frames", s.frames},
           {"scenes", s.scenes},
           {"restarts", s.restarts},
           {"fingers", s.mostFingers},
           {"live", s.liveAtEnd}}}};
  Json& m = j["monkey"];
  if (s.leaked >= 0) {
    m["leaked"] = s.leaked;
    m["liveAfterRestart"] = s.liveAtStart;
  } else {
    m["leaked"] = nullptr;
  }
  if (s.ended) m["ended"] = true;
  return j;
}

}  // namespace gumdrop::script
