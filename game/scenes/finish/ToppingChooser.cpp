/*
 * Answers the decorating screen's questions about a dispenser from one constant table: its picker
 * list, its first cell and the frame an item places. clipBox() stands apart and works only from
 * the panel's box.
 */
#include "scenes/finish/ToppingChooser.h"

#include "common/Utilities.h"

namespace gumdrop::toppings {
namespace {

constexpr Dispenser kDispensers[kDispenserCount] = {
    {"tco", 8, 2, {168, 600}, 314, 272, 500, "sour"},
    {"tc", 40, 4, {88, 664}, 158, 138, 750, "tc"},
    {"tf", 42, 2, {172, 636}, 288, 176, 3060, "tf"},
    {"tl", 52, 4, {88, 664}, 158, 138, 1160, "tl"},
};
constexpr float kFirstRowDrop = 2.58f;
constexpr float kInsetBelow = 13, kInsetAbove = 37;

}  // namespace

// n counts from 1 and must be 1 to 4, as it becomes the index n - 1.
const Dispenser& dispenser(int n) { return kDispensers[n - 1]; }

// With k = 10, dispenser 1 starts at 600 - 25.8 = 574.2.
gd::Vec2 firstCell(const Dispenser& d, float k) { return {d.firstCell.x, d.firstCell.y - kFirstRowDrop * k}; }

PickerTable list(int n, float k) {
  const Dispenser& d = dispenser(n);
  return {
      .numbers = PickerTable::upTo(d.itemCount),
      .framePrefix = d.itemPrefix,
      .frameSuffix = ".png",
      .grid = {firstCell(d, k), d.dx, d.dy, d.columns},
      .dragLimit = kChooseDistance,
      .scroll = chooser::ScrollRange{0, d.scrollLimit},
      .scrollFactor = kScrollFactor,
      .pulse = kItemPulse,
  };
}

// The placed picture can differ from the listed one: dispenser 1 lists "tco3.png" but places
// "sour3.png".
std::string placedFrame(int n, int item) {
  return Utilities::append(dispenser(n).placedPrefix, item, ".png");
}

// The insets are design points, so they are scaled too. A panel at y 100 and 600 high, at scale
// 0.5 and position 0, gives y = 113 * 0.5 = 56.5 and height 550 * 0.5 = 275.
gd::Rect clipBox(gd::Rect panel, gd::Vec2 innerPosition, float innerScale) {
  float y = panel.origin.y + kInsetBelow;
  float h = panel.size.height - kInsetBelow - kInsetAbove;
  return {innerPosition.x + panel.origin.x * innerScale, innerPosition.y + y * innerScale,
          panel.size.width * innerScale, h * innerScale};
}

}  // namespace gumdrop::toppings
