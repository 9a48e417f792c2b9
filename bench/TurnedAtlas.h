// The atlas and the turned quad both turned-picture benchmarks draw, natively and inside the web
// module, so their figures are of the same pictures drawn the same way.
#pragma once

#include <cmath>
#include <cstdint>

#include "render/DrawRows.h"

namespace gd::render {

constexpr int kAtlasWidth = 1408, kAtlasHeight = 1792;
constexpr int kDiscX = 804, kDiscY = 513, kDiscSize = 400;
constexpr int kSwirlX = 804, kSwirlY = 915, kSwirlSize = 336;

// The atlas: other pictures' noise around the two regions, which stay clear outside their art.
inline Ref<Image> makeTurnedAtlas() {
  Ref<Image> held = makeRef<Image>(kAtlasWidth, kAtlasHeight);
  Image& a = *held;
  uint32_t s = 3;
  for (int y = 0; y < kAtlasHeight; ++y)
    for (int x = 0; x < kAtlasWidth; ++x) {
      s = s * 1103515245u + 12345u;
      a.set(x, y, 0xff000000u | (s >> 8));
    }
  for (int y = 0; y < kDiscSize; ++y)
    for (int x = 0; x < kDiscSize; ++x) {
      double dx = x + 0.5 - kDiscSize / 2.0, dy = y + 0.5 - kDiscSize / 2.0, r = std::hypot(dx, dy);
      uint32_t p = 0;
      if (r < kDiscSize / 2.0) {
        double swirl = 0.5 + 0.5 * std::sin(std::atan2(dy, dx) * 2 + r / 18);
        auto c = uint8_t(150 + 100 * swirl - r / 6);
        p = Image::pack(c, c, uint8_t(c + 5), 255);
      }
      a.set(kDiscX + x, kDiscY + y, p);
    }
  for (int y = 0; y < kSwirlSize; ++y)
    for (int x = 0; x < kSwirlSize; ++x) {
      double dx = x + 0.5 - kSwirlSize / 2.0, dy = y + 0.5 - kSwirlSize / 2.0, r = std::hypot(dx, dy);
      double arm = std::fmod(std::atan2(dy, dx) * 4 / 6.2832 + r / 60 + 8, 1.0);
      uint32_t p = r < kSwirlSize / 2.0 && arm < 0.12 ? Image::pack(80, 80, 89, 115) : 0u;
      a.set(kSwirlX + x, kSwirlY + y, p);
    }
  return held;
}

// A region of the atlas magnified 1.6875 times about the middle of a 1080 x 1920 target, turned
// 7 degrees further than `turn` (which it advances), tinted or not.
inline Quad turnedQuad(Image& atlas, int x, int y, int size, int& turn, bool tint) {
  Quad q;
  q.image = &atlas;
  q.texels = Rect(float(x), float(y), float(size), float(size));
  const float scale = 1.6875f;
  q.texelToTarget = Affine::translation(540, 880) * Affine::rotation(float(turn = (turn + 7) % 360)) *
                    Affine::scaling(scale, scale) *
                    Affine::translation(-float(x) - float(size) / 2, -float(y) - float(size) / 2);
  if (tint) q.color = {230, 140, 190, 255};
  return q;
}

}  // namespace gd::render
