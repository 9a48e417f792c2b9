#include "core_fixture.h"

namespace gd::test {
namespace {

using Log = std::vector<std::string>;

// A layer that reports its stage steps and counts its timer's runs.
struct Probe : Layer {
  Probe(std::string n, Log* l) : name(std::move(n)), log(l) {}
  void onEnter() override {
    Layer::onEnter();
    log->push_back(name + " enter");
  }
  void onExit() override {
    Layer::onExit();
    log->push_back(name + " exit");
  }
  void cleanup() override {
    Layer::cleanup();
    log->push_back(name + " cleanup");
    if (onCleanup) onCleanup();
  }
  void keyBackClicked() override { log->push_back(name + " back"); }
  std::string name;
  Log* log;
  int ticks = 0;
  std::function<void()> onCleanup;
};

Ref<Scene> probeScene(const std::string& name, Log* log, Probe** out = nullptr) {
  auto scene = Scene::create();
  Ref<Probe> p(new Probe(name, log));
  p->init();
  p->schedule("tick", [raw = p.get()](float) { ++raw->ticks; });
  scene->addChild(p);
  if (out) *out = p.get();
  return scene;
}

class SceneStackTest : public CoreTest {
 protected:
  Log log;  // outlives the scenes, which report to it until shutdown
};

TEST_F(SceneStackTest, ChangesApplyAtTheFrameBoundaryInExitCleanupEnterOrder) {
  Probe *a, *b, *c;
  director().runWithScene(probeScene("A", &log, &a));
  EXPECT_EQ(director().runningScene(), nullptr);
  frames(1);
  EXPECT_EQ(log, (Log{"A enter"}));

  log.clear();
  director().replaceScene(probeScene("B", &log, &b));
  EXPECT_TRUE(log.empty()) << "nothing changes before the boundary";
  frames(1);
  EXPECT_EQ(log, (Log{"A exit", "A cleanup", "B enter"}));
  EXPECT_EQ(director().sceneStack().size(), 1u);

  log.clear();
  director().pushScene(probeScene("C", &log, &c));
  frames(1);
  EXPECT_EQ(log, (Log{"B exit", "C enter"}));
  EXPECT_EQ(director().sceneStack().size(), 2u);

  int bTicks = b->ticks;
  frames(10);
  EXPECT_EQ(b->ticks, bTicks) << "a covered scene is paused";

  log.clear();
  director().popScene();
  frames(1);
  EXPECT_EQ(log, (Log{"C exit", "C cleanup", "B enter"}));
  frames(10);
  EXPECT_EQ(b->ticks, bTicks + 10) << "and resumes when uncovered";

  log.clear();
  director().popScene();
  frames(1);
  EXPECT_EQ(log, (Log{"B exit", "B cleanup"}));
  EXPECT_TRUE(director().isEnded());
  EXPECT_EQ(director().runningScene(), nullptr);
}

TEST_F(SceneStackTest, ReplacedSceneTimersAndActionsStop) {
  Probe* a;
  auto first = probeScene("A", &log, &a);
  director().runWithScene(first);
  a->runAction(RepeatForever::create(MoveBy::create(1, {10, 0})));
  frames(2);
  director().replaceScene(probeScene("B", &log));
  frames(5);
  EXPECT_EQ(a->ticks, 2);
  EXPECT_EQ(a->numberOfRunningActions(), 0);
  EXPECT_EQ(director().scheduler().isScheduled(a, "tick"), false);
}

TEST_F(SceneStackTest, SeveralChangesInOneFrameOnlyTheLastEnters) {
  director().runWithScene(probeScene("A", &log));
  frames(1);
  log.clear();
  director().replaceScene(probeScene("B", &log));
  director().replaceScene(probeScene("C", &log));
  frames(1);
  EXPECT_EQ(log, (Log{"A exit", "A cleanup", "B cleanup", "C enter"}));

  // A change asked for by the leaving scene's clean-up waits for the next boundary: the scene
  // that was due still enters first, and is cleaned up only after it has left.
  Probe* c = static_cast<Probe*>(director().runningScene()->children()[0].get());
  c->onCleanup = [this] { director().replaceScene(probeScene("E", &log)); };
  log.clear();
  director().replaceScene(probeScene("D", &log));
  frames(1);
  EXPECT_EQ(log, (Log{"C exit", "C cleanup", "D enter"}));
  log.clear();
  frames(1);
  EXPECT_EQ(log, (Log{"D exit", "D cleanup", "E enter"}));
}

TEST_F(SceneStackTest, BackKeyGoesToTheTopmostEnabledLayerOnStage) {
  Probe *a, *b;
  auto scene = probeScene("A", &log, &a);
  Ref<Probe> top(new Probe("B", &log));
  top->init();
  b = top.get();
  scene->addChild(top, 1);
  Ref<Probe> below(new Probe("below", &log));
  below->init();
  below->setBackKeyEnabled(true);
  scene->addChild(below, -1);
  director().runWithScene(scene);
  frames(1);
  log.clear();

  director().keyBack();
  EXPECT_EQ(log, (Log{"below back"}));
  a->setBackKeyEnabled(true);
  b->setBackKeyEnabled(true);
  log.clear();
  director().keyBack();
  EXPECT_EQ(log, (Log{"B back"}));
}

TEST_F(SceneStackTest, EndStopsFramesAndTouches) {
  director().runWithScene(probeScene("A", &log));
  frames(1);
  director().end();
  frames(1);
  EXPECT_TRUE(director().isEnded());
  long n = director().frameCount();
  frames(3);
  EXPECT_EQ(director().frameCount(), n);
  EXPECT_EQ(log, (Log{"A enter", "A exit", "A cleanup"}));
}

TEST_F(SceneStackTest, RefusedEndKeepsTheSceneRunningButPoppingTheLastStillEnds) {
  director().setEndAllowed(false);
  director().runWithScene(probeScene("A", &log));
  frames(1);
  director().end();
  frames(2);
  EXPECT_FALSE(director().isEnded());
  EXPECT_EQ(log, (Log{"A enter"}));
  director().popScene();
  frames(1);
  EXPECT_TRUE(director().isEnded());
}

TEST_F(SceneStackTest, ConvertToGLFlipsTheViewAxis) {
  director().setFrameSize(200, 300);
  director().setContentScaleFactor(2);
  EXPECT_EQ(director().winSize(), (Size{100, 150}));
  EXPECT_EQ(director().convertToGL({10, 0}), (Vec2{10, 150}));
  EXPECT_EQ(director().convertToGL({10, 150}), (Vec2{10, 0}));
}

// A play-through in miniature: many scenes with sprites, menus, actions that remove
// themselves, timers, particles and render textures, each replaced by the next.
TEST(OwnershipTest, ReplacingManyScenesFreesEverything) {
  long before = RefCounted::liveObjects();
  context().init();
  director().setFrameSize(32, 48);
  auto texture = makeRef<Texture>(makeRef<Image>(4, 4), "t");
  ParticleConfig particles;
  particles.maxParticles = 20;
  particles.life = 0.2f;
  particles.duration = 0.1f;
  particles.texture = texture;
  particles.startSize = 2;
  long settled = 0;
  for (int i = 0; i < 30; ++i) {
    // Each scene's timer has replaced it by an empty one: nothing of it may survive that.
    if (i == 2) settled = RefCounted::liveObjects();
    auto scene = Scene::create();
    auto layer = Layer::create();
    layer->setTouchEnabled(true);
    scene->addChild(layer);
    for (int k = 0; k < 5; ++k) {
      auto s = Sprite::createWithTexture(texture);
      s->runAction(RepeatForever::create(
          Sequence::create({MoveBy::create(0.1f, {1, 0}), RotateBy::create(0.1f, 90)})));
      s->schedule("spin", [raw = s.get()](float) { raw->setRotation(raw->rotation() + 1); });
      layer->addChild(s);
    }
    auto gone = Sprite::createWithTexture(texture);
    gone->runAction(Sequence::create(
        {DelayTime::create(0.05f), CallFuncN::create([](Node* n) { n->removeFromParent(); })}));
    layer->addChild(gone);
    auto item = MenuItemSprite::create(Sprite::createWithTexture(texture), Sprite::createWithTexture(texture),
                                       [](Node*) {});
    layer->addChild(Menu::create(item));
    auto p = ParticleSystem::createWithConfig(particles);
    p->setAutoRemoveOnFinish(i % 2 == 0);
    layer->addChild(p);
    auto rt = RenderTexture::create(8, 8);
    layer->addChild(rt);
    rt->beginWithClear(Color4F{1, 0, 0, 1});
    gone->visit();
    rt->end();
    // A timer on the layer that changes the scene, as game scenes do.
    layer->scheduleOnce(
        "next", [](float) { director().replaceScene(Scene::create()); }, 0.2f);
    if (i == 0)
      director().runWithScene(scene);
    else
      director().replaceScene(scene);
    for (int f = 0; f < 15; ++f) director().mainLoop(1.0f / 60);
  }
  EXPECT_EQ(RefCounted::liveObjects(), settled);
  texture.reset();
  particles.texture.reset();
  context().shutdown();
  EXPECT_EQ(RefCounted::liveObjects(), before);
}

}  // namespace
}  // namespace gd::test
