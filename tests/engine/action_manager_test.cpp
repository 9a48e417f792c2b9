// The action manager: stepping order, removal and pausing, and call-backs that remove their own
// node, stop actions or add new ones while the manager runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_fixture.h"
#include "gd/action/Actions.h"
#include "gd/scene/Node.h"

namespace gd {
namespace {

constexpr float kFrame = 1.0f / 60;

// A node whose clean-up stops its actions in the test's own manager, as nodes do with the
// director's.
class Probe : public Node {
 public:
  static Ref<Probe> create(ActionManager& manager, bool* destroyed = nullptr) {
    return Ref<Probe>(new Probe(manager, destroyed));
  }
  ~Probe() override {
    if (destroyed_) *destroyed_ = true;
  }
  void cleanup() override {
    manager_.removeAllActionsFromTarget(this);
    Node::cleanup();
  }

 private:
  Probe(ActionManager& manager, bool* destroyed) : manager_(manager), destroyed_(destroyed) {}

  ActionManager& manager_;
  bool* destroyed_;
};

class ActionManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { liveAtStart_ = RefCounted::liveObjects(); }
  void TearDown() override {
    manager.removeAllActions();
    EXPECT_EQ(RefCounted::liveObjects(), liveAtStart_) << "objects leaked";
  }

  ActionManager manager;

 private:
  long liveAtStart_ = 0;
};

TEST_F(ActionManagerTest, StepsTargetsInOrderOfTheirFirstAction) {
  std::vector<std::string> order;
  auto a = Node::create(), b = Node::create(), c = Node::create();
  auto note = [&](const char* what) { return CallFunc::create([&order, what] { order.push_back(what); }); };
  manager.addAction(note("b1"), b, false);
  manager.addAction(note("a"), a, false);
  manager.addAction(note("b2"), b, false);
  manager.addAction(note("c"), c, false);
  manager.update(kFrame);
  EXPECT_EQ(order, (std::vector<std::string>{"b1", "b2", "a", "c"}));
  EXPECT_EQ(manager.numberOfTargets(), 0u);  // finished actions are dropped
}

// Clearing targets between updates (a scene's clean-up stops every node in turn) leaves the
// others' bookkeeping and order intact; a target that comes back joins at the end.
TEST_F(ActionManagerTest, TargetsClearedBetweenUpdatesKeepTheOthersInOrder) {
  std::vector<std::string> order;
  auto a = Node::create(), b = Node::create(), c = Node::create(), d = Node::create();
  auto note = [&](const char* what) {
    return RepeatForever::create(Sequence::create(
        {CallFunc::create([&order, what] { order.push_back(what); }), DelayTime::create(kFrame)}));
  };
  manager.addAction(note("a"), a, false);
  manager.addAction(note("b"), b, false);
  manager.addAction(note("c"), c, false);
  manager.addAction(note("d"), d, false);
  manager.removeAllActionsFromTarget(a);
  manager.removeAllActionsFromTarget(c);
  EXPECT_EQ(manager.numberOfTargets(), 2u);
  EXPECT_EQ(manager.numberOfRunningActionsInTarget(a), 0);
  EXPECT_EQ(manager.numberOfRunningActionsInTarget(d), 1);
  manager.addAction(note("a again"), a, false);
  manager.pauseTarget(d);
  manager.update(kFrame);
  EXPECT_EQ(order, (std::vector<std::string>{"b", "a again"}));
  order.clear();
  manager.resumeTarget(d);
  manager.removeAllActionsFromTarget(b);
  manager.update(kFrame);
  EXPECT_EQ(order, (std::vector<std::string>{"d", "a again"}));
  EXPECT_EQ(manager.numberOfRunningActionsInTarget(a), 1);
  EXPECT_EQ(manager.numberOfRunningActionsInTarget(b), 0);
}

TEST_F(ActionManagerTest, HoldsTargetsOnlyWhileTheyHaveActions) {
  bool destroyed = false;
  Node* raw = nullptr;
  {
    auto node = Probe::create(manager, &destroyed);
    raw = node.get();
    manager.addAction(MoveBy::create(0.5f, {30, 0}), raw, false);
  }
  EXPECT_FALSE(destroyed);  // kept alive by the running move
  for (int i = 0; i < 29; ++i) manager.update(kFrame);
  EXPECT_EQ(manager.numberOfRunningActionsInTarget(raw), 1);
  manager.update(kFrame);
  EXPECT_TRUE(destroyed);  // the move finished and the node was given up
  EXPECT_EQ(manager.numberOfTargets(), 0u);
}

TEST_F(ActionManagerTest, StopOneByPointerOrTagAndStopAll) {
  auto node = Node::create();
  auto move = MoveBy::create(1, {60, 0});
  auto turn = RotateBy::create(1, 60);
  auto grow = ScaleTo::create(1, 2);
  grow->setTag(7);
  manager.addAction(move, node, false);
  manager.addAction(turn, node, false);
  manager.addAction(grow, node, false);
  manager.addAction(move, node, false);  // already running: ignored
  EXPECT_EQ(manager.numberOfRunningActionsInTarget(node), 3);
  EXPECT_EQ(manager.getActionByTag(7, node), grow.get());

  manager.update(0.5f);
  manager.removeAction(turn);
  EXPECT_EQ(turn->target(), nullptr);  // stopped, not merely forgotten
  manager.removeActionByTag(7, node);
  EXPECT_EQ(manager.getActionByTag(7, node), nullptr);
  EXPECT_EQ(manager.numberOfRunningActionsInTarget(node), 1);
  manager.update(0.25f);
  EXPECT_NEAR(node->position().x, 45, 1e-4);
  EXPECT_NEAR(node->rotation(), 30, 1e-4);
  EXPECT_NEAR(node->scaleX(), 1.5f, 1e-5);

  manager.removeAllActionsFromTarget(node);
  EXPECT_EQ(manager.numberOfRunningActionsInTarget(node), 0);
  EXPECT_EQ(node->refCount(), 1);
  manager.update(0.25f);
  EXPECT_NEAR(node->position().x, 45, 1e-4);
}

TEST_F(ActionManagerTest, PausedTargetsWaitAndKeepTheirState) {
  auto node = Node::create();
  manager.addAction(MoveBy::create(1, {60, 0}), node, true);  // e.g. a node not yet on stage
  manager.update(0.5f);
  EXPECT_EQ(node->position().x, 0.0f);
  EXPECT_TRUE(manager.isTargetPaused(node));
  manager.addAction(RotateBy::create(1, 60), node, false);  // joins the paused target
  manager.resumeTarget(node);
  manager.update(0.5f);
  EXPECT_NEAR(node->position().x, 30, 1e-4);
  EXPECT_NEAR(node->rotation(), 30, 1e-4);
  manager.pauseTarget(node);
  manager.update(0.5f);
  EXPECT_NEAR(node->position().x, 30, 1e-4);
}

// A fruit at the end of its flight: the call-back removes its own node with clean-up.
TEST_F(ActionManagerTest, CallbackRemovesItsOwnNode) {
  auto layer = Node::create();
  bool destroyed = false;
  {
    auto fruit = Probe::create(manager, &destroyed);
    layer->addChild(fruit);
    manager.addAction(
        Sequence::create({JumpBy::create(2.0f / 60, {10, 0}, 50, 1), CallFuncN::create([](Node* n) {
                            n->removeFromParent(true);
                            n->setVisible(false);  // still alive until the step ends
                          }),
                          MoveBy::create(1, {1000, 0})}),
        fruit, false);
  }
  auto later = Node::create();
  manager.addAction(MoveBy::create(1, {60, 0}), later, false);

  manager.update(kFrame);
  EXPECT_FALSE(destroyed);
  manager.update(kFrame);
  EXPECT_TRUE(destroyed);  // freed once the call-back's step was over
  EXPECT_EQ(layer->childCount(), 0u);
  EXPECT_NEAR(later->position().x, 2, 1e-4);  // targets after it still step
  EXPECT_EQ(manager.numberOfTargets(), 1u);
}

TEST_F(ActionManagerTest, CallbackReplacesItsNodesActions) {
  auto node = Node::create();
  Node* raw = node.get();
  auto other = Node::create();
  manager.addAction(Sequence::create({CallFunc::create([&] {
                                        manager.removeAllActionsFromTarget(raw);
                                        manager.addAction(MoveBy::create(1, {0, 60}), raw, false);
                                        manager.addAction(MoveBy::create(1, {0, 60}), other, false);
                                      }),
                                      MoveBy::create(1, {60, 0})}),
                    raw, false);
  manager.addAction(RotateBy::create(1, 60), raw, false);

  manager.update(0.5f);
  // The old actions stopped at once; the new ones start in the next update.
  EXPECT_EQ(node->position(), Vec2(0, 0));
  EXPECT_EQ(node->rotation(), 0.0f);
  EXPECT_EQ(other->position(), Vec2(0, 0));
  EXPECT_EQ(manager.numberOfRunningActionsInTarget(raw), 1);
  manager.update(0.5f);
  EXPECT_NEAR(node->position().y, 30, 1e-4);
  EXPECT_EQ(node->position().x, 0.0f);
  EXPECT_NEAR(other->position().y, 30, 1e-4);
}

TEST_F(ActionManagerTest, CallbackStopsActionsOfOtherTargets) {
  auto first = Node::create(), second = Node::create(), third = Node::create();
  manager.addAction(MoveBy::create(1, {60, 0}), first, false);
  manager.addAction(CallFunc::create([&] {
                      manager.removeAllActionsFromTarget(first);
                      manager.removeAllActionsFromTarget(third);
                    }),
                    second, false);
  manager.addAction(MoveBy::create(1, {60, 0}), third, false);
  manager.update(0.5f);
  EXPECT_NEAR(first->position().x, 30, 1e-4);  // stepped before the call-back ran
  EXPECT_EQ(third->position().x, 0.0f);        // removed before its turn
  EXPECT_EQ(manager.numberOfTargets(), 0u);
  manager.update(0.5f);
  EXPECT_NEAR(first->position().x, 30, 1e-4);
}

TEST_F(ActionManagerTest, CallbackStopsEverything) {
  bool destroyed = false;
  auto first = Probe::create(manager, &destroyed);
  auto second = Node::create();
  manager.addAction(
      Sequence::create({CallFunc::create([&] { manager.removeAllActions(); }), MoveBy::create(1, {60, 0})}),
      first, false);
  manager.addAction(MoveBy::create(1, {60, 0}), second, false);
  first.reset();
  manager.update(0.5f);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(second->position().x, 0.0f);
  EXPECT_EQ(manager.numberOfTargets(), 0u);
  EXPECT_EQ(second->refCount(), 1);
}

TEST_F(ActionManagerTest, CallbackChangesTheOtherActionsOfItsNode) {
  auto node = Node::create();
  auto turn = RotateBy::create(1, 60);
  manager.addAction(CallFunc::create([&] {
                      manager.removeAction(turn);
                      for (int i = 0; i < 8; ++i) manager.addAction(ScaleBy::create(1, 2), node, false);
                    }),
                    node, false);
  manager.addAction(turn, node, false);
  manager.addAction(MoveBy::create(1, {60, 0}), node, false);
  manager.update(0.5f);
  EXPECT_EQ(node->rotation(), 0.0f);
  EXPECT_NEAR(node->position().x, 30, 1e-4);  // stepped after the call-back grew the list
  EXPECT_EQ(node->scaleX(), 1.0f);            // the new ones wait for the next update
  EXPECT_EQ(manager.numberOfRunningActionsInTarget(node), 9);
  manager.update(0.5f);
  EXPECT_GT(node->scaleX(), 1.0f);
}

TEST_F(ActionManagerTest, NodeAtAReusedAddressStartsAfresh) {
  // A target freed while its entry is being removed must not leave a stale entry behind for a
  // later node at the same address.
  for (int i = 0; i < 50; ++i) {
    auto node = Probe::create(manager);
    manager.addAction(MoveBy::create(1, {1, 0}), node, i % 2 == 0);
    manager.update(kFrame);
    manager.removeAllActionsFromTarget(node);
    EXPECT_FALSE(manager.isTargetPaused(node));
  }
  EXPECT_EQ(manager.numberOfTargets(), 0u);
}

// Through the director: Node::runAction, stage entry and clean-up on removal.
class ActionOnStageTest : public test::CoreTest {};

TEST_F(ActionOnStageTest, ActionsWaitOffStageAndACallbackMayRemoveItsNode) {
  auto layer = stage();
  bool destroyed = false;
  struct Watched : Node {
    explicit Watched(bool* d) : destroyed(d) {}
    ~Watched() override { *destroyed = true; }
    bool* destroyed;
  };
  Ref<Node> fruit(new Watched(&destroyed));
  fruit->runAction(Sequence::create({MoveBy::create(2.0f / 60, {10, 0}), CallFuncN::create([](Node* n) {
                                       n->removeFromParent(true);
                                       n->setVisible(false);
                                     })}));
  frames(3);
  EXPECT_EQ(fruit->position(), Vec2(0, 0));  // not on stage yet: waits
  EXPECT_EQ(fruit->numberOfRunningActions(), 1);
  layer->addChild(fruit);
  fruit.reset();  // from now on only the layer and the running action hold it
  frames(1);
  EXPECT_FALSE(destroyed);
  frames(1);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(layer->childCount(), 0u);
  EXPECT_EQ(director().actionManager().numberOfTargets(), 0u);
}

}  // namespace
}  // namespace gd
