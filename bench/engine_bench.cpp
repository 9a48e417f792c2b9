// Engine work without drawing (no renderer installed): one frame of a scene of sprites that
// each run a repeat-forever move/rotate sequence, and a scene change away from such a scene.
#include <benchmark/benchmark.h>

#include "gd/gd.h"

namespace {

// The engine with no renderer, in a 640 x 960 frame, and the small picture every sprite shows.
gd::Ref<gd::Texture> startWithoutRenderer() {
  gd::context().init();
  gd::context().renderer.reset();
  gd::director().setFrameSize(640, 960);
  return gd::makeRef<gd::Texture>(gd::makeRef<gd::Image>(8, 8), "bench");
}

void BM_FrameWithoutDrawing(benchmark::State& state) {
  using namespace gd;
  const int sprites = int(state.range(0));
  auto texture = startWithoutRenderer();
  auto scene = Scene::create();
  auto layer = Layer::create();
  scene->addChild(layer);
  for (int i = 0; i < sprites; ++i) {
    auto s = Sprite::createWithTexture(texture);
    s->setPosition({float(i % 40) * 16, float(i / 40) * 16});
    s->runAction(RepeatForever::create(Sequence::create(
        {MoveBy::create(0.5f, {10, 0}), RotateBy::create(0.5f, 90), MoveBy::create(0.5f, {-10, 0})})));
    layer->addChild(s, i % 3);
  }
  director().runWithScene(scene);
  director().mainLoop(1.0f / 60);
  for (auto _ : state) director().mainLoop(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * sprites);
  scene.reset();
  layer.reset();
  texture.reset();
  context().shutdown();
}
BENCHMARK(BM_FrameWithoutDrawing)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A scene change away from a scene whose sprites all run actions: the frame that cleans it up
// and frees it, measured together with building the next one.
void BM_ReplaceSceneOfActingSprites(benchmark::State& state) {
  using namespace gd;
  const int sprites = int(state.range(0));
  auto texture = startWithoutRenderer();
  auto build = [&] {
    auto scene = Scene::create();
    auto layer = Layer::create();
    scene->addChild(layer);
    for (int i = 0; i < sprites; ++i) {
      auto s = Sprite::createWithTexture(texture);
      s->runAction(RepeatForever::create(RotateBy::create(1, 90)));
      layer->addChild(s);
    }
    return scene;
  };
  director().runWithScene(build());
  director().mainLoop(1.0f / 60);
  for (auto _ : state) {
    director().replaceScene(build());
    director().mainLoop(1.0f / 60);
  }
  texture.reset();
  context().shutdown();
}
BENCHMARK(BM_ReplaceSceneOfActingSprites)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
