// Whole games from the stick choice (or straight from decorating) to Home, for the tests and the
// benchmark that prove a long session leaves nothing behind. The caller sets up the engine
// context and starts the game; taps are in design points of the running screen.
#pragma once

#include <gd/gd.h>

#include <string>

#include "app/SceneCatalog.h"
#include "scenes/finish/ToppingChooser.h"

namespace gumdrop::playthrough {

inline void frames(int n) {
  for (int i = 0; i < n; ++i) gd::director().mainLoop(1.0f / 60);
}

inline std::string running() {
  gd::Scene* scene = gd::director().runningScene();
  if (!scene || scene->children().empty()) return "";
  return scene->children().front()->className();
}

inline gd::Vec2 viewPoint(float x, float y) {
  gd::Node* inner = gd::director().runningScene()->children().front()->getChildByName("innerLayer");
  return gd::director().convertToUI(inner->convertToWorldSpace({x, y}));
}

// k: the window's bottom edge lies at design height -k, its top at 960 + k.
inline float edgeOffset() {
  gd::Node* inner = gd::director().runningScene()->children().front()->getChildByName("innerLayer");
  return inner->position().y / inner->scale();
}

inline void tap(float x, float y) {
  gd::Vec2 view = viewPoint(x, y);
  gd::director().touchBegan(1, view);
  frames(1);
  gd::director().touchEnded(1, view);
  frames(1);
}

inline void drag(float x1, float y1, float x2, float y2) {
  gd::director().touchBegan(1, viewPoint(x1, y1));
  frames(1);
  for (int i = 1; i <= 4; ++i) {
    gd::director().touchMoved(1, viewPoint(x1 + (x2 - x1) * i / 4, y1 + (y2 - y1) * i / 4));
    frames(1);
  }
  gd::director().touchEnded(1, viewPoint(x2, y2));
  frames(1);
}

// Game n: even games come from the stick choice on the from-scratch path, odd ones start at
// decorating on the instant path; each decorates from another dispenser, eats, and goes Home
// (odd games go back to decorating and eat a second picture first). Returns the screen it
// ended on, "PreMenu" when all went as planned.
inline std::string playGame(int n) {
  gd::SettingsStore& store = gd::settings();
  store.setInt("gameType", n % 2 ? 1 : 2);
  store.setInt("shape", 1 + n % 6);
  store.setInt("flavor", 1 + n % 18);
  if (n % 2 == 0) {
    gd::director().replaceScene(SceneCatalog::make("LayerStick"));
    frames(1);
    tap(100, 764);                // stick 2
    tap(560, 70 - edgeOffset());  // Next
    if (running() != "LayerTimer") return running();
    frames(11 * 60 + 5);
    if (running() != "LayerPopout") return running();
    frames(270 + 5);
  } else {
    store.setInt("stick", 1 + n % 37);
    gd::director().replaceScene(SceneCatalog::make("LayerLollipop"));
    frames(1);
  }
  if (running() != "LayerLollipop") return running();

  frames(250);  // the dispensers are down
  float k = edgeOffset();
  int dispenser = 1 + (n / 2) % toppings::kDispenserCount;
  const float dispenserX[] = {91, 241, 391, 541};
  tap(dispenserX[dispenser - 1], 880 + k);
  gd::Vec2 item = toppings::firstCell(toppings::dispenser(dispenser), k);
  tap(item.x, item.y);
  tap(320, 500);
  tap(250, 600);
  drag(250, 600, 250, 80);  // into the trash
  tap(560, 70 - k);         // Done
  if (running() != "LayerEat") return running();
  tap(320, 450);  // a bite
  if (n % 2) {
    tap(100, 60 - k);  // Back
    tap(560, 70 - k);  // Done again
    tap(300, 400);
  }
  frames(30);
  tap(572, 60 - k);  // Home
  frames(2);
  return running();
}

}  // namespace gumdrop::playthrough
