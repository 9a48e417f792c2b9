// Colours for the baker's painters: straight (not premultiplied) RGBA in 0..1, with the
// lighten/darken/mix operations the cartoon shading uses.
#pragma once

#include <algorithm>
#include <cstdint>

namespace bake {

struct Color {
  double r = 0, g = 0, b = 0, a = 1;

  static constexpr Color rgb(int r, int g, int b, double a = 1) {
    return {r / 255.0, g / 255.0, b / 255.0, a};
  }
  static constexpr Color hex(uint32_t v, double a = 1) {
    return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0, a};
  }
  Color mix(Color o, double t) const {
    return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
  }
  Color lighter(double t) const { return mix({1, 1, 1, a}, t); }
  Color darker(double t) const { return mix({0, 0, 0, a}, t); }
  Color withAlpha(double na) const { return {r, g, b, na}; }
  double luma() const { return 0.299 * r + 0.587 * g + 0.114 * b; }
};

inline const Color kWhite{1, 1, 1, 1};

}  // namespace bake
