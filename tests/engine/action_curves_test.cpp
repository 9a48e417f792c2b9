// Single actions and easing curves: values at telling points, exact end values, frame counts.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gd/action/Actions.h"
#include "gd/scene/Node.h"

namespace gd {
namespace {

constexpr float kFrame = 1.0f / 60;

// Starts the action on the node and steps it `frames` times with dt.
void runFrames(Action& action, Node& node, int frames, float dt = kFrame) {
  // Starting takes the node's present state as the new origin, so a test that wants to carry on
  // with a running action calls step itself; a second runFrames would begin again.
  action.startWithTarget(&node);
  for (int i = 0; i < frames; ++i) action.step(dt);
}

TEST(ActionEasing, CurvesAtTellingPoints) {
  struct Case {
    const char* name;
    float got, want;
  };
  // The expected values follow from powers: in raises t to the rate, so 0.5 squared is 0.25, and
  // out takes the inverse power, so 0.25 gives its square root 0.5. The elastic value at 0.3 is 1
  // - 2^-3 = 0.875.
  const Case cases[] = {
      {"in(0.5, 2)", ease::in(0.5f, 2), 0.25f},
      {"in(0, 2)", ease::in(0, 2), 0},
      {"in(1, 2)", ease::in(1, 2), 1},
      {"out(0.25, 2)", ease::out(0.25f, 2), 0.5f},
      {"out(0, 2)", ease::out(0, 2), 0},
      {"out(1, 3)", ease::out(1, 3), 1},
      {"elastic(0)", ease::elasticOut(0, 0.3f), 0},
      {"elastic(1)", ease::elasticOut(1, 0.3f), 1},
      // First swing: the largest overshoot, 1 + 2^-1.5, a quarter period after the start.
      {"elastic(0.15)", ease::elasticOut(0.15f, 0.3f), 1.3535534f},
      // Swings back below the end one half period later.
      {"elastic(0.3)", ease::elasticOut(0.3f, 0.3f), 0.875f},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.got, c.want, 1e-5) << c.name;
  // Exactly, not nearly, at the ends: an eased action must land on its end value.
  EXPECT_EQ(ease::elasticOut(1, 0.3f), 1.0f);
  // The table above allows 1e-5, which would let a tiny miss at the end through, so the ends are
  // compared again without tolerance.
  EXPECT_EQ(ease::in(1, 2), 1.0f);
  EXPECT_EQ(ease::out(1, 2), 1.0f);
}

TEST(ActionEasing, ElasticDefaultPeriodAndBadPeriod) {
  auto node = Node::create();
  // Both actions must match the curve of period 0.3, whose value at t = 0.15 is 1.35355, so a move
  // of 100 stands at 135.355. A period of -1 therefore has to act like the default.
  auto byDefault = EaseElasticOut::create(MoveBy::create(1, {100, 0}));
  auto badPeriod = EaseElasticOut::create(MoveBy::create(1, {100, 0}), -1);
  for (auto& a : {Ref<ActionInterval>(byDefault), Ref<ActionInterval>(badPeriod)}) {
    // MoveBy is relative, so the second action would start from where the first one left the node.
    node->setPosition({0, 0});
    runFrames(*a, *node, 9);  // t = 0.15
    EXPECT_NEAR(node->position().x, 135.355f, 1e-2);
  }
}

TEST(ActionJump, HopsPeakHalfwayThroughEach) {
  struct Case {
    float t, height;
    int jumps;
    float want;
  };
  const Case cases[] = {
      {0.5f, 400, 1, 400}, {0.25f, 400, 1, 300}, {1, 400, 1, 0},    {0, 400, 1, 0}, {0.25f, 100, 2, 100},
      {0.5f, 100, 2, 0},   {0.75f, 100, 2, 100}, {0.5f, 100, 0, 0},  // no hops: a straight line
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(jumpHeightAt(c.t, c.height, c.jumps), c.want, 1e-3) << "t=" << c.t << " jumps=" << c.jumps;
  }
}

TEST(ActionJump, JumpByAndJumpToOnANode) {
  auto node = Node::create();
  node->setPosition({100, -100});
  // Halfway, the line has covered 100 of its 200 in x and nothing in y, so the node is at x = 200
  // and y = -100 + 500 = 400.
  auto by = JumpBy::create(2, {200, 0}, 500, 1);
  runFrames(*by, *node, 60);  // mid-time: the peak
  EXPECT_NEAR(node->position().x, 200, 1e-3);
  EXPECT_NEAR(node->position().y, 400, 1e-3);
  for (int i = 0; i < 60; ++i) by->step(kFrame);
  EXPECT_TRUE(by->isDone());
  EXPECT_EQ(node->position(), Vec2(300, -100));

  // The logo leap: from below the window up to its landing point.
  node->setPosition({320, -200});
  auto to = JumpTo::create(1.65f, {320, 580}, 400, 1);
  // 49 frames are t = 0.495 of 1.65 s: the line has risen 386 from -200 and the hop adds almost
  // 400, giving about 586, just over the landing height of 580.
  runFrames(*to, *node, 49);
  EXPECT_GT(node->position().y, 580);  // above the landing point before coming down on it
  for (int i = 0; i < 50; ++i) to->step(kFrame);
  EXPECT_TRUE(to->isDone());
  EXPECT_EQ(node->position(), Vec2(320, 580));
}

// Each action starts from the node's state at start, is checked halfway and at its end.
TEST(ActionSingle, HalfwayAndExactEnd) {
  struct Case {
    std::string name;
    std::function<void(Node&)> setUp;
    // Returning the common base lets actions of different classes share one table. Each lasts 1 s,
    // so 30 frames are halfway and 60 the end.
    std::function<Ref<ActionInterval>()> make;
    std::function<void(const Node&)> halfway, end;
  };
  // RotateTo from 350 to 10 turns +20 and not -340, so it passes 360 unwrapped halfway, yet must
  // end on 10 and not 370. The fades start from the opacity found on the node: FadeIn from 55 is
  // at (55 + 255) / 2 = 155 halfway.
  const std::vector<Case> cases = {
      {"MoveTo",
       [](Node& n) {
         // These decimals have no exact binary form, so adding a difference to the start may round
         // away from the target; the end check accepts only the target itself.
         n.setPosition({0.2f, 0.7f});
       },
       [] {
         return MoveTo::create(1, {0.1f, 0.3f});
       },
       [](const Node& n) {
         EXPECT_NEAR(n.position().x, 0.15f, 1e-6);
         EXPECT_NEAR(n.position().y, 0.5f, 1e-6);
       },
       [](const Node& n) { EXPECT_EQ(n.position(), Vec2(0.1f, 0.3f)); }},
      {"MoveBy",
       [](Node& n) {
         n.setPosition({-184, 760});
       },
       [] {
         return MoveBy::create(1, {600, 0});
       },
       [](const Node& n) { EXPECT_NEAR(n.position().x, 116, 1e-3); },
       [](const Node& n) { EXPECT_EQ(n.position(), Vec2(416, 760)); }},
      {"ScaleTo x/y", [](Node&) {}, [] { return ScaleTo::create(1, 1.08f, 0.92f); },
       [](const Node& n) {
         // With no set-up the scale starts at 1, so the midpoints are (1 + 1.08) / 2 = 1.04 and (1
         // + 0.92) / 2 = 0.96.
         EXPECT_NEAR(n.scaleX(), 1.04f, 1e-6);
         EXPECT_NEAR(n.scaleY(), 0.96f, 1e-6);
       },
       [](const Node& n) {
         EXPECT_EQ(n.scaleX(), 1.08f);
         EXPECT_EQ(n.scaleY(), 0.92f);
       }},
      {"ScaleBy", [](Node& n) { n.setScale(0.45f); }, [] { return ScaleBy::create(1, 2); },
       [](const Node& n) { EXPECT_NEAR(n.scaleX(), 0.675f, 1e-6); },
       [](const Node& n) {
         // The factor multiplies the scale found at start: 0.45 x 2 = 0.9, with the midpoint at
         // 0.675.
         EXPECT_EQ(n.scaleX(), 0.9f);
         EXPECT_EQ(n.scaleY(), 0.9f);
       }},
      {"RotateBy", [](Node& n) { n.setRotation(55); }, [] { return RotateBy::create(1, -55); },
       [](const Node& n) { EXPECT_NEAR(n.rotation(), 27.5f, 1e-4); },
       [](const Node& n) { EXPECT_EQ(n.rotation(), 0.0f); }},
      {"RotateTo the short way", [](Node& n) { n.setRotation(350); }, [] { return RotateTo::create(1, 10); },
       [](const Node& n) { EXPECT_NEAR(n.rotation(), 360, 1e-4); },
       [](const Node& n) { EXPECT_EQ(n.rotation(), 10.0f); }},
      {"FadeTo from current", [](Node& n) { n.setOpacity(100); }, [] { return FadeTo::create(1, 200); },
       [](const Node& n) { EXPECT_EQ(n.opacity(), 150); },
       [](const Node& n) { EXPECT_EQ(n.opacity(), 200); }},
      {"FadeIn from current", [](Node& n) { n.setOpacity(55); }, [] { return FadeIn::create(1); },
       [](const Node& n) { EXPECT_EQ(n.opacity(), 155); },
       [](const Node& n) { EXPECT_EQ(n.opacity(), 255); }},
      {"FadeOut from current", [](Node& n) { n.setOpacity(200); }, [] { return FadeOut::create(1); },
       [](const Node& n) { EXPECT_EQ(n.opacity(), 100); }, [](const Node& n) { EXPECT_EQ(n.opacity(), 0); }},
      {"EaseIn",
       [](Node& n) {
         n.setPosition({320, -280});
       },
       [] {
         // At half time the eased share is 0.5 squared, a quarter of the way: -280 + 175 = -105.
         return EaseIn::create(MoveBy::create(1, {0, 700}), 2);
       },
       [](const Node& n) { EXPECT_NEAR(n.position().y, -105, 1e-3); },
       [](const Node& n) { EXPECT_EQ(n.position(), Vec2(320, 420)); }},
      {"EaseOut",
       [](Node& n) {
         n.setPosition({0, 0});
       },
       [] {
         // The inverse curve gives the square root of 0.5, so the move is already at 70.7107 of
         // 100 at half time.
         return EaseOut::create(MoveBy::create(1, {100, 0}), 2);
       },
       [](const Node& n) { EXPECT_NEAR(n.position().x, 70.7107f, 1e-3); },
       [](const Node& n) { EXPECT_EQ(n.position(), Vec2(100, 0)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto node = Node::create();
    // Must come before the start inside runFrames, because that is when an action reads the node's
    // state.
    c.setUp(*node);
    auto action = c.make();
    runFrames(*action, *node, 30);
    c.halfway(*node);
    EXPECT_FALSE(action->isDone());
    // Steps on without restarting; runFrames would take the halfway state as a new beginning.
    for (int i = 0; i < 30; ++i) action->step(kFrame);
    EXPECT_TRUE(action->isDone());
    c.end(*node);
  }
}

TEST(ActionSingle, ElasticSlideOvershootsThenLandsExactly) {
  auto node = Node::create();
  node->setPosition({320, 1200});
  auto drop = EaseElasticOut::create(MoveBy::create(0.8f, {0, -400}));
  drop->startWithTarget(node.get());
  float lowest = 1200;
  while (!drop->isDone()) {
    drop->step(kFrame);
    lowest = std::min(lowest, node->position().y);
  }
  // The first swing reaches about 1.35 of the way, near 1200 - 541 = 659, so 700 leaves room for
  // looking only once a frame.
  EXPECT_LT(lowest, 700);  // swings well past the landing point
  EXPECT_EQ(node->position(), Vec2(320, 800));
}

TEST(ActionSingle, FadeClampsEasedOvershoot) {
  auto node = Node::create();
  node->setOpacity(0);
  // At the checked frame the eased share would give about 255 x 1.35 = 345, beyond full opacity,
  // so the value must be cut off at 255.
  auto fade = EaseElasticOut::create(FadeIn::create(1));
  runFrames(*fade, *node, 9);  // t = 0.15, eased 1.35
  EXPECT_EQ(node->opacity(), 255);
}

// A move made by other code while a MoveBy runs (a finger dragging a sliding cup) is kept.
TEST(ActionSingle, MoveByKeepsOutsideMoves) {
  auto node = Node::create();
  node->setPosition({-184, 760});
  auto slide = MoveBy::create(1, {600, 0});
  runFrames(*slide, *node, 30);
  // The node is at (116, 760) here and is pushed to y = 710. An action that set start plus share
  // of the way would jump back to 760; this one has to add only its remaining 300 in x.
  node->setPosition(node->position() + Vec2(0, -50));
  for (int i = 0; i < 30; ++i) slide->step(kFrame);
  EXPECT_EQ(node->position(), Vec2(416, 710));
}

// A duration covered by a whole number of fixed frames ends on that frame, not one later.
TEST(ActionSingle, EndsOnTheFrameThatCoversItsDuration) {
  struct Case {
    float duration;
    int frames;
  };
  // Frames are duration times 60, for example 0.35 x 60 = 21. Summed float steps can fall a hair
  // short of the duration, most likely over a long run such as 492 steps, and the action must
  // still end on that frame.
  const Case cases[] = {{0.05f, 3}, {0.3f, 18}, {0.35f, 21}, {0.4f, 24},  {0.55f, 33},
                        {0.8f, 48}, {1.0f, 60}, {1.3f, 78},  {1.65f, 99}, {8.2f, 492}};
  for (const auto& c : cases) {
    auto node = Node::create();
    auto delay = DelayTime::create(c.duration);
    // One frame short of the count, so that ending early fails as well as ending late.
    runFrames(*delay, *node, c.frames - 1);
    EXPECT_FALSE(delay->isDone()) << c.duration;
    delay->step(kFrame);
    EXPECT_TRUE(delay->isDone()) << c.duration;
  }
}

TEST(ActionSingle, ZeroDurationCompletesOnFirstStep) {
  auto node = Node::create();
  auto move = MoveTo::create(0, {5, 6});
  auto fade = FadeTo::create(-1, 7);  // a negative duration counts as none
  move->startWithTarget(node.get());
  fade->startWithTarget(node.get());
  // No time passes and the duration is zero, so progress cannot be worked out as elapsed over
  // duration; the move must simply complete.
  move->step(0);
  fade->step(kFrame);
  EXPECT_TRUE(move->isDone());
  EXPECT_TRUE(fade->isDone());
  EXPECT_EQ(node->position(), Vec2(5, 6));
  EXPECT_EQ(node->opacity(), 7);
}

TEST(ActionSingle, ShowHideAndCallbacksActOnce) {
  auto node = Node::create();
  int calls = 0;
  Node* seen = nullptr;
  auto hide = Hide::create();
  auto call = CallFunc::create([&] { ++calls; });
  auto callN = CallFuncN::create([&](Node* n) { seen = n; });
  // Each is stepped three times, so a call count of 1 below shows that later steps do not fire it
  // again.
  for (auto& a : {Ref<ActionInstant>(hide), Ref<ActionInstant>(call), Ref<ActionInstant>(callN)}) {
    runFrames(*a, *node, 3);
    EXPECT_TRUE(a->isDone());
  }
  EXPECT_FALSE(node->isVisible());
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seen, node.get());
  // The temporary reference lives until the end of this full expression, so the action outlasts
  // the call.
  runFrames(*Show::create(), *node, 1);
  EXPECT_TRUE(node->isVisible());
}

}  // namespace
}  // namespace gd
