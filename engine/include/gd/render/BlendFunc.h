// Blend factor pairs, numbered as the particle-editor files and graphics libraries number them.
// result = src * srcFactor + dst * dstFactor, on premultiplied colour.
#pragma once

namespace gd {

enum class BlendFactor : int {
  Zero = 0,
  One = 1,
  SrcColor = 0x0300,
  OneMinusSrcColor = 0x0301,
  SrcAlpha = 0x0302,
  OneMinusSrcAlpha = 0x0303,
  DstAlpha = 0x0304,
  OneMinusDstAlpha = 0x0305,
  DstColor = 0x0306,
  OneMinusDstColor = 0x0307,
};

struct BlendFunc {
  BlendFactor src = BlendFactor::One;
  BlendFactor dst = BlendFactor::OneMinusSrcAlpha;
  constexpr bool operator==(const BlendFunc&) const = default;

  static constexpr BlendFunc premultiplied() { return {BlendFactor::One, BlendFactor::OneMinusSrcAlpha}; }
  static constexpr BlendFunc alpha() { return {BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha}; }
  static constexpr BlendFunc additive() { return {BlendFactor::One, BlendFactor::One}; }
  static constexpr BlendFunc erase() { return {BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha}; }
};

// "ZERO", "ONE_MINUS_SRC_ALPHA", ...; "UNKNOWN" for values outside the enum.
const char* blendFactorName(BlendFactor f);
// A factor from its number; false when the number is not a known factor.
bool blendFactorFromInt(int value, BlendFactor* out);

}  // namespace gd
