#include "gd/scene/MenuItem.h"

namespace gd {

MenuItem::MenuItem() { setAnchorPoint({0.5f, 0.5f}); }
MenuItem::~MenuItem() = default;

Ref<MenuItem> MenuItem::create(MenuHandler handler) {
  auto item = makeRef<MenuItem>();
  item->initWithHandler(std::move(handler));
  return item;
}

bool MenuItem::initWithHandler(MenuHandler handler) {
  handler_ = std::move(handler);
  return true;
}

void MenuItem::activate() {
  if (!enabled_ || !handler_) return;
  Ref<Node> hold(this);
  // A copy: the handler may replace itself or remove the item.
  MenuHandler h = handler_;
  h(this);
}

MenuItemSprite::MenuItemSprite() = default;
MenuItemSprite::~MenuItemSprite() = default;

Ref<MenuItemSprite> MenuItemSprite::create(Ref<Node> normal, Ref<Node> selected, MenuHandler handler) {
  return create(std::move(normal), std::move(selected), nullptr, std::move(handler));
}

Ref<MenuItemSprite> MenuItemSprite::create(Ref<Node> normal, Ref<Node> selected, Ref<Node> disabled,
                                           MenuHandler handler) {
  auto item = makeRef<MenuItemSprite>();
  item->initWithSprites(std::move(normal), std::move(selected), std::move(disabled), std::move(handler));
  return item;
}

bool MenuItemSprite::initWithSprites(Ref<Node> normal, Ref<Node> selected, Ref<Node> disabled,
                                     MenuHandler handler) {
  initWithHandler(std::move(handler));
  setNormalImage(std::move(normal));
  setSelectedImage(std::move(selected));
  setDisabledImage(std::move(disabled));
  return true;
}

void MenuItemSprite::replaceImage(Ref<Node>& slot, Ref<Node> image, int z) {
  if (image == slot) return;
  if (slot) removeChild(slot.get(), true);
  slot = std::move(image);
  if (slot) {
    if (slot->parent()) slot->removeFromParent(false);
    slot->setAnchorPoint({0, 0});
    slot->setPosition({0, 0});
    addChild(slot, z);
  }
  updateImages();
}

void MenuItemSprite::setNormalImage(Ref<Node> image) {
  replaceImage(normal_, std::move(image), 0);
  setContentSize(normal_ ? normal_->contentSize() : Size());
}
void MenuItemSprite::setSelectedImage(Ref<Node> image) { replaceImage(selected_, std::move(image), 0); }
void MenuItemSprite::setDisabledImage(Ref<Node> image) { replaceImage(disabled_, std::move(image), 0); }

void MenuItemSprite::updateImages() {
  bool enabled = isEnabled();
  bool pressed = isSelected() && selected_;
  bool showDisabled = !enabled && disabled_;
  if (normal_) normal_->setVisible(!pressed && !showDisabled);
  if (selected_) selected_->setVisible(pressed && !showDisabled);
  if (disabled_) disabled_->setVisible(showDisabled);
}

void MenuItemSprite::selected() {
  MenuItem::selected();
  updateImages();
}

void MenuItemSprite::unselected() {
  MenuItem::unselected();
  updateImages();
}

void MenuItemSprite::setEnabled(bool enabled) {
  MenuItem::setEnabled(enabled);
  updateImages();
}

void MenuItemSprite::setOpacity(uint8_t o) {
  MenuItem::setOpacity(o);
  for (Node* n : {normal_.get(), selected_.get(), disabled_.get()}) {
    if (n) n->setOpacity(o);
  }
}

void MenuItemSprite::setColor(Color3B c) {
  MenuItem::setColor(c);
  for (Node* n : {normal_.get(), selected_.get(), disabled_.get()}) {
    if (n) n->setColor(c);
  }
}

}  // namespace gd
