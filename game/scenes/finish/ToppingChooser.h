// The topping chooser of the decorating screen: one instance table row per dispenser (item
// pictures, grid, scroll limit, the topping a chosen item places) and the panel's clip box.
#pragma once

#include <gd/base/Geometry.h>

#include <string>

#include "common/Picker.h"

namespace gumdrop::toppings {

struct Dispenser {
  const char* itemPrefix;  // item j shows frame itemPrefix + j + ".png"
  int itemCount;
  int columns;
  gd::Vec2 firstCell;  // its y moves down by 2.58 k on windows taller than 2:3
  float dx, dy;
  float scrollLimit;         // highest y of the scrolling list
  const char* placedPrefix;  // item j places frame placedPrefix + j + ".png"
};

inline constexpr int kDispenserCount = 4;
// Dispensers 1 to 4.
const Dispenser& dispenser(int n);

// The first cell of dispenser n's grid for the window edge offset k.
gd::Vec2 firstCell(const Dispenser& d, float k);
// Dispenser n's list for the window edge offset k.
PickerTable list(int n, float k);
// The frame a chosen item places: dispenser 3, item 7 -> "tf7.png".
std::string placedFrame(int dispenser, int item);

// The panel's inner area, where the list shows, in window points: the panel's full width,
// from 13 above its bottom edge to 37 below its top. `panel` is the panel's box in design
// points; innerLayer sits at `innerPosition` with `innerScale`.
gd::Rect clipBox(gd::Rect panel, gd::Vec2 innerPosition, float innerScale);

// Scrolling: the list moves 1.3 times as far as the finger, kept within 0 to the limit.
inline constexpr float kScrollFactor = 1.3f;
// A touch that travels further than this is a scroll and chooses nothing.
inline constexpr float kChooseDistance = 10;
// The held item grows to 1.1.
inline constexpr chooser::Pulse kItemPulse{1.0f, 1.1f, 0.03f};
// Without a list open, a touch that travels further than this is a drag, not a tap that
// places a topping.
inline constexpr float kTapDistance = 24;

}  // namespace gumdrop::toppings
