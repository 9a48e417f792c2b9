#include "app/NativeEntry.h"

#include <gd/base/Log.h>
#include <gd/runtime/Context.h>
#include <gd/runtime/Director.h>

#include <gd/scene/Scene.h>

#include "app/GameApp.h"
#include "common/Utilities.h"

namespace gumdrop {

namespace {

// Every screen keeps its content in a container named innerLayer, fitted to the window when
// the screen was built; on a window of another size it takes the fit of that window.
void refitScreens(gd::Node& node) {
  for (const gd::Ref<gd::Node>& child : node.children()) {
    if (child->name() == "innerLayer") {
      child->setScale(Utilities::getScaleNeededForInnerLayer());
      child->setPosition(Utilities::getLayerPositionForInnerLayer());
    } else {
      refitScreens(*child);
    }
  }
}

}  // namespace

void nativeInit(int widthPixels, int heightPixels) {
  // The phone shell passes whatever its surface reports; a size no frame buffer can have is a
  // shell fault, not a reason to stop.
  constexpr int kMax = gd::Director::kMaxFrameSide;
  if (widthPixels < 1 || heightPixels < 1 || widthPixels > kMax || heightPixels > kMax) {
    gd::log("nativeInit: ignoring a surface of %dx%d pixels (each side must be 1 to %d)", widthPixels,
            heightPixels, kMax);
    return;
  }
  if (gd::Application::instance()) {
    // A new surface after the graphics context was lost: the running scene just continues,
    // fitted to the surface when it has another size.
    gd::Director& director = gd::director();
    if (director.frameSize() != gd::Size(float(widthPixels), float(heightPixels))) {
      director.setFrameSize(widthPixels, heightPixels);
      for (const gd::Ref<gd::Scene>& scene : director.sceneStack()) refitScreens(*scene);
    }
    director.reloadGraphics();
    return;
  }
  gd::director().setFrameSize(widthPixels, heightPixels);
  // The one application object lives as long as the process; the engine reaches it through
  // Application::instance().
  GameApp* app = new GameApp();
  app->run();
}

void nativeStop() { delete gd::Application::instance(); }

}  // namespace gumdrop
