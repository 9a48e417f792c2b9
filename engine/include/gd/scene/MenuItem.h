// Buttons. A MenuItem calls its handler with itself when activated (a tap released on it);
// MenuItemSprite shows a normal, a selected (pressed) and an optional disabled picture, which
// are its children. Game buttons derive from MenuItemSprite and override selected(),
// unselected() or activate(), calling the base.
//
//   auto item = MenuItemSprite::create(Sprite::createWithSpriteFrameName("bt.png"),
//                                      Sprite::createWithSpriteFrameName("bt_on.png"),
//                                      menuHandler(this, &LayerX::btnTapped));
#pragma once

#include <functional>

#include "gd/scene/Node.h"

namespace gd {

using MenuHandler = std::function<void(Node* sender)>;

// A handler calling target->fn(sender); the target must outlive the item (it is usually the
// layer that owns the menu).
template <class T, class S>
MenuHandler menuHandler(T* target, void (T::*fn)(S*)) {
  return [target, fn](Node* sender) { (target->*fn)(static_cast<S*>(sender)); };
}

class MenuItem : public Node {
 public:
  static Ref<MenuItem> create(MenuHandler handler);
  MenuItem();
  ~MenuItem() override;
  const char* typeName() const override { return "MenuItem"; }

  bool initWithHandler(MenuHandler handler);
  void setHandler(MenuHandler handler) { handler_ = std::move(handler); }

  virtual void selected() { selected_ = true; }
  virtual void unselected() { selected_ = false; }
  // Calls the handler when enabled; the item is kept alive while it runs.
  virtual void activate();

  bool isEnabled() const { return enabled_; }
  virtual void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isSelected() const { return selected_; }
  // The item's box in its parent's (the menu's) space.
  Rect rect() const { return boundingBox(); }

 private:
  MenuHandler handler_;
  bool enabled_ = true;
  bool selected_ = false;
};

class MenuItemSprite : public MenuItem {
 public:
  static Ref<MenuItemSprite> create(Ref<Node> normal, Ref<Node> selected, MenuHandler handler);
  static Ref<MenuItemSprite> create(Ref<Node> normal, Ref<Node> selected, Ref<Node> disabled,
                                    MenuHandler handler);
  MenuItemSprite();
  ~MenuItemSprite() override;

  bool initWithSprites(Ref<Node> normal, Ref<Node> selected, Ref<Node> disabled, MenuHandler handler);

  Node* normalImage() const { return normal_.get(); }
  Node* selectedImage() const { return selected_.get(); }
  Node* disabledImage() const { return disabled_.get(); }
  // The item takes the normal image's size; images sit at the item's lower-left corner.
  void setNormalImage(Ref<Node> image);
  void setSelectedImage(Ref<Node> image);
  void setDisabledImage(Ref<Node> image);

  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;
  // Tint and opacity reach the images too.
  void setOpacity(uint8_t o) override;
  void setColor(Color3B c) override;

 private:
  void replaceImage(Ref<Node>& slot, Ref<Node> image, int z);
  void updateImages();

  Ref<Node> normal_, selected_, disabled_;
};

}  // namespace gd
