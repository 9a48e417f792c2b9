// A container of menu items that turns touches into button presses. It registers with the
// touch dispatcher before scene layers (TouchDispatcher::kMenuPriority) and swallows the touches
// it claims: a touch beginning on an enabled, visible item selects it; moving off unselects,
// moving back (or onto another item) selects; ending on the item unselects it and activates it;
// a cancel only unselects. A touch beginning on no item is left to other handlers.
// Items are positioned in the menu's space; a menu sits at (0, 0) by default.
#pragma once

#include <vector>

#include "gd/scene/Layer.h"
#include "gd/scene/MenuItem.h"

namespace gd {

class Menu : public Layer {
 public:
  static Ref<Menu> create();
  static Ref<Menu> createWithItems(const std::vector<Ref<MenuItem>>& items);
  template <class... Items>
  static Ref<Menu> create(Ref<Items>... items) {
    return createWithItems({Ref<MenuItem>(items)...});
  }
  Menu();
  ~Menu() override;
  bool init() override;
  const char* typeName() const override { return "Menu"; }

  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }
  MenuItem* selectedItem() const { return current_; }

  bool touchBegan(Touch* touch) override;
  void touchMoved(Touch* touch) override;
  void touchEnded(Touch* touch) override;
  void touchCancelled(Touch* touch) override;
  void onExit() override;
  void removeChild(Node* child, bool cleanup = true) override;
  void removeAllChildren(bool cleanup = true) override;

 protected:
  void registerWithTouchDispatcher() override;
  // The enabled, visible item under a world point, or nullptr.
  MenuItem* itemForTouch(Touch* touch) const;

 private:
  bool enabled_ = true;
  bool tracking_ = false;
  int trackedId_ = 0;
  MenuItem* current_ = nullptr;
};

}  // namespace gd
