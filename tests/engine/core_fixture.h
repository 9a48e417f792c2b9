// A fresh engine context per test: a small window, frames of exactly 1/60 s, and a check that
// everything the test made is freed by shutdown.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gd/gd.h"

namespace gd::test {

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    baseline_ = RefCounted::liveObjects();
    context().init();
    director().setFrameSize(64, 96);
  }
  void TearDown() override {
    context().shutdown();
    EXPECT_EQ(RefCounted::liveObjects(), baseline_) << "objects leaked";
  }
  static void frames(int n) {
    for (int i = 0; i < n; ++i) director().mainLoop(1.0f / 60);
  }
  // Runs a scene with one layer and returns the layer.
  static Ref<Layer> stage() {
    auto scene = Scene::create();
    auto layer = Layer::create();
    scene->addChild(layer);
    director().runWithScene(scene);
    frames(1);
    return layer;
  }

  long baseline_ = 0;
};

}  // namespace gd::test
