// The gesture rules of the game's picture choosers, as small pure functions so that every
// chooser (molds, flavors, sticks, toppings) applies them with its own values and tests can
// check them with tables of cases:
//
//   - a touch is a drag, and chooses nothing, once it has travelled more than `limit` design
//     points from where it began (the mold and flavor choosers use 20);
//   - a vertical list follows the finger: each move shifts it by the finger's step times a
//     factor (1 for a one-to-one list), kept within [lowest, highest];
//   - the held item grows towards its held scale and every other one shrinks back to rest, by a
//     fixed step per frame;
//   - items are laid out row by row from a first cell, `columns` to a row.
//
// Picker (common/Picker.h) applies them to its items with the values of its table; the tests
// check them with tables of cases.
#pragma once

#include <gd/base/Geometry.h>

namespace gumdrop::chooser {

inline constexpr float kDragLimit = 20;

// The touch a screen follows: where it began, where it was seen last, and whether it has
// travelled far enough to be a drag (which then lasts until the next touch begins).
struct Gesture {
  gd::Vec2 start;
  gd::Vec2 last;
  bool dragging = false;

  void begin(gd::Vec2 p) {
    start = last = p;
    dragging = false;
  }
};

// More than `limit` points from the start, edges excluded: exactly `limit` is still a tap.
inline bool isDrag(gd::Vec2 start, gd::Vec2 now, float limit = kDragLimit) {
  return now.distance(start) > limit;
}

struct ScrollRange {
  float lowest = 0;
  float highest = 0;
};

// The list's new y after the finger moved from previousY to nowY.
inline float scrolled(float listY, float previousY, float nowY, ScrollRange range, float factor = 1) {
  float y = listY + (nowY - previousY) * factor;
  if (y > range.highest) y = range.highest;
  if (y < range.lowest) y = range.lowest;
  return y;
}

struct Pulse {
  float rest = 1.0f;
  float held = 1.2f;
  float step = 0.03f;
};

// One frame of the item pulse.
inline float pulsed(float scale, bool held, Pulse p = {}) {
  if (held) {
    if (scale < p.held) scale += p.step;
    if (scale > p.held) scale = p.held;
  } else {
    if (scale > p.rest) scale -= p.step;
    if (scale < p.rest) scale = p.rest;
  }
  return scale;
}

struct Grid {
  gd::Vec2 first;  // the first cell
  float columnStep = 0;
  float rowStep = 0;  // downwards
  int columns = 2;
};

// The cell of the index-th item (0-based).
inline gd::Vec2 cell(const Grid& g, int index) {
  int row = index / g.columns, column = index % g.columns;
  return {g.first.x + column * g.columnStep, g.first.y - row * g.rowStep};
}

}  // namespace gumdrop::chooser
