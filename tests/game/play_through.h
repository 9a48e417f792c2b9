// Whole games from the stick choice (or straight from decorating) to Home, for the tests and the
// benchmark that prove a long session leaves nothing behind, and the taps they are made of. The
// caller sets up the engine context and starts the game; taps are in design points of the
// running screen, or on the centre of one of its nodes, found as the game built it.
#pragma once

#include <gd/gd.h>

#include <functional>
#include <string>

#include "app/SceneCatalog.h"
#include "scenes/finish/LayerStick.h"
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

// The first node of the running scene, parents before children, that `match` accepts.
inline gd::Node* findNode(const std::function<bool(gd::Node*)>& match, gd::Node* from = nullptr) {
  if (!from) from = gd::director().runningScene();
  if (!from) return nullptr;
  if (match(from)) return from;
  for (const gd::Ref<gd::Node>& child : from->children()) {
    if (gd::Node* found = findNode(match, child.get())) return found;
  }
  return nullptr;
}

// A tap on the centre of a node as it is drawn; none when there is no node.
inline bool tapOn(gd::Node* node) {
  if (!node) return false;
  gd::Size size = node->contentSize();
  gd::Vec2 view = gd::director().convertToUI(node->convertToWorldSpace({size.width / 2, size.height / 2}));
  gd::director().touchBegan(1, view);
  frames(1);
  gd::director().touchEnded(1, view);
  frames(1);
  return true;
}

// The node the screen holds under `name` (nextItem, doneItem, ...).
inline bool tapNode(const std::string& name) {
  return tapOn(findNode([&](gd::Node* n) { return n->name() == name; }));
}

// The button showing the atlas frame `frame`.
inline bool tapButton(const std::string& frame) {
  return tapOn(findNode([&](gd::Node* n) {
    auto* item = dynamic_cast<gd::MenuItemSprite*>(n);
    auto* image = item ? dynamic_cast<gd::Sprite*>(item->normalImage()) : nullptr;
    return image && image->frameName() == frame;
  }));
}

// A tap on stick `number` of the stick list as the screen lays it out, unscrolled.
inline void tapStick(int number) {
  gd::Vec2 at = chooser::cell(LayerStick::sticks().grid, number - 1);
  tap(at.x, at.y);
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
    tapStick(2);
    tapNode("nextItem");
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
  tapButton("dis" + std::to_string(dispenser) + ".png");
  gd::Vec2 item = toppings::firstCell(toppings::dispenser(dispenser), k);
  tap(item.x, item.y);
  tap(320, 500);
  tap(250, 600);
  drag(250, 600, 250, 80);  // into the trash
  tapNode("doneItem");
  if (running() != "LayerEat") return running();
  tap(320, 450);  // a bite
  if (n % 2) {
    tapButton("bt_Arrow_Backward.png");
    tapNode("doneItem");
    tap(300, 400);
  }
  frames(30);
  tapButton("bt_Home.png");
  frames(2);
  return running();
}

}  // namespace gumdrop::playthrough
