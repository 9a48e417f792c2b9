#include "gd/scene/Menu.h"

namespace gd {

Menu::Menu() = default;
Menu::~Menu() = default;

Ref<Menu> Menu::create() { return createWithItems({}); }

Ref<Menu> Menu::createWithItems(const std::vector<Ref<MenuItem>>& items) {
  auto menu = makeRef<Menu>();
  if (!menu->init()) return nullptr;
  for (auto& item : items) menu->addChild(item);
  return menu;
}

bool Menu::init() {
  if (!Layer::init()) return false;
  setTouchPriority(TouchDispatcher::kMenuPriority);
  setSwallowsTouches(true);
  setTouchEnabled(true);
  return true;
}

void Menu::registerWithTouchDispatcher() { Layer::registerWithTouchDispatcher(); }

MenuItem* Menu::itemForTouch(Touch* touch) const {
  Vec2 local = convertToNodeSpace(touch->location());
  const auto& items = children();
  // Topmost first.
  for (size_t i = items.size(); i-- > 0;) {
    auto* item = dynamic_cast<MenuItem*>(items[i].get());
    if (item && item->isVisible() && item->isEnabled() && item->rect().containsPoint(local)) return item;
  }
  return nullptr;
}

bool Menu::touchBegan(Touch* touch) {
  if (!enabled_ || tracking_) return false;
  for (const Node* n = this; n; n = n->parent()) {
    if (!n->isVisible()) return false;
  }
  MenuItem* item = itemForTouch(touch);
  if (!item) return false;
  Ref<Node> hold(item);
  tracking_ = true;
  trackedId_ = touch->id();
  current_ = item;
  item->selected();
  return true;
}

void Menu::touchMoved(Touch* touch) {
  if (!tracking_ || touch->id() != trackedId_) return;
  MenuItem* item = itemForTouch(touch);
  if (item == current_) return;
  Ref<Node> oldHold(current_), newHold(item);
  if (current_) current_->unselected();
  current_ = item;
  if (current_) current_->selected();
}

void Menu::touchEnded(Touch* touch) {
  if (!tracking_ || touch->id() != trackedId_) return;
  tracking_ = false;
  Ref<MenuItem> item(current_);
  current_ = nullptr;
  if (item) {
    item->unselected();
    item->activate();
  }
}

void Menu::touchCancelled(Touch* touch) {
  if (!tracking_ || touch->id() != trackedId_) return;
  tracking_ = false;
  Ref<MenuItem> item(current_);
  current_ = nullptr;
  if (item) item->unselected();
}

void Menu::onExit() {
  if (tracking_) {
    tracking_ = false;
    Ref<MenuItem> item(current_);
    current_ = nullptr;
    if (item) item->unselected();
  }
  Layer::onExit();
}

void Menu::removeChild(Node* child, bool cleanup) {
  if (child && child == current_) current_ = nullptr;
  Layer::removeChild(child, cleanup);
}

void Menu::removeAllChildren(bool cleanup) {
  current_ = nullptr;
  tracking_ = false;
  Layer::removeAllChildren(cleanup);
}

}  // namespace gd
