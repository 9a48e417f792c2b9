#include "core_fixture.h"

namespace gd::test {
namespace {

using SchedulerTest = CoreTest;

TEST_F(SchedulerTest, OneShotFiresOnceOnTheFrameItsDelayEnds) {
  struct Case {
    float delay;
    int frame;
  };
  for (Case c : {Case{1.0f / 60, 1}, Case{0.5f, 30}, Case{5.0f, 300}, Case{0.1f, 6}}) {
    auto layer = stage();
    long start = director().frameCount();
    std::vector<long> fired;
    float arg = 0;
    layer->scheduleOnce(
        "once", [&](float dt) { fired.push_back(director().frameCount() - start + 1), arg = dt; }, c.delay);
    frames(c.frame + 20);
    ASSERT_EQ(fired.size(), 1u) << "delay " << c.delay;
    EXPECT_EQ(fired[0], c.frame) << "delay " << c.delay;
    EXPECT_NEAR(arg, c.delay, 1e-4);
    EXPECT_FALSE(layer->isScheduled("once"));
    context().shutdown();
    context().init();
    director().setFrameSize(64, 96);
  }
}

TEST_F(SchedulerTest, IntervalTimerReceivesTimeSinceItsLastRunAndHonoursRepeat) {
  auto layer = stage();
  std::vector<float> args;
  layer->schedule(
      "tick", [&](float dt) { args.push_back(dt); }, 0.1f, 2, 0.05f);
  frames(60);
  // First run after the delay, then two more 0.1 s apart.
  ASSERT_EQ(args.size(), 3u);
  EXPECT_NEAR(args[0], 0.05f, 1e-4);
  EXPECT_NEAR(args[1], 0.1f, 1e-4);
  EXPECT_NEAR(args[2], 0.1f, 1e-4);
}

TEST_F(SchedulerTest, MemberFunctionCallbacksCanBeUnscheduledByPointer) {
  struct Counter : Layer {
    int ticks = 0;
    void step() {
      if (++ticks == 3) unschedule(&Counter::step);
    }
  };
  auto scene = Scene::create();
  Ref<Counter> c(new Counter);
  c->init();
  scene->addChild(c);
  director().runWithScene(scene);
  c->schedule(&Counter::step);
  EXPECT_TRUE(c->isScheduled(&Counter::step));
  frames(10);
  EXPECT_EQ(c->ticks, 3);
  EXPECT_FALSE(c->isScheduled(&Counter::step));
}

TEST_F(SchedulerTest, TimersAndActionsPauseOffStageAndResumeOnReturn) {
  auto layer = stage();
  auto child = Node::create();
  layer->addChild(child);
  int ticks = 0;
  child->schedule("t", [&](float) { ++ticks; });
  child->runAction(MoveBy::create(1.0f, {60, 0}));
  frames(10);
  EXPECT_EQ(ticks, 10);
  EXPECT_NEAR(child->position().x, 10, 1e-3);

  child->removeFromParent(false);
  frames(10);
  EXPECT_EQ(ticks, 10);
  EXPECT_NEAR(child->position().x, 10, 1e-3);

  layer->addChild(child);
  frames(5);
  EXPECT_EQ(ticks, 15);
  EXPECT_NEAR(child->position().x, 15, 1e-3);

  // Removed with clean-up, nothing comes back.
  child->removeFromParent(true);
  layer->addChild(child);
  frames(5);
  EXPECT_EQ(ticks, 15);
  EXPECT_EQ(child->numberOfRunningActions(), 0);
}

TEST_F(SchedulerTest, TimersOfANodeBuiltOffStageWaitForItsEntry) {
  auto scene = Scene::create();
  int ticks = 0;
  scene->scheduleOnce(
      "go", [&](float) { ++ticks; }, 1.0f / 60);
  frames(3);
  EXPECT_EQ(ticks, 0);
  director().runWithScene(scene);
  frames(1);  // enters at the end of this frame
  EXPECT_EQ(ticks, 0);
  frames(1);
  EXPECT_EQ(ticks, 1);
}

TEST_F(SchedulerTest, DirectorPauseStopsTicksAndLeavesThePauseOutOfTheNextFrame) {
  auto layer = stage();
  float total = 0;
  layer->schedule("t", [&](float dt) { total += dt; });
  auto red = makeRef<Texture>(makeRef<Image>(1, 1), "red");
  red->image().set(0, 0, Image::pack(255, 0, 0, 255));
  auto cover = Sprite::createWithTexture(red);
  cover->setAnchorPoint({0, 0});
  cover->setScale(100);
  layer->addChild(cover);
  frames(6);
  director().pause();
  cover->setVisible(false);
  frames(60);
  EXPECT_NEAR(total, 0.1f, 1e-4);
  EXPECT_EQ(director().frameBuffer().at(0, 0), Image::pack(255, 0, 0, 255)) << "nothing drawn while paused";
  director().resume();
  director().mainLoop(30.0f);  // a shell measuring wall time across the pause
  EXPECT_NEAR(total, 0.1f + 1.0f / 60, 1e-4);
  EXPECT_EQ(director().frameBuffer().at(0, 0), Image::pack(0, 0, 0, 255));
}

TEST_F(SchedulerTest, CallbacksMayRemoveTheirNodeOrUnscheduleOthers) {
  auto layer = stage();
  std::vector<std::string> log;
  Node* doomed = nullptr;
  {
    auto n = Node::create();
    doomed = n.get();
    layer->addChild(n);
  }
  doomed->schedule("self", [&, doomed](float) {
    log.push_back("self");
    doomed->removeFromParent(true);  // frees the node once the callback returns
  });
  layer->schedule("a", [&](float) {
    log.push_back("a");
    layer->unschedule("b");
  });
  layer->schedule("b", [&](float) { log.push_back("b"); });
  frames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"self", "a", "a", "a"}));
  EXPECT_EQ(layer->childCount(), 0u);
}

// Dropping a callback can free what it captured, and that may unschedule more timers while the
// list is being tidied.
TEST_F(SchedulerTest, ReleasingACallbackThatHoldsANodeWithTimers) {
  auto layer = stage();
  for (bool inTick : {false, true}) {
    int runs = 0;
    auto held = Node::create();
    held->schedule("own", [](float) {});
    auto other = Node::create();
    other->schedule("other", [](float) {});
    layer->schedule("hold", [&runs, held](float) { ++runs; });
    held.reset();
    if (inTick) {
      layer->scheduleOnce(
          "drop", [&](float) { layer->unschedule("hold"); }, 0);
      frames(1);
    } else {
      layer->unschedule("hold");
    }
    frames(1);
    EXPECT_EQ(director().scheduler().timerCount(), 1u) << "in tick " << inTick;
    other.reset();
    EXPECT_EQ(director().scheduler().timerCount(), 0u) << "in tick " << inTick;
  }
}

TEST_F(SchedulerTest, ScheduledDuringATickFirstRunsInTheNext) {
  auto layer = stage();
  std::vector<std::string> log;
  layer->scheduleOnce(
      "outer",
      [&](float) {
        log.push_back("outer");
        layer->schedule("inner", [&](float) { log.push_back("inner"); });
        // Rescheduling the running key from inside its own callback is safe.
        layer->scheduleOnce(
            "outer", [&](float) { log.push_back("outer again"); }, 1.0f / 60);
      },
      1.0f / 60);
  frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"outer"}));
  frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"outer", "inner", "outer again"}));
}

TEST_F(SchedulerTest, FrameRunsActionsThenPerFrameCallbacksThenTimers) {
  auto layer = stage();
  std::vector<std::string> log;
  layer->schedule(
      "timer", [&](float) { log.push_back("timer"); }, 1.0f / 60);
  layer->schedule("frame", [&](float) { log.push_back("frame"); });
  layer->runAction(CallFunc::create([&] { log.push_back("action"); }));
  frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"action", "frame", "timer"}));
}

}  // namespace
}  // namespace gd::test
