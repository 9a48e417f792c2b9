/*
 * Preloads the jingle that Intro plays in its init(), then hands over to Intro by a short timer.
 */
#include "scenes/front/PreIntro.h"

#include <gd/base/Log.h>
#include <gd/runtime/Context.h>
#include <gd/runtime/Director.h>

#include "common/TraceLines.h"
#include "scenes/front/Intro.h"

namespace gumdrop {

gd::Ref<gd::Scene> PreIntro::scene() {
  gd::Ref<gd::Scene> scene = gd::Scene::create();
  gd::Ref<PreIntro> layer = create();
  layer->setAnchorPoint({0, 0});
  scene->addChild(layer, 0);
  gd::trace(traces::kNewPosition, layer->position().x, layer->position().y);
  return scene;
}

bool PreIntro::init() {
  if (!gd::Layer::init()) return false;
  gd::audio().preloadEffect("qmtag.mp3");
  // init() runs inside scene(), before the caller has the scene to show, so the replacement has to
  // wait for the scheduler.
  scheduleOnce(&PreIntro::switchScene, 0.05f);
  return true;
}

void PreIntro::switchScene(float) { gd::director().replaceScene(Intro::scene()); }

}  // namespace gumdrop
