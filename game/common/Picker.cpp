/*
 * Builds one tagged sprite per table number and turns the screen's touch calls into scrolling,
 * holding and choosing. press() starts the shared Gesture, drag() may mark it as a drag, and
 * lift() reads that mark to tell a tap from a drag, so the calls must come in that order. Hit
 * tests go through itemAt().
 */
#include "common/Picker.h"

#include "common/Utilities.h"

namespace gumdrop {

std::vector<int> PickerTable::upTo(int count) {
  std::vector<int> numbers;
  for (int n = 1; n <= count; ++n) numbers.push_back(n);
  return numbers;
}

gd::Ref<Picker> Picker::create(PickerTable table, chooser::Gesture& gesture) {
  gd::Ref<Picker> picker = gd::makeRef<Picker>(std::move(table), gesture);
  if (!picker->init()) return nullptr;
  return picker;
}

Picker::Picker(PickerTable table, chooser::Gesture& gesture) : table_(std::move(table)), gesture_(gesture) {}

bool Picker::init() {
  if (!gd::Layer::init()) return false;
  for (size_t i = 0; i < table_.numbers.size(); ++i) {
    int n = table_.numbers[i];
    gd::Ref<gd::Sprite> item =
        gd::Sprite::createWithSpriteFrameName(Utilities::append(table_.framePrefix, n, table_.frameSuffix));
    item->setPosition(chooser::cell(table_.grid, int(i)));
    if (table_.itemRotation != 0) item->setRotation(table_.itemRotation);
    addChild(item, table_.zOrderByPlace ? int(i) + 1 : 0, n);
    items_.push_back(item);
  }
  if (table_.pulse) schedule(&Picker::pulse);
  return true;
}

void Picker::cleanup() {
  // held_ is a bare pointer to a sprite that items_ keeps alive, so the two are dropped together.
  held_ = nullptr;
  items_.clear();
  gd::Layer::cleanup();
}

bool Picker::takes(const gd::Sprite& item, gd::Vec2 local) const {
  if (table_.hitArea == PickerTable::HitArea::Row) {
    // Only the height counts here; a touch at any x takes the row.
    float y = item.position().y;
    return local.y > y - table_.rowHalfHeight && local.y < y + table_.rowHalfHeight;
  }
  return item.boundingBox().containsPoint(local);
}

gd::Sprite* Picker::itemAt(gd::Vec2 p) const {
  // Follows the scroll: with the picker moved to y = 100, a touch at 250 is tested at 150. Scale
  // and rotation of the picker are not undone.
  gd::Vec2 local = p - position();
  for (const gd::Ref<gd::Sprite>& item : items_) {
    if (takes(*item, local)) return item.get();
  }
  return nullptr;
}

void Picker::press(gd::Vec2 p) {
  gesture_.begin(p);
  // Without a pulse the touch is still recorded, but nothing is held and onPress_ does not run.
  if (!table_.pulse) return;
  gd::Sprite* item = itemAt(p);
  if (!item) return;
  held_ = item;
  if (onPress_) onPress_(item, p);
}

void Picker::drag(gd::Vec2 p) {
  if (chooser::isDrag(gesture_.start, p, table_.dragLimit)) {
    // The mark is not taken back when the finger returns to its start, so such a touch chooses
    // nothing.
    gesture_.dragging = true;
    held_ = nullptr;
  }
  if (table_.scroll) {
    gd::Vec2 at = position();
    setPosition(at.x, chooser::scrolled(at.y, gesture_.last.y, p.y, *table_.scroll, table_.scrollFactor));
  }
  // Must follow the scrolling, which reads the previous point from gesture_.last.
  gesture_.last = p;
}

void Picker::lift(gd::Vec2 p) {
  held_ = nullptr;
  if (gesture_.dragging) return;
  gd::Sprite* item = itemAt(p);
  if (!item || !onChoose_) return;
  // The choice may close the list, and this picker with it.
  gd::Ref<Picker> keep(this);
  // Called through a copy, so a handler that sets a new onChoose_ does not replace the function
  // being run.
  Handler choose = onChoose_;
  choose(item, p);
}

void Picker::pulse(float) {
  for (const gd::Ref<gd::Sprite>& item : items_) {
    item->setScale(chooser::pulsed(item->scale(), item.get() == held_, *table_.pulse));
  }
}

}  // namespace gumdrop
