#include "gd/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace gd {

struct Renderer::Target {
  Image* image = nullptr;
  bool rowsBottomUp = false;
  float pixelsPerPoint = 1;
};

struct Renderer::State {
  bool scissorOn = false;
  int boxX = 0, boxY = 0, boxW = 0, boxH = 0;
  int threads = 1;
  bool inFrame = false;
};

namespace {

inline uint32_t div255(uint32_t v) { return (v + 128 + ((v + 128) >> 8)) >> 8; }

uint32_t factor(BlendFactor f, int ch, const uint32_t s[4], const uint32_t d[4]) {
  switch (f) {
    case BlendFactor::Zero:
      return 0;
    case BlendFactor::One:
      return 255;
    case BlendFactor::SrcColor:
      return s[ch];
    case BlendFactor::OneMinusSrcColor:
      return 255 - s[ch];
    case BlendFactor::SrcAlpha:
      return s[3];
    case BlendFactor::OneMinusSrcAlpha:
      return 255 - s[3];
    case BlendFactor::DstAlpha:
      return d[3];
    case BlendFactor::OneMinusDstAlpha:
      return 255 - d[3];
    case BlendFactor::DstColor:
      return d[ch];
    case BlendFactor::OneMinusDstColor:
      return 255 - d[ch];
  }
  return 0;
}

}  // namespace

Renderer::Renderer() : state_(new State) {}
Renderer::~Renderer() {
  for (Target* t : targets_) delete t;
  delete state_;
}

void Renderer::beginFrame(Image& frameBuffer, float pixelsPerPoint) {
  for (Target* t : targets_) delete t;
  targets_.clear();
  targets_.push_back(new Target{&frameBuffer, false, pixelsPerPoint});
  state_->inFrame = true;
}

void Renderer::endFrame() {
  for (Target* t : targets_) delete t;
  targets_.clear();
  state_->inFrame = false;
}

void Renderer::pushTarget(Image& target, bool rowsBottomUp, float pixelsPerPoint) {
  targets_.push_back(new Target{&target, rowsBottomUp, pixelsPerPoint});
}

void Renderer::popTarget() {
  if (targets_.empty()) return;
  delete targets_.back();
  targets_.pop_back();
}

bool Renderer::hasTarget() const { return !targets_.empty(); }

void Renderer::clear(Color4F color) {
  if (targets_.empty()) return;
  auto q = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  uint8_t a = q(color.a);
  auto pm = [&](float v) { return uint8_t(div255(uint32_t(q(v)) * a)); };
  uint32_t p = Image::pack(pm(color.r), pm(color.g), pm(color.b), a);
  Image& img = *targets_.back()->image;
  std::fill(img.data(), img.data() + size_t(img.width()) * img.height(), p);
}

Affine Renderer::pointsToTarget() const {
  if (targets_.empty()) return Affine::identity();
  const Target& t = *targets_.back();
  float s = t.pixelsPerPoint;
  if (t.rowsBottomUp) return Affine::scaling(s, s);
  return {s, 0, 0, -s, 0, float(t.image->height())};
}

float Renderer::pixelsPerPoint() const { return targets_.empty() ? 1.0f : targets_.back()->pixelsPerPoint; }

void Renderer::drawQuad(const Quad& quad) {
  if (targets_.empty() || !quad.image || quad.image->empty()) return;
  Image& dst = *targets_.back()->image;
  const Image& src = *quad.image;
  int x0 = 0, y0 = 0, x1 = dst.width(), y1 = dst.height();
  if (state_->scissorOn) {
    int sy0 = state_->boxY, sy1 = state_->boxY + state_->boxH;
    if (!targets_.back()->rowsBottomUp) {
      sy0 = dst.height() - (state_->boxY + state_->boxH);
      sy1 = dst.height() - state_->boxY;
    }
    x0 = std::max(x0, state_->boxX);
    x1 = std::min(x1, state_->boxX + state_->boxW);
    y0 = std::max(y0, sy0);
    y1 = std::min(y1, sy1);
  }
  Rect box = quad.texelToTarget.applyRect(quad.texels);
  x0 = std::max(x0, int(std::floor(box.minX())));
  y0 = std::max(y0, int(std::floor(box.minY())));
  x1 = std::min(x1, int(std::ceil(box.maxX())));
  y1 = std::min(y1, int(std::ceil(box.maxY())));
  Affine inv = quad.texelToTarget.inverse();
  float rx0 = std::max(0.0f, quad.texels.minX()), ry0 = std::max(0.0f, quad.texels.minY());
  float rx1 = std::min(float(src.width()), quad.texels.maxX());
  float ry1 = std::min(float(src.height()), quad.texels.maxY());
  if (rx1 <= rx0 || ry1 <= ry0) return;
  uint32_t m[4] = {quad.color.r, quad.color.g, quad.color.b, quad.color.a};
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      Vec2 t = inv.apply({x + 0.5f, y + 0.5f});
      if (!(t.x >= rx0 && t.x < rx1 && t.y >= ry0 && t.y < ry1)) continue;
      float u = std::clamp(t.x - 0.5f, rx0, rx1 - 1), v = std::clamp(t.y - 0.5f, ry0, ry1 - 1);
      int iu = int(std::floor(u)), iv = int(std::floor(v));
      int iu1 = std::min(iu + 1, int(rx1) - 1), iv1 = std::min(iv + 1, int(ry1) - 1);
      uint32_t fu = uint32_t((u - iu) * 256), fv = uint32_t((v - iv) * 256);
      uint32_t p00 = src.at(iu, iv), p10 = src.at(iu1, iv), p01 = src.at(iu, iv1), p11 = src.at(iu1, iv1);
      uint32_t s[4], d[4];
      uint32_t dp = dst.at(x, y);
      for (int c = 0; c < 4; ++c) {
        int sh = c == 3 ? 24 : 16 - 8 * c;
        uint32_t a = (p00 >> sh) & 255, b = (p10 >> sh) & 255, cc = (p01 >> sh) & 255, dd = (p11 >> sh) & 255;
        uint32_t top = a * (256 - fu) + b * fu, bot = cc * (256 - fu) + dd * fu;
        uint32_t val = (top * (256 - fv) + bot * fv + 32768) >> 16;
        s[c] = div255(val * m[c]);
        d[c] = (dp >> sh) & 255;
      }
      uint32_t out = 0;
      for (int c = 0; c < 4; ++c) {
        int sh = c == 3 ? 24 : 16 - 8 * c;
        uint32_t r = div255(s[c] * factor(quad.blend.src, c, s, d) + d[c] * factor(quad.blend.dst, c, s, d));
        out |= std::min(r, 255u) << sh;
      }
      dst.set(x, y, out);
    }
  }
}

void Renderer::enableScissor() { state_->scissorOn = true; }
void Renderer::setScissorBox(int x, int y, int width, int height) {
  state_->boxX = x;
  state_->boxY = y;
  state_->boxW = std::max(0, width);
  state_->boxH = std::max(0, height);
}
void Renderer::disableScissor() { state_->scissorOn = false; }
bool Renderer::scissorEnabled() const { return state_->scissorOn; }
void Renderer::setThreadCount(int threads) { state_->threads = std::max(1, threads); }

}  // namespace gd
