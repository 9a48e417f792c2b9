// A list of pictures to pick one from: the node that holds the item sprites, built from a table
// (item numbers, frame names, grid), and that scrolls them, pulses the held one and decides, by
// one hit test, which item a touch is on. Every chooser of the game is one: the mold and flavor
// screens, the stick list and the topping panel.
//
// The screen forwards its touch in its own design points (press, drag, lift) and keeps the
// Gesture the picker works on, so that its own rules (a topping dragged about) can read the same
// touch. Items are tagged with their numbers; the picker tells the screen when a touch begins on
// an item and when a tap chooses one:
//
//   gd::Ref<Picker> list = Picker::create(kTable, gesture);
//   list->onChoose([this](gd::Sprite* item, gd::Vec2 at) { store(item->tag()); });
//   innerLayer->addChild(list);
#pragma once

#include <gd/scene/Layer.h>
#include <gd/scene/Sprite.h>

#include <functional>
#include <optional>
#include <vector>

#include "common/ChooserRules.h"

namespace gumdrop {

struct PickerTable {
  // Where an item takes a touch: its picture's box (edges included), or the whole width of its
  // row, rowHalfHeight above and below its centre (edges excluded).
  enum class HitArea { Picture, Row };

  std::vector<int> numbers = {};  // in order; each item's tag and the number in its frame name
  const char* framePrefix = "";
  const char* frameSuffix = "";
  chooser::Grid grid = {};
  bool zOrderByPlace = false;  // items at z 1, 2, ... instead of all at 0
  float itemRotation = 0;
  HitArea hitArea = HitArea::Picture;
  float rowHalfHeight = 0;
  float dragLimit = chooser::kDragLimit;  // further than this from the start is a drag
  std::optional<chooser::ScrollRange> scroll = {};  // none: the list stays put
  float scrollFactor = 1;                           // list travel per point of the finger's
  std::optional<chooser::Pulse> pulse = {};         // none: no item is ever held

  // 1, 2, ..., count.
  static std::vector<int> upTo(int count);
};

class Picker : public gd::Layer {
 public:
  using Handler = std::function<void(gd::Sprite* item, gd::Vec2 touchPoint)>;

  // `gesture` belongs to the screen and outlives the picker.
  static gd::Ref<Picker> create(PickerTable table, chooser::Gesture& gesture);
  Picker(PickerTable table, chooser::Gesture& gesture);

  bool init() override;
  void cleanup() override;

  // A touch began on an item (after the item is held).
  void onPress(Handler handler) { onPress_ = std::move(handler); }
  // A tap, released on an item, chose it.
  void onChoose(Handler handler) { onChoose_ = std::move(handler); }

  // The touch's steps, at points in the coordinates of the picker's parent.
  void press(gd::Vec2 p);
  void drag(gd::Vec2 p);
  void lift(gd::Vec2 p);
  // The touch is gone without a lift: nothing is held any more.
  void letGo() { held_ = nullptr; }

  // The first item, in order, that takes a touch at p; none when p is on no item.
  gd::Sprite* itemAt(gd::Vec2 p) const;
  const std::vector<gd::Ref<gd::Sprite>>& items() const { return items_; }
  gd::Sprite* heldItem() const { return held_; }
  const PickerTable& table() const { return table_; }

  // The per-frame pulse: the held item grows, the others shrink back.
  void pulse(float elapsed);

 private:
  bool takes(const gd::Sprite& item, gd::Vec2 local) const;

  PickerTable table_;
  chooser::Gesture& gesture_;
  std::vector<gd::Ref<gd::Sprite>> items_;
  gd::Sprite* held_ = nullptr;
  Handler onPress_;
  Handler onChoose_;
};

}  // namespace gumdrop
