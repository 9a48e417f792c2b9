// Colours: 8-bit tints (Color3B), 8-bit colours with alpha (Color4B) and float colours (Color4F),
// as node tints, clear colours and particle colours use them.
#pragma once

#include <cstdint>

namespace gd {

struct Color3B {
  uint8_t r = 255, g = 255, b = 255;
  constexpr bool operator==(const Color3B&) const = default;
};

struct Color4B {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr bool operator==(const Color4B&) const = default;
};

struct Color4F {
  float r = 0, g = 0, b = 0, a = 0;
  constexpr bool operator==(const Color4F&) const = default;
};

namespace colors {
inline constexpr Color3B white{255, 255, 255};
inline constexpr Color4F transparent{0, 0, 0, 0};
}  // namespace colors

}  // namespace gd
