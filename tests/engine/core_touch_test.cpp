#include <optional>

#include "core_fixture.h"

namespace gd::test {
namespace {

// Records what it hears in a shared log; claims begins when told to.
struct Recorder : TouchHandler {
  Recorder(std::string n, std::vector<std::string>* l, bool c) : name(std::move(n)), log(l), claims(c) {}
  bool touchBegan(Touch*) override {
    log->push_back(name + ":began");
    if (onBegan) onBegan();
    return claims;
  }
  void touchMoved(Touch*) override { log->push_back(name + ":moved"); }
  void touchEnded(Touch*) override { log->push_back(name + ":ended"); }
  void touchCancelled(Touch*) override { log->push_back(name + ":cancelled"); }
  std::string name;
  std::vector<std::string>* log;
  bool claims;
  std::function<void()> onBegan;
};

using Log = std::vector<std::string>;

void tap(TouchDispatcher& d, int id = 1) {
  d.touchBegan(id, {1, 1}, {1, 1});
  d.touchMoved(id, {2, 2}, {2, 2});
  d.touchEnded(id, {2, 2}, {2, 2});
}

TEST(TouchDispatcherTest, PriorityClaimAndSwallow) {
  struct Case {
    bool swallows;
    Log expected;
  };
  const Case cases[] = {
      // A swallowing claim hides the begin from every later handler.
      {true, {"menu:began", "layer:began", "layer:moved", "layer:ended"}},
      // A claim that does not swallow lets later handlers see and claim it too; ties keep
      // registration order, and only claimers hear the rest.
      {false,
       {"menu:began", "layer:began", "tie:began", "late:began", "layer:moved", "late:moved", "layer:ended",
        "late:ended"}},
  };
  for (const Case& c : cases) {
    Log log;
    Recorder late("late", &log, true), layer("layer", &log, true), tie("tie", &log, false),
        menu("menu", &log, false);
    TouchDispatcher d;
    d.addHandler(&late, 5, true);
    d.addHandler(&layer, 0, c.swallows);
    d.addHandler(&tie, 0, true);
    d.addHandler(&menu, TouchDispatcher::kMenuPriority, true);
    tap(d);
    EXPECT_EQ(log, c.expected) << "swallows " << c.swallows;
  }
}

TEST(TouchDispatcherTest, ChangesDuringADispatchTakeEffectAfterIt) {
  Log log;
  Recorder first("first", &log, false), second("second", &log, true), added("added", &log, true);
  TouchDispatcher d;
  d.addHandler(&first, 0, true);
  d.addHandler(&second, 1, true);
  first.onBegan = [&] {
    d.removeHandler(&second);
    d.addHandler(&added, 2, true);
  };
  tap(d);
  // second was removed before its turn; added waits for the next touch.
  EXPECT_EQ(log, (Log{"first:began"}));
  log.clear();
  first.onBegan = nullptr;
  tap(d);
  EXPECT_EQ(log, (Log{"first:began", "added:began", "added:moved", "added:ended"}));

  // A swallowing handler that unregisters while claiming hears nothing more, and the
  // handlers below it still do not see the touch.
  log.clear();
  Recorder below("below", &log, true);
  d.addHandler(&below, 3, true);
  added.onBegan = [&] { d.removeHandler(&added); };
  tap(d);
  EXPECT_EQ(log, (Log{"first:began", "added:began"}));
}

TEST(TouchDispatcherTest, ClaimerRemovedMidTouchHearsNothingMore) {
  Log log;
  Recorder a("a", &log, true);
  TouchDispatcher d;
  d.addHandler(&a, 0, true);
  d.touchBegan(7, {0, 0}, {0, 0});
  d.removeHandler(&a);
  d.touchMoved(7, {1, 1}, {1, 1});
  d.touchEnded(7, {1, 1}, {1, 1});
  EXPECT_EQ(log, (Log{"a:began"}));
  // Events for a finger nobody claimed are ignored.
  d.touchEnded(99, {0, 0}, {0, 0});
  EXPECT_EQ(d.handlerCount(), 0u);
}

// A shell that loses a finger's end sends a second begin for it: whoever held the old touch hears
// it cancelled where it was last seen, and can take the new one (found by the monkey: the spoon
// stayed held by a finger long gone and could never be grabbed again).
TEST(TouchDispatcherTest, ASecondBeginForAFingerCancelsTheOldTouchFirst) {
  struct Holder : TouchHandler {
    bool touchBegan(Touch* t) override {
      log.push_back("began");
      if (held) return false;  // one finger at a time, kept by hand
      held = t->id();
      return true;
    }
    void touchMoved(Touch*) override { log.push_back("moved"); }
    void touchEnded(Touch*) override {
      log.push_back("ended");
      held.reset();
    }
    void touchCancelled(Touch* t) override {
      log.push_back("cancelled");
      cancelledAt = t->location();
      held.reset();
    }
    std::optional<int> held;
    Vec2 cancelledAt;
    Log log;
  } h;
  TouchDispatcher d;
  d.addHandler(&h, 0, true);
  d.touchBegan(0, {1, 1}, {1, 9});
  d.touchMoved(0, {2, 2}, {2, 8});
  d.touchBegan(0, {5, 5}, {5, 5});
  d.touchMoved(0, {6, 6}, {6, 4});
  d.touchEnded(0, {6, 6}, {6, 4});
  EXPECT_EQ(h.log, (Log{"began", "moved", "cancelled", "began", "moved", "ended"}));
  EXPECT_EQ(h.cancelledAt, (Vec2{2, 8}));
  EXPECT_FALSE(h.held);
}

// A handler registered one touch at a time, above one that takes every finger. Events: finger
// and phase (d own, m ove, u p, c ancel); the log names who heard what, with the finger.
TEST(TouchDispatcherTest, OneTouchAtATimePassesFurtherFingersBy) {
  struct Finger : TouchHandler {
    Finger(std::string n, Log* l) : name(std::move(n)), log(l) {}
    bool touchBegan(Touch* t) override { return hear("began", t); }
    void touchMoved(Touch* t) override { hear("moved", t); }
    void touchEnded(Touch* t) override { hear("ended", t); }
    void touchCancelled(Touch* t) override { hear("cancelled", t); }
    bool hear(const char* what, Touch* t) {
      log->push_back(name + ":" + what + std::to_string(t->id()));
      return true;
    }
    std::string name;
    Log* log;
  };
  struct Case {
    const char* what;
    bool oneAtATime;
    const char* events;  // pairs of finger and phase
    Log expected;
  };
  const Case cases[] = {
      {"a second finger goes below while the first is held", true, "1d2d1m2m2u1u",
       {"one:began1", "all:began2", "one:moved1", "all:moved2", "all:ended2", "one:ended1"}},
      {"without the flag the first handler takes every finger", false, "1d2d2u1u",
       {"one:began1", "one:began2", "one:ended2", "one:ended1"}},
      {"a lift frees it for the next finger", true, "1d1u2d2u",
       {"one:began1", "one:ended1", "one:began2", "one:ended2"}},
      {"so does a cancel", true, "1d1c2d2u", {"one:began1", "one:cancelled1", "one:began2", "one:ended2"}},
      {"a finger that went below stays there after the first lifts", true, "1d2d1u2m2u",
       {"one:began1", "all:began2", "one:ended1", "all:moved2", "all:ended2"}},
      {"a second begin of the held finger cancels it and is taken again", true, "1d1d1u",
       {"one:began1", "one:cancelled1", "one:began1", "one:ended1"}},
  };
  for (const Case& c : cases) {
    Log log;
    Finger one("one", &log), all("all", &log);
    TouchDispatcher d;
    d.addHandler(&one, 0, true, nullptr, c.oneAtATime);
    d.addHandler(&all, 1, true);
    for (const char* e = c.events; e[0] && e[1]; e += 2) {
      int id = e[0] - '0';
      switch (e[1]) {
        case 'd':
          d.touchBegan(id, {0, 0}, {0, 0});
          break;
        case 'm':
          d.touchMoved(id, {1, 1}, {1, 1});
          break;
        case 'u':
          d.touchEnded(id, {1, 1}, {1, 1});
          break;
        case 'c':
          d.touchCancelled(id, {1, 1}, {1, 1});
          break;
      }
    }
    EXPECT_EQ(log, c.expected) << c.what;
  }
}

// The flag as a layer sets it: a layer that leaves the stage holding a touch is free again when
// it comes back.
TEST_F(CoreTest, LayerOneTouchAtATimeIsFreedByLeavingTheStage) {
  struct Counting : Layer {
    bool touchBegan(Touch*) override {
      ++began;
      return true;
    }
    int began = 0;
  };
  auto scene = Scene::create();
  Ref<Counting> layer(new Counting);
  layer->init();
  layer->setTouchEnabled(true);
  layer->setOneTouchAtATime(true);
  scene->addChild(layer);
  director().runWithScene(scene);
  frames(1);
  director().touchBegan(1, {5, 5});
  director().touchBegan(2, {6, 6});
  EXPECT_EQ(layer->began, 1);
  layer->removeFromParent();
  scene->addChild(layer);
  director().touchBegan(3, {7, 7});
  EXPECT_EQ(layer->began, 2);
  director().touchEnded(1, {5, 5});
  director().touchEnded(3, {7, 7});
}

TEST(TouchDispatcherTest, TouchCarriesViewAndWorldLocations) {
  struct Where : TouchHandler {
    bool touchBegan(Touch* t) override {
      begin = *t;
      return true;
    }
    void touchMoved(Touch* t) override { moved = *t; }
    Touch begin, moved;
  } h;
  TouchDispatcher d;
  d.addHandler(&h, 0, true);
  d.touchBegan(3, {10, 20}, {10, 76});
  d.touchMoved(3, {12, 25}, {12, 71});
  EXPECT_EQ(h.begin.id(), 3);
  EXPECT_EQ(h.begin.locationInView(), (Vec2{10, 20}));
  EXPECT_EQ(h.moved.location(), (Vec2{12, 71}));
  EXPECT_EQ(h.moved.previousLocation(), (Vec2{10, 76}));
  EXPECT_EQ(h.moved.startLocationInView(), (Vec2{10, 20}));
}

// Menus, through the director, on a 64 x 96 window: view y = 96 - world y.
class MenuTest : public CoreTest {
 public:
  struct TouchLayer : Layer {
    bool touchBegan(Touch*) override {
      ++began;
      return true;
    }
    int began = 0;
  };

  void SetUp() override {
    CoreTest::SetUp();
    auto scene = Scene::create();
    layer = Ref<TouchLayer>(new TouchLayer);
    layer->init();
    layer->setTouchEnabled(true);
    scene->addChild(layer);
    auto picture = [] { return Sprite::createWithTexture(makeRef<Texture>(makeRef<Image>(20, 10), "btn")); };
    item = MenuItemSprite::create(picture(), picture(), [this](Node* sender) {
      EXPECT_EQ(sender, item.get());
      ++taps;
    });
    item->setPosition({30, 40});  // box 20..40 x 35..45 in world points
    layer->addChild(Menu::create(item));
    director().runWithScene(scene);
    frames(1);
  }
  void TearDown() override {
    item.reset();
    layer.reset();
    CoreTest::TearDown();
  }
  static Vec2 view(float x, float y) { return {x, 96 - y}; }

  Ref<TouchLayer> layer;
  Ref<MenuItemSprite> item;
  int taps = 0;
};

TEST_F(MenuTest, PressDragAndRelease) {
  struct Step {
    char phase;  // d(own) m(ove) u(p) c(ancel)
    float x, y;
    bool selected;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    int taps;
  };
  const Case cases[] = {
      {"tap on the item", {{'d', 30, 40, true}, {'u', 30, 40, false}}, 1},
      {"edges count as inside", {{'d', 20, 35, true}, {'u', 40, 45, false}}, 1},
      {"drag off, back on, release",
       {{'d', 30, 40, true}, {'m', 60, 40, false}, {'m', 31, 41, true}, {'u', 31, 41, false}},
       1},
      {"release off the item", {{'d', 30, 40, true}, {'m', 60, 40, false}, {'u', 60, 40, false}}, 0},
      {"cancel", {{'d', 30, 40, true}, {'c', 30, 40, false}}, 0},
  };
  for (const Case& c : cases) {
    taps = 0;
    for (const Step& s : c.steps) {
      switch (s.phase) {
        case 'd':
          director().touchBegan(1, view(s.x, s.y));
          break;
        case 'm':
          director().touchMoved(1, view(s.x, s.y));
          break;
        case 'u':
          director().touchEnded(1, view(s.x, s.y));
          break;
        case 'c':
          director().touchCancelled(1, view(s.x, s.y));
          break;
      }
      EXPECT_EQ(item->isSelected(), s.selected) << c.what << " after " << s.phase;
      EXPECT_EQ(item->selectedImage()->isVisible(), s.selected) << c.what;
      EXPECT_EQ(item->normalImage()->isVisible(), !s.selected) << c.what;
    }
    EXPECT_EQ(taps, c.taps) << c.what;
    EXPECT_EQ(layer->began, 0) << c.what << ": the menu swallows what it claims";
  }
}

TEST_F(MenuTest, TouchesTheMenuDoesNotClaimReachTheLayer) {
  struct Case {
    const char* what;
    Vec2 at;
    std::function<void(MenuTest&)> setup;
  };
  const Case cases[] = {
      {"touch beside the item", view(50, 40), [](MenuTest&) {}},
      {"disabled item", view(30, 40), [](MenuTest& t) { t.item->setEnabled(false); }},
      {"invisible item", view(30, 40), [](MenuTest& t) { t.item->setVisible(false); }},
      {"invisible menu", view(30, 40), [](MenuTest& t) { t.item->parent()->setVisible(false); }},
  };
  for (const Case& c : cases) {
    item->setEnabled(true);
    item->setVisible(true);
    item->parent()->setVisible(true);
    layer->began = 0;
    c.setup(*this);
    director().touchBegan(1, c.at);
    director().touchEnded(1, c.at);
    EXPECT_EQ(layer->began, 1) << c.what;
    EXPECT_EQ(taps, 0) << c.what;
  }
}

TEST_F(MenuTest, LayerLeavingTheStageStopsReceivingTouches) {
  layer->removeFromParent();
  director().touchBegan(1, view(30, 40));
  director().touchEnded(1, view(30, 40));
  EXPECT_EQ(taps, 0);
  EXPECT_EQ(director().touchDispatcher().handlerCount(), 0u);
}

}  // namespace
}  // namespace gd::test
