// Small fixtures for the renderer tests: images made of known texels and quads that cover
// them whole.
#pragma once

#include <cstdint>
#include <vector>

#include "gd/render/Renderer.h"

namespace gd::testing {

inline Image& fill(Image& img, uint32_t pixel) {
  std::fill(img.data(), img.data() + size_t(img.width()) * img.height(), pixel);
  return img;
}

// Distinct, valid premultiplied texels (colour never above alpha), some of them translucent.
inline Image& fillPattern(Image& img, uint32_t seed = 1) {
  int w = img.width(), h = img.height();
  uint32_t s = seed * 2654435761u + 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      s = s * 1664525u + 1013904223u;
      uint32_t a = (s >> 24) | 1;
      if ((s & 3) == 0) a = 255;
      auto ch = [&](int shift) { return uint8_t(((s >> shift) & 255) * a / 255); };
      img.set(x, y, Image::pack(ch(4), ch(10), ch(16), uint8_t(a)));
    }
  return img;
}

inline Quad wholeQuad(const Image& img, const Affine& texelToTarget,
                      BlendFunc blend = BlendFunc::premultiplied(), Color4B color = {255, 255, 255, 255}) {
  Quad q;
  q.image = &img;
  q.texels = Rect(0, 0, float(img.width()), float(img.height()));
  q.texelToTarget = texelToTarget;
  q.color = color;
  q.blend = blend;
  return q;
}

// Every kernel level this CPU runs, scalar first.
inline std::vector<Renderer::SimdLevel> simdLevels() {
  std::vector<Renderer::SimdLevel> levels;
  for (auto level : {Renderer::SimdLevel::Scalar, Renderer::SimdLevel::Sse2, Renderer::SimdLevel::Avx2,
                     Renderer::SimdLevel::Avx512, Renderer::SimdLevel::Neon})
    if (Renderer::simdLevelSupported(level)) levels.push_back(level);
  return levels;
}

inline bool samePixels(const Image& a, const Image& b) {
  return a.width() == b.width() && a.height() == b.height() &&
         std::equal(a.data(), a.data() + size_t(a.width()) * a.height(), b.data());
}

}  // namespace gd::testing
