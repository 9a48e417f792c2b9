#include "app/NativeEntry.h"

#include <gd/base/Log.h>
#include <gd/runtime/Context.h>
#include <gd/runtime/Director.h>

#include "app/GameApp.h"

namespace gumdrop {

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
    // A new surface after the graphics context was lost: the running scene just continues.
    gd::director().reloadGraphics();
    return;
  }
  gd::director().setFrameSize(widthPixels, heightPixels);
  // The one application object lives as long as the process; the engine reaches it through
  // Application::instance().
  GameApp* app = new GameApp();
  app->run();
}

}  // namespace gumdrop
