// Sequences, spawns, repeats and easings of composed actions: hand-over between parts, time
// carried across them, instant parts firing when reached.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gd/action/Actions.h"
#include "gd/scene/Node.h"

namespace gd {
namespace {

constexpr float kFrame = 1.0f / 60;

TEST(ActionSequence, HandsOverExactlyAndCarriesLeftoverTime) {
  auto node = Node::create();
  auto seq = Sequence::create({MoveBy::create(0.5f, {10, 0}), MoveBy::create(0.5f, {0, 10})});
  EXPECT_FLOAT_EQ(seq->duration(), 1.0f);
  seq->startWithTarget(node.get());
  seq->step(0.3f);
  EXPECT_NEAR(node->position().x, 6, 1e-5);
  seq->step(0.3f);  // the first part ends 0.2 s into this step; the second gets the other 0.1 s
  EXPECT_EQ(node->position().x, 10.0f);
  EXPECT_NEAR(node->position().y, 2, 1e-5);
  EXPECT_FALSE(seq->isDone());
  seq->step(0.3f);
  EXPECT_NEAR(node->position().y, 8, 1e-5);
  seq->step(0.3f);
  EXPECT_TRUE(seq->isDone());
  EXPECT_EQ(node->position(), Vec2(10, 10));
  EXPECT_NEAR(seq->leftover(), 0.2f, 1e-5);
}

TEST(ActionSequence, OneStepCanCrossSeveralParts) {
  auto node = Node::create();
  auto seq = Sequence::create({MoveTo::create(0.1f, {1, 0}), ScaleTo::create(0.1f, 3),
                               FadeTo::create(0.1f, 9), MoveBy::create(1, {0, 10})});
  seq->startWithTarget(node.get());
  seq->step(0.35f);
  EXPECT_EQ(node->position().x, 1.0f);
  EXPECT_EQ(node->scaleX(), 3.0f);
  EXPECT_EQ(node->opacity(), 9);
  EXPECT_NEAR(node->position().y, 0.5f, 1e-5);
}

// The start button's slide-in: delay, call-back, eased move; and a call-back after the last part.
TEST(ActionSequence, InstantPartsActWhenReached) {
  auto node = Node::create();
  node->setPosition({320, -280});
  std::vector<std::string> events;
  auto seq =
      Sequence::create({DelayTime::create(0.3f), CallFunc::create([&] { events.push_back("sound"); }),
                        EaseIn::create(MoveBy::create(0.5f, {0, 700}), 2), CallFuncN::create([&](Node* n) {
                          events.push_back("landed at " + std::to_string(int(n->position().y)));
                        })});
  seq->startWithTarget(node.get());
  for (int i = 0; i < 17; ++i) seq->step(kFrame);
  EXPECT_TRUE(events.empty());
  seq->step(kFrame);  // 0.3 s
  EXPECT_EQ(events, std::vector<std::string>{"sound"});
  EXPECT_EQ(node->position().y, -280.0f);
  for (int i = 0; i < 29; ++i) seq->step(kFrame);
  EXPECT_EQ(events.size(), 1u);
  seq->step(kFrame);  // 0.8 s: the move ends and the last call-back fires in the same step
  EXPECT_EQ(events, (std::vector<std::string>{"sound", "landed at 420"}));
  EXPECT_TRUE(seq->isDone());
  EXPECT_EQ(node->position(), Vec2(320, 420));
}

TEST(ActionSequence, ShowAndHideFlashOnTime) {
  auto node = Node::create();
  node->setVisible(false);
  auto seq =
      Sequence::create({DelayTime::create(3.6f), Show::create(), DelayTime::create(0.35f), Hide::create()});
  seq->startWithTarget(node.get());
  std::vector<int> shownFrames;
  for (int frame = 1; !seq->isDone(); ++frame) {
    seq->step(kFrame);
    if (node->isVisible()) shownFrames.push_back(frame);
  }
  ASSERT_FALSE(shownFrames.empty());
  EXPECT_EQ(shownFrames.front(), 216);  // 3.6 s
  EXPECT_EQ(shownFrames.back(), 236);   // hidden again at 3.95 s, frame 237
}

TEST(ActionSequence, EmptyOrInstantOnlyFinishesOnFirstStep) {
  auto node = Node::create();
  int calls = 0;
  auto empty = Sequence::create({});
  auto instants =
      Sequence::create({CallFunc::create([&] { ++calls; }), nullptr, CallFunc::create([&] { ++calls; })});
  for (auto& s : {empty, instants}) {
    s->startWithTarget(node.get());
    s->step(kFrame);
    EXPECT_TRUE(s->isDone());
  }
  EXPECT_EQ(calls, 2);
}

TEST(ActionSequence, RestartsCleanly) {
  auto node = Node::create();
  auto seq = Sequence::create({MoveBy::create(0.5f, {10, 0}), MoveBy::create(0.5f, {0, 10})});
  for (int round = 1; round <= 2; ++round) {
    seq->startWithTarget(node.get());
    for (int i = 0; i < 60; ++i) seq->step(kFrame);
    EXPECT_TRUE(seq->isDone());
    EXPECT_EQ(node->position(), Vec2(10.0f * round, 10.0f * round));
  }
}

// The unmolding wobble: three eased pairs of separate x/y scale-tos of 0.3 s each.
TEST(ActionSequence, SquashSequence) {
  const float pairs[3][4] = {
      {1.08f, 0.92f, 0.92f, 1.08f}, {1.05f, 0.95f, 0.95f, 1.05f}, {1.02f, 0.98f, 1, 1}};
  std::vector<Ref<FiniteTimeAction>> parts;
  for (auto& p : pairs) {
    parts.push_back(Sequence::create({EaseIn::create(ScaleTo::create(0.3f, p[0], p[1]), 2),
                                      EaseOut::create(ScaleTo::create(0.3f, p[2], p[3]), 2)}));
  }
  auto squash = Sequence::create(parts);
  EXPECT_NEAR(squash->duration(), 1.8f, 1e-6);
  auto node = Node::create();
  squash->startWithTarget(node.get());
  for (int i = 0; i < 9; ++i) squash->step(kFrame);  // halfway into the first ease-in: 0.5^2
  EXPECT_NEAR(node->scaleX(), 1.02f, 1e-5);
  EXPECT_NEAR(node->scaleY(), 0.98f, 1e-5);
  for (int part = 0; part < 6; ++part) {
    while (node->scaleX() != pairs[part / 2][(part % 2) * 2]) {
      ASSERT_FALSE(squash->isDone()) << "part " << part << " never reached its end value";
      squash->step(kFrame);
    }
    EXPECT_EQ(node->scaleY(), pairs[part / 2][(part % 2) * 2 + 1]);
  }
  EXPECT_TRUE(squash->isDone());
  EXPECT_EQ(node->scaleX(), 1.0f);
  EXPECT_EQ(node->scaleY(), 1.0f);
}

TEST(ActionSpawn, LastsAsItsLongestPart) {
  auto node = Node::create();
  node->setScale(4);
  int calls = 0;
  auto spawn = Spawn::create(
      {ScaleTo::create(0.5f, 1), MoveBy::create(1, {100, 0}), CallFunc::create([&] { ++calls; }), nullptr});
  EXPECT_FLOAT_EQ(spawn->duration(), 1.0f);
  spawn->startWithTarget(node.get());
  for (int i = 0; i < 45; ++i) spawn->step(kFrame);
  EXPECT_EQ(node->scaleX(), 1.0f);  // the shorter part finished exactly and waits
  EXPECT_NEAR(node->position().x, 75, 1e-3);
  EXPECT_FALSE(spawn->isDone());
  for (int i = 0; i < 15; ++i) spawn->step(kFrame);
  EXPECT_TRUE(spawn->isDone());
  EXPECT_EQ(node->position(), Vec2(100, 0));
  EXPECT_EQ(calls, 1);
}

// The logo: a scale-down together with a leap onto its landing point.
TEST(ActionSpawn, LogoLeap) {
  auto node = Node::create();
  node->setPosition({320, -200});
  node->setScale(4);
  auto leap = Spawn::create({ScaleTo::create(1.65f, 1), JumpTo::create(1.65f, {320, 580}, 400, 1)});
  leap->startWithTarget(node.get());
  leap->update(0.5f);
  EXPECT_NEAR(node->position().y, 590, 1e-3);  // halfway up the line plus the full hop height
  EXPECT_NEAR(node->scaleX(), 2.5f, 1e-5);
  node->setPosition({320, -200});
  node->setScale(4);
  leap->startWithTarget(node.get());
  for (int i = 0; i < 99; ++i) leap->step(kFrame);
  EXPECT_TRUE(leap->isDone());
  EXPECT_EQ(node->position(), Vec2(320, 580));
  EXPECT_EQ(node->scaleX(), 1.0f);
}

// The idle pulse of a button: scale to max and back, forever, each round landing exactly.
TEST(ActionRepeatForever, PulseOfASequence) {
  auto node = Node::create();
  node->setScale(0.45f);
  auto pulse =
      RepeatForever::create(Sequence::create({ScaleTo::create(0.35f, 0.65f), ScaleTo::create(0.35f, 0.45f)}));
  pulse->startWithTarget(node.get());
  for (int round = 0; round < 10; ++round) {
    for (int i = 0; i < 21; ++i) pulse->step(kFrame);
    EXPECT_EQ(node->scaleX(), 0.65f) << round;
    for (int i = 0; i < 21; ++i) pulse->step(kFrame);
    EXPECT_EQ(node->scaleX(), 0.45f) << round;
    EXPECT_FALSE(pulse->isDone());
  }
}

TEST(ActionRepeatForever, CarriesLeftoverIntoTheNextRound) {
  auto node = Node::create();
  auto spin = RepeatForever::create(RotateBy::create(0.5f, 90));
  spin->startWithTarget(node.get());
  spin->step(0.6f);  // one round and a fifth of the next
  EXPECT_NEAR(node->rotation(), 108, 1e-3);
  spin->step(1.0f);  // two more rounds within one step
  EXPECT_NEAR(node->rotation(), 288, 1e-3);
  spin->stop();
  spin->step(1.0f);  // stopped: no longer turns the node
  EXPECT_NEAR(node->rotation(), 288, 1e-3);
}

TEST(ActionRepeatForever, ZeroDurationRepeatsOncePerStep) {
  auto node = Node::create();
  int calls = 0;
  auto tick = RepeatForever::create(CallFunc::create([&] { ++calls; }));
  tick->startWithTarget(node.get());
  for (int i = 0; i < 3; ++i) tick->step(kFrame);
  EXPECT_EQ(calls, 3);
}

}  // namespace
}  // namespace gd
