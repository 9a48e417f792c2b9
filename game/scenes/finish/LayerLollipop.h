// The decorating step. The candy and its stick drop in, four topping dispensers come down, and
// the child opens one to pick a topping from its scrolling grid, then stamps that topping on
// the screen with every tap. Placed toppings can be dragged about or into the trash, Replay
// clears them and Done draws the decorated candy into a picture and pushes the eating scene
// over this one.
#pragma once

#include <gd/scene/MenuItem.h>
#include <gd/scene/RenderTexture.h>
#include <gd/scene/Sprite.h>

#include <string>
#include <vector>

#include "app/SavedGame.h"
#include "common/MaskLayer.h"
#include "common/Picker.h"
#include "common/SceneLayer.h"

namespace gumdrop {

class LayerLollipop : public SceneLayer {
 public:
  GD_CLASS_NAME(LayerLollipop)
  GD_CREATE_FUNC(LayerLollipop)
  // `moldTexture`: the 1024 x 1024 picture of the candy whose point (x, y) is the design point
  // (x, y) when its node sits at (512, 512). The scene keeps only its texture.
  static gd::Ref<gd::Scene> scene(gd::Ref<gd::RenderTexture> moldTexture);
  // The same screen with toppings placed before (a game come back to).
  static gd::Ref<gd::Scene> sceneWithToppings(gd::Ref<gd::RenderTexture> moldTexture,
                                              const std::vector<SavedGame::Topping>& toppings);

  // The candy as this screen shows it at rest: a sprite on the picture's texture, upright,
  // anchored at its bottom centre.
  static gd::Ref<gd::Sprite> candyOf(gd::Texture* picture);
  // The candy and the toppings as drawn, each with its own place, into a new transparent
  // 1024 x 1024 picture in design points (at the window's pixel density).
  static gd::Ref<gd::RenderTexture> drawPicture(gd::Sprite* candy,
                                                const std::vector<gd::Ref<gd::Sprite>>& toppings);

  void setupLayer(gd::RenderTexture* moldTexture);

  void onEnter() override;
  void onExit() override;
  void cleanup() override;

  bool touchBegan(gd::Touch* touch) override;
  void touchMoved(gd::Touch* touch) override;
  void touchEnded(gd::Touch* touch) override;
  void touchCancelled(gd::Touch* touch) override;

  void btnTappedDispenser1(gd::Node* sender);
  void btnTappedDispenser2(gd::Node* sender);
  void btnTappedDispenser3(gd::Node* sender);
  void btnTappedDispenser4(gd::Node* sender);
  void appearItemsWithNumber(int n);
  void removeChoseLayer();

  void btnTappedRestart(gd::Node* sender);
  void btnTappedDone(gd::Node* sender);
  // What Done draws: the candy at rest with the toppings now placed.
  gd::Ref<gd::Sprite> finishedPicture() const;
  void removeHelp(gd::Node* hint);

 private:
  void openChooser(int n);
  void chooseItem(int item);
  void removeScrollHint();
  void placeTopping(gd::Vec2 p);
  void showTrashHint();
  // Lets go of the touch being followed without placing or discarding anything.
  void dropTouch();

  gd::Sprite* candySprite = nullptr;
  gd::Sprite* stickSprite = nullptr;
  gd::Sprite* trashCan = nullptr;
  MenuItemSpriteScale* doneItem = nullptr;
  MaskLayer* chooser = nullptr;
  Picker* scrollLayer = nullptr;  // the open chooser's list
  gd::Sprite* scrollHint = nullptr;
  int openDispenser = 0;
  int toppingDispenser = 0;
  std::string selectedTopping;
  std::vector<gd::Ref<gd::Sprite>> appliedToppings;
  gd::Sprite* heldTopping = nullptr;
  // The touch being followed, one at a time; the open list applies its own rules to it too.
  chooser::Gesture gesture;
  bool helpShown = false;
};

}  // namespace gumdrop
