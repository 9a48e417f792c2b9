// The game's picture button: a sprite menu item that grows smoothly by 0.2 above its resting
// scale while the finger is on it and shrinks back when the finger leaves or lifts. The resting
// scale is the one the item has when it enters the stage, so set a button's scale before its
// scene runs. startScaleUpDown() adds an endless idle pulse.
//
//   auto next = MenuItemSpriteScale::itemWithSprites(
//       gd::Sprite::createWithSpriteFrameName("bt_Next.png"),
//       gd::Sprite::createWithSpriteFrameName("bt_Next.png"), gd::menuHandler(this, &LayerX::btnTappedNext));
#pragma once

#include <gd/scene/MenuItem.h>

#include <string>

namespace gumdrop {

class MenuItemSpriteScale : public gd::MenuItemSprite {
 public:
  GD_CLASS_NAME(MenuItemSpriteScale)

  static gd::Ref<MenuItemSpriteScale> itemWithSprites(gd::Ref<gd::Node> normal, gd::Ref<gd::Node> selected,
                                                      gd::MenuHandler handler);
  static gd::Ref<MenuItemSpriteScale> itemWithSprites(gd::Ref<gd::Node> normal, gd::Ref<gd::Node> selected,
                                                      gd::Ref<gd::Node> disabled, gd::MenuHandler handler);
  // Pictures from image files, not atlas frames.
  static gd::Ref<MenuItemSpriteScale> itemWithFiles(const std::string& normalFile,
                                                    const std::string& selectedFile, gd::MenuHandler handler);

  // The idle pulse, starting 0.05 seconds later.
  void startScaleUpDown();
  void startMovement(float elapsed);

  void onEnter() override;
  void selected() override;
  void unselected() override;

  float baseScale() const { return baseScale_; }
  float maxScale() const { return maxScale_; }
  bool isPulsing() const { return pulsing_; }

 private:
  void scaleUpBut();
  void scaleDownBut();

  float scaleStep_ = 0.02f;
  float baseScale_ = 1;
  float maxScale_ = 1.2f;
  bool pulsing_ = false;
};

}  // namespace gumdrop
