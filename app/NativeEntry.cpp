#include "app/NativeEntry.h"

#include <gd/runtime/Context.h>
#include <gd/runtime/Director.h>

#include "app/GameApp.h"

namespace gumdrop {

void nativeInit(int widthPixels, int heightPixels) {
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
