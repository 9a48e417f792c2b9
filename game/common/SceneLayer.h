// The skeleton every game screen follows. A screen derives from SceneLayer, calls
// initWithBackground() (or setUpBackground() where it builds on entering the stage) and puts its
// content into innerLayer in design points; sceneWith<T>() wraps a new T in a scene.
//
// What the skeleton provides: the Back key (a cooking step returns to the title screen; screens
// that do something else override keyBackClicked), the "bg.png" background scaled to cover the
// window, innerLayer fitted by Utilities, touch points in design coordinates, the window's edges
// in design coordinates, the standard caption, the star burst of the choosers and the Next arrow.
#pragma once

#include <gd/scene/Label.h>
#include <gd/scene/Layer.h>
#include <gd/scene/Scene.h>

#include <string>

#include "common/MenuItemSpriteScale.h"

namespace gumdrop {

class SceneLayer : public gd::Layer {
 public:
  // The captions' font and the screens' background picture, loaded ahead at launch.
  static constexpr const char* kCaptionFont = "MarketFelt.ttf";
  static constexpr const char* kBackgroundPicture = "bg.png";

  // Where a caption goes when the shell shows a banner strip of adHeight design points.
  enum class Banner {
    Subtract,       // lowered by adHeight
    MoveDownTwice,  // placed, then moved down by 2 x adHeight
  };

  // Back key to the title screen, which is then the only scene on the stack (a chooser pushed
  // over a fill scene takes that scene with it).
  void keyBackClicked() override;
  // Keeps the step as where the game comes back to after it was ended from outside.
  void onEnter() override;

  // The title screen's factory, which the app installs at start-up: the skeleton knows no
  // screen of its own. Until one is installed, Back does nothing.
  using SceneFactory = gd::Ref<gd::Scene> (*)();
  static void setTitleScene(SceneFactory title);

  // A label in the caption's style, not yet placed: for captions that live elsewhere.
  static gd::Ref<gd::Label> captionLabel(const std::string& text);
  // The caption's style for a text already in the game's language that no voice says, scaled
  // down to `width` points when wider.
  static gd::Ref<gd::Label> unspokenLabel(const std::string& shown, float width);

 protected:
  // Initialises the layer part, then sets up the background and innerLayer; false when the
  // layer part fails.
  bool initWithBackground();
  // Back key on, the fitted background, innerLayer.
  void setUpBackground();
  // The two halves of setUpBackground, for screens that build them at different moments.
  void addBackground();
  void addInnerLayer();

  // A touch in innerLayer's coordinates; may lie outside the design area.
  gd::Vec2 touchPoint(const gd::Touch* touch) const;
  // k: the window's top edge is at design height 960 + k, its bottom edge at -k.
  float edgeOffset() const;
  // The window in innerLayer's coordinates; it may reach beyond the design area.
  gd::Rect windowArea() const;
  // The nearest point of the window to p: where a dragged object's grab point is kept, so that
  // a finger can always reach it again.
  gd::Vec2 keptInWindow(gd::Vec2 p) const;
  // The instruction caption: white kCaptionFont, 40 design points below the window's top;
  // one wider than the 640-point design width is scaled down to fit it. `text` is the English
  // text (marked with GD_TEXT); the label shows it in the player's language.
  gd::Label* addCaption(const std::string& text, Banner banner);
  // "Star.plist" at a design point, above everything, gone when it has finished.
  void addStarBurst(gd::Vec2 at);
  // The Next arrow, 70 design points above the window's bottom edge at design x, in a menu of
  // its own.
  MenuItemSpriteScale* addNextArrow(gd::MenuHandler handler, float x = 560);

  gd::Layer* innerLayer = nullptr;
};

// A new scene holding a new T as its only child (nothing when T's build failed).
template <class T>
gd::Ref<gd::Scene> sceneWith() {
  gd::Ref<gd::Scene> scene = gd::Scene::create();
  if (gd::Ref<T> layer = T::create()) scene->addChild(layer, 0);
  return scene;
}

}  // namespace gumdrop
