// Draws two representative game frames (640 x 960 and 1080 x 1920 pixels) with our renderer,
// with pixman and with SDL2's software renderer, and prints the median frame times:
//   frame=<a|b> peer=<pixman|sdl2> ours_ms=<median> peer_ms=<median> ratio=<peer_ms/ours_ms>
//     full_ms=<median> full_ratio=<peer_ms/full_ms>
//     mean_diff=<mean difference per channel from ours> off8=<% of pixels off by more than 8>
// plus, per frame, nanoseconds per drawn pixel and our time on several threads.
// Every contender does the same work: a tinted sprite is drawn from a copy of its picture tinted
// once before timing (as a user of the libraries would), and opacity is a plain mask (pixman) or
// the alpha modulation (SDL2); the closeness figures show at once when a peer draws something else.
// Usage: render_bench [--runs N] [--threads N] [--simd scalar|sse2|avx2|avx512|neon] [--dump DIR]
//                     [--ours-only] [--no-tint] [--breakdown] [--no-shortcuts]
// (DIR receives the frames as PNG; --ours-only skips the peers, for profiling; --no-tint draws
// every sprite untinted, opacity kept; --breakdown also times each kind of sprite on its own;
// --no-shortcuts draws every quad of ours through the general path, which gives the same bytes.)
// Ours draws each frame as the director does, a clear and then the draw list, with the sprites
// moving by a quarter pixel from frame to frame over a background that stays, so that it redraws
// only around the sprites (ours_ms); full_ms is ours drawing every pixel of every frame. The
// peers draw the whole list every time.
#include <SDL.h>
#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "gd/render/PngWriter.h"
#include "gd/render/Renderer.h"

namespace {

using gd::Image;
using gd::Ref;

struct Sprite {
  int image;
  double cx, cy;  // centre in frame pixels, rows top-down
  double sx, sy;
  double degrees;                        // clockwise on screen
  gd::Color4B tint{255, 255, 255, 255};  // premultiplied: tint times opacity, opacity
  bool additive = false;
};

struct Scene {
  std::vector<Ref<Image>> images;
  std::vector<Sprite> sprites;
  // For the peers: each tinted sprite's picture with the tint applied, opacity left out.
  std::vector<Ref<Image>> tinted;  // per sprite; null when untinted
  int width, height;
  double drawnPixels = 0;
};

uint32_t premul(double r, double g, double b, double a) {
  a = std::clamp(a, 0.0, 1.0);
  auto c = [a](double v) { return uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * a * 255)); };
  return Image::pack(c(r), c(g), c(b), uint8_t(std::lround(a * 255)));
}

struct Random {
  uint32_t s;
  uint32_t next() { return s = s * 1664525u + 1013904223u; }
  double unit() { return (next() >> 8) / double(1 << 24); }
  double range(double a, double b) { return a + (b - a) * unit(); }
};

Ref<Image> background(int w, int h) {
  Ref<Image> img = gd::makeRef<Image>(w, h);
  Random rnd{11};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double n = rnd.unit() * 0.06;
      img->set(x, y, premul(0.55 + 0.4 * x / w + n, 0.75 - 0.3 * y / h + n, 0.9 - 0.2 * x / w, 1));
    }
  return img;
}

// A soft disc or rounded rectangle with an antialiased, feathered edge.
Ref<Image> softShape(int w, int h, bool disc, double r, double g, double b) {
  Ref<Image> img = gd::makeRef<Image>(w, h);
  double rx = w / 2.0, ry = h / 2.0, corner = std::min(w, h) * 0.25, feather = 3;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double px = x + 0.5 - rx, py = y + 0.5 - ry, dist;
      if (disc) {
        dist = (std::sqrt((px * px) / (rx * rx) + (py * py) / (ry * ry)) - 1) * std::min(rx, ry);
      } else {
        double qx = std::fabs(px) - (rx - corner), qy = std::fabs(py) - (ry - corner);
        dist = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - corner;
      }
      double a = std::clamp(0.5 - dist / feather, 0.0, 1.0);
      double shade = 0.75 + 0.25 * (1 - (py + ry) / h);
      img->set(x, y, premul(r * shade, g * shade, b * shade, a));
    }
  return img;
}

Ref<Image> caption(int w, int h) {
  Ref<Image> img = gd::makeRef<Image>(w, h);
  Random rnd{5};
  // Letter-like strokes: vertical and curved bars with soft edges.
  for (int letter = 0; letter < 14; ++letter) {
    double x0 = 10 + letter * (w - 20) / 14.0, width = 6 + rnd.unit() * 4;
    bool round = rnd.next() & 1;
    for (int y = 0; y < h; ++y)
      for (int x = int(x0); x < int(x0 + 22) && x < w; ++x) {
        double px = x + 0.5 - x0, py = y + 0.5 - h / 2.0, d;
        if (round) {
          d = std::fabs(std::hypot(px - 11, py) - 14) - width / 2;
        } else {
          d = std::min(std::fabs(px - 4) - width / 2, std::fabs(py + 14) - width / 2);
          if (std::fabs(py) > h * 0.35) d = 1e9;
        }
        double a = std::clamp(0.5 - d, 0.0, 1.0);
        uint32_t old = img->at(x, y) >> 24;
        if (a * 255 > old) img->set(x, y, premul(1, 1, 1, a));
      }
  }
  return img;
}

Scene makeScene(int width, int height) {
  Scene s;
  s.width = width;
  s.height = height;
  double k = width / 640.0;
  Random rnd{uint32_t(width)};
  s.images.push_back(background(480, 720));
  s.images.push_back(caption(420, 64));
  s.images.push_back(softShape(32, 32, true, 1, 0.9, 0.6));
  for (int i = 0; i < 6; ++i)
    s.images.push_back(softShape(150 + 30 * i, 300 - 25 * i, i % 2 == 0, rnd.range(0.3, 1), rnd.range(0.3, 1),
                                 rnd.range(0.3, 1)));
  const Image& bg = *s.images[0];
  s.sprites.push_back(
      {0, width / 2.0, height / 2.0, double(width) / bg.width(), double(height) / bg.height(), 0});
  for (int i = 0; i < 30; ++i) {
    Sprite sp{3 + i % 6, 0, 0, k * rnd.range(0.8, 1.1), 0, 0};
    sp.sy = sp.sx;
    const Image& img = *s.images[size_t(sp.image)];
    double half = std::hypot(img.width(), img.height()) * sp.sx / 2;
    sp.cx = rnd.range(half, width - half);
    sp.cy = rnd.range(half, height - half);
    if (i < 10) sp.degrees = rnd.range(5, 355);
    if (i >= 10 && i < 20) sp.tint = {uint8_t(rnd.range(120, 255)), uint8_t(rnd.range(120, 255)), 200, 255};
    if (i >= 20 && i < 25) sp.tint = {128, 128, 128, 128};
    s.sprites.push_back(sp);
  }
  s.sprites.push_back({1, width / 2.0, height * 0.1, k * 1.2, k * 1.2, 0});
  for (int i = 0; i < 100; ++i) {
    double a = rnd.range(0, 6.283), r = rnd.range(0, 140 * k), size = k * rnd.range(0.5, 1.5);
    uint8_t alpha = uint8_t(rnd.range(100, 255));
    s.sprites.push_back({2, width * 0.5 + r * std::cos(a), height * 0.6 + r * std::sin(a), size, size,
                         rnd.range(0, 360),
                         gd::Color4B{alpha, uint8_t(alpha * 0.8), uint8_t(alpha * 0.5), alpha}, true});
  }
  for (const Sprite& sp : s.sprites) {
    const Image& img = *s.images[size_t(sp.image)];
    s.drawnPixels += img.width() * sp.sx * img.height() * sp.sy;
  }
  return s;
}

enum class Kind { Background, Plain, Tinted, HalfOpacity, Rotated, Additive };
const char* const kKindNames[] = {"background",   "plain_scaled", "tinted",
                                  "half_opacity", "rotated",      "additive"};

// The tint of a premultiplied modulation without its opacity; white when untinted.
gd::Color4B tintOf(gd::Color4B c) {
  if (c.a == 0) return {255, 255, 255, 255};
  auto un = [&c](uint8_t v) { return uint8_t(std::min(255, (v * 255 + c.a / 2) / c.a)); };
  return {un(c.r), un(c.g), un(c.b), 255};
}

bool tinted(const Sprite& sp) { return !(tintOf(sp.tint) == gd::Color4B{255, 255, 255, 255}); }

Kind kindOf(const Sprite& sp) {
  if (sp.image == 0) return Kind::Background;
  if (sp.additive) return Kind::Additive;
  if (sp.degrees != 0) return Kind::Rotated;
  if (sp.tint.a < 255) return Kind::HalfOpacity;
  if (tinted(sp)) return Kind::Tinted;
  return Kind::Plain;
}

void removeTints(Scene& s) {
  for (Sprite& sp : s.sprites) sp.tint = {sp.tint.a, sp.tint.a, sp.tint.a, sp.tint.a};
}

// The peers' tinted copies, made once before timing.
void makeTintedCopies(Scene& s) {
  s.tinted.assign(s.sprites.size(), nullptr);
  for (size_t i = 0; i < s.sprites.size(); ++i) {
    const Sprite& sp = s.sprites[i];
    if (!tinted(sp)) continue;
    gd::Color4B t = tintOf(sp.tint);
    const Image& src = *s.images[size_t(sp.image)];
    Ref<Image> copy = gd::makeRef<Image>(src.width(), src.height());
    auto mul = [](uint32_t x, uint32_t y) { return uint8_t((x * y + 127) / 255); };
    for (int y = 0; y < src.height(); ++y)
      for (int x = 0; x < src.width(); ++x) {
        gd::Color4B p = Image::unpack(src.at(x, y));
        copy->set(x, y, Image::pack(mul(p.r, t.r), mul(p.g, t.g), mul(p.b, t.b), p.a));
      }
    s.tinted[i] = copy;
  }
}

// The scene with only the sprites of one kind.
Scene onlyKind(const Scene& s, Kind kind) {
  Scene out = s;
  out.sprites.clear();
  out.tinted.clear();
  for (size_t i = 0; i < s.sprites.size(); ++i)
    if (kindOf(s.sprites[i]) == kind) {
      out.sprites.push_back(s.sprites[i]);
      out.tinted.push_back(s.tinted.empty() ? nullptr : s.tinted[i]);
    }
  return out;
}

// How far a peer's picture is from ours: mean absolute difference per channel, and the share
// of pixels with some channel off by more than 8.
struct Closeness {
  double meanDiff, off8;
};

Closeness closeness(const Image& ours, const Image& peer) {
  size_t n = size_t(ours.width()) * ours.height(), off = 0;
  double sum = 0;
  for (size_t i = 0; i < n; ++i) {
    uint32_t a = ours.data()[i], b = peer.data()[i];
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      int d = std::abs(int((a >> shift) & 255) - int((b >> shift) & 255));
      sum += d;
      worst = std::max(worst, d);
    }
    off += worst > 8;
  }
  return {sum / (4.0 * double(n)), 100.0 * double(off) / double(n)};
}

// Texel storage coordinates to frame storage coordinates.
gd::Affine spriteTransform(const Scene& s, const Sprite& sp) {
  const Image& img = *s.images[size_t(sp.image)];
  double r = sp.degrees * M_PI / 180, c = std::cos(r), n = std::sin(r);
  gd::Affine rot{float(c), float(n), float(-n), float(c), 0, 0};
  return gd::Affine::translation(float(sp.cx), float(sp.cy)) * rot *
         gd::Affine::scaling(float(sp.sx), float(sp.sy)) *
         gd::Affine::translation(-img.width() / 2.0f, -img.height() / 2.0f);
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Medians of each contender's frame time. The contenders take turns in every round so that
// changes in the machine's load touch them all alike; each draws an untimed frame just before
// its timed one, as a game draws frame after frame, so that it is timed with its own pictures in
// the caches rather than the previous contender's.
std::vector<double> timeRuns(int runs, const std::vector<std::function<void()>>& contenders) {
  std::vector<std::vector<double>> ms(contenders.size());
  for (int i = 0; i < runs; ++i)
    for (size_t c = 0; c < contenders.size(); ++c) {
      contenders[c]();
      auto t0 = std::chrono::steady_clock::now();
      contenders[c]();
      ms[c].push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
  std::vector<double> medians;
  for (auto& m : ms) medians.push_back(median(m));
  return medians;
}

// How ours draws a frame.
enum class Draw {
  // As the director draws: a clear, then the draw list, on a frame buffer that only this
  // renderer writes, so that it redraws only where the frame differs from the last one.
  Kept,
  // The same, told that the frame buffer was not kept: every pixel is drawn.
  Full,
  // The draw list alone over the finished frame (the parts of --breakdown).
  ListOnly,
};

// `shift` moves every sprite but the background by that many pixels to the right: timed frames
// alternate between two such positions, as a game screen whose sprites move over a background
// that stays.
void drawOurs(gd::Renderer& r, const Scene& s, Image& fb, Draw how = Draw::Kept, float shift = 0) {
  r.beginFrame(fb, 1, how == Draw::Kept);
  if (how != Draw::ListOnly) r.clear({0, 0, 0, 1});
  bool first = true;
  for (const Sprite& sp : s.sprites) {
    const Image& img = *s.images[size_t(sp.image)];
    gd::Quad q;
    q.image = &img;
    q.texels = gd::Rect(0, 0, float(img.width()), float(img.height()));
    q.texelToTarget = spriteTransform(s, sp);
    if (!first && how != Draw::ListOnly) q.texelToTarget = gd::Affine::translation(shift, 0) * q.texelToTarget;
    first = false;
    q.color = sp.tint;
    q.blend = sp.additive ? gd::BlendFunc::additive() : gd::BlendFunc::premultiplied();
    r.drawQuad(q);
  }
  r.endFrame();
}

// A contender drawing ours frame after frame, the sprites a quarter pixel to the right in every
// other frame.
std::function<void()> moving(gd::Renderer& r, const Scene& s, Image& fb, Draw how) {
  return [&r, &s, &fb, how, n = 0]() mutable { drawOurs(r, s, fb, how, (n++ & 1) ? 0.25f : 0.0f); };
}

struct PixmanPeer {
  std::vector<pixman_image_t*> images;  // per scene image
  std::vector<pixman_image_t*> tinted;  // per sprite; null when untinted
  pixman_image_t* target = nullptr;

  PixmanPeer(const Scene& s, Image& fb) {
    auto wrap = [](const Image& img) {
      return pixman_image_create_bits(PIXMAN_a8r8g8b8, img.width(), img.height(),
                                      const_cast<uint32_t*>(img.data()), img.width() * 4);
    };
    for (const Ref<Image>& img : s.images) images.push_back(wrap(*img));
    for (const Ref<Image>& img : s.tinted) tinted.push_back(img ? wrap(*img) : nullptr);
    target = pixman_image_create_bits(PIXMAN_a8r8g8b8, fb.width(), fb.height(), fb.data(), fb.width() * 4);
  }
  ~PixmanPeer() {
    for (pixman_image_t* i : images) pixman_image_unref(i);
    for (pixman_image_t* i : tinted)
      if (i) pixman_image_unref(i);
    pixman_image_unref(target);
  }

  void draw(const Scene& s) {
    for (size_t i = 0; i < s.sprites.size(); ++i) {
      const Sprite& sp = s.sprites[i];
      pixman_image_t* src = tinted.size() > i && tinted[i] ? tinted[i] : images[size_t(sp.image)];
      const Image& img = *s.images[size_t(sp.image)];
      gd::Affine m = spriteTransform(s, sp);
      gd::Affine inv = m.inverse();
      pixman_transform_t t;
      pixman_transform_init_identity(&t);
      t.matrix[0][0] = pixman_double_to_fixed(inv.a);
      t.matrix[0][1] = pixman_double_to_fixed(inv.c);
      t.matrix[0][2] = pixman_double_to_fixed(inv.tx);
      t.matrix[1][0] = pixman_double_to_fixed(inv.b);
      t.matrix[1][1] = pixman_double_to_fixed(inv.d);
      t.matrix[1][2] = pixman_double_to_fixed(inv.ty);
      pixman_image_set_transform(src, &t);
      pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
      // Opacity as a plain solid mask: every channel scaled by the same alpha.
      pixman_image_t* mask = nullptr;
      if (sp.tint.a < 255) {
        pixman_color_t c{0, 0, 0, uint16_t(sp.tint.a * 257)};
        mask = pixman_image_create_solid_fill(&c);
      }
      gd::Rect box = m.applyRect(gd::Rect(0, 0, float(img.width()), float(img.height())));
      int x0 = std::max(0, int(std::floor(box.minX()))), y0 = std::max(0, int(std::floor(box.minY())));
      int x1 = std::min(s.width, int(std::ceil(box.maxX()))),
          y1 = std::min(s.height, int(std::ceil(box.maxY())));
      pixman_image_composite32(sp.additive ? PIXMAN_OP_ADD : PIXMAN_OP_OVER, src, mask, target, x0, y0, 0, 0,
                               x0, y0, x1 - x0, y1 - y0);
      if (mask) pixman_image_unref(mask);
    }
  }
};

struct SdlPeer {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::vector<SDL_Texture*> textures;  // per scene image
  std::vector<SDL_Texture*> tinted;    // per sprite; null when untinted

  SdlPeer(const Scene& s, Image& fb) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    surface = SDL_CreateRGBSurfaceWithFormatFrom(fb.data(), fb.width(), fb.height(), 32, fb.width() * 4,
                                                 SDL_PIXELFORMAT_ARGB8888);
    renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) return;
    // SDL2 blends straight (not premultiplied) alpha: its textures get the pictures divided
    // back by their alpha, once, before timing.
    auto upload = [this](const Image& img) {
      SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                         img.width(), img.height());
      std::vector<uint32_t> straight(img.data(), img.data() + size_t(img.width()) * img.height());
      for (uint32_t& p : straight) {
        gd::Color4B c = Image::unpack(p);
        gd::Color4B u = tintOf(c);
        p = c.a ? Image::pack(u.r, u.g, u.b, c.a) : 0;
      }
      SDL_UpdateTexture(t, nullptr, straight.data(), img.width() * 4);
      return t;
    };
    for (const Ref<Image>& img : s.images) textures.push_back(upload(*img));
    for (const Ref<Image>& img : s.tinted) tinted.push_back(img ? upload(*img) : nullptr);
  }
  ~SdlPeer() {
    for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
    for (SDL_Texture* t : tinted)
      if (t) SDL_DestroyTexture(t);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }

  void draw(const Scene& s) {
    for (size_t i = 0; i < s.sprites.size(); ++i) {
      const Sprite& sp = s.sprites[i];
      SDL_Texture* t = tinted.size() > i && tinted[i] ? tinted[i] : textures[size_t(sp.image)];
      const Image& img = *s.images[size_t(sp.image)];
      SDL_SetTextureAlphaMod(t, sp.tint.a);
      SDL_SetTextureBlendMode(t, sp.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
      float w = float(img.width() * sp.sx), h = float(img.height() * sp.sy);
      SDL_FRect dst{float(sp.cx) - w / 2, float(sp.cy) - h / 2, w, h};
      SDL_RenderCopyExF(renderer, t, nullptr, &dst, sp.degrees, nullptr, SDL_FLIP_NONE);
    }
    SDL_RenderFlush(renderer);
  }
};

const char* simdName(gd::Renderer::SimdLevel level) {
  switch (level) {
    case gd::Renderer::SimdLevel::Scalar:
      return "scalar";
    case gd::Renderer::SimdLevel::Sse2:
      return "sse2";
    case gd::Renderer::SimdLevel::Avx2:
      return "avx2";
    case gd::Renderer::SimdLevel::Avx512:
      return "avx512";
    case gd::Renderer::SimdLevel::Neon:
      return "neon";
  }
  return "?";
}

// Each kind of sprite drawn on its own over the finished frame, by every contender.
void breakdown(const char* frame, const Scene& scene, gd::Renderer& ours, Image& fb, Image& peerFb,
               Image& sdlFb, int runs) {
  for (int k = 0; k <= int(Kind::Additive); ++k) {
    Scene part = onlyKind(scene, Kind(k));
    if (part.sprites.empty()) continue;
    PixmanPeer pixman(part, peerFb);
    SdlPeer sdl(part, sdlFb);
    std::vector<std::function<void()>> contenders{[&] { drawOurs(ours, part, fb, Draw::ListOnly); },
                                                  [&] { pixman.draw(part); }};
    if (sdl.renderer) contenders.push_back([&] { sdl.draw(part); });
    std::vector<double> ms = timeRuns(runs, contenders);
    std::printf("frame=%s kind=%s sprites=%zu ours_ms=%.3f pixman_ms=%.3f", frame, kKindNames[k],
                part.sprites.size(), ms[0], ms[1]);
    if (sdl.renderer) std::printf(" sdl2_ms=%.3f", ms[2]);
    std::printf("\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 21, threads = int(std::min(8u, std::max(2u, std::thread::hardware_concurrency())));
  std::string dump;
  bool oursOnly = false, noTint = false, withBreakdown = false, shortcuts = true;
  gd::Renderer::SimdLevel simd = gd::Renderer::bestSimdLevel();
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if ((arg == "--runs" || arg == "--threads") && i + 1 < argc) {
      int v = std::atoi(argv[++i]);
      if (v < 1) {
        std::fprintf(stderr, "render_bench: %s needs a positive number\n", arg.c_str());
        return 2;
      }
      (arg == "--runs" ? runs : threads) = v;
    } else if (arg == "--simd" && i + 1 < argc) {
      std::string v = argv[++i];
      if (v == "scalar") {
        simd = gd::Renderer::SimdLevel::Scalar;
      } else if (v == "sse2") {
        simd = gd::Renderer::SimdLevel::Sse2;
      } else if (v == "avx2") {
        simd = gd::Renderer::SimdLevel::Avx2;
      } else if (v == "avx512") {
        simd = gd::Renderer::SimdLevel::Avx512;
      } else if (v == "neon") {
        simd = gd::Renderer::SimdLevel::Neon;
      } else {
        std::fprintf(stderr, "render_bench: --simd takes scalar, sse2, avx2, avx512 or neon\n");
        return 2;
      }
    } else if (arg == "--ours-only") {
      oursOnly = true;
    } else if (arg == "--no-tint") {
      noTint = true;
    } else if (arg == "--breakdown") {
      withBreakdown = true;
    } else if (arg == "--no-shortcuts") {
      shortcuts = false;
    } else if (arg == "--dump" && i + 1 < argc) {
      dump = argv[++i];
    } else {
      std::fprintf(
          stderr,
          "usage: render_bench [--runs N] [--threads N] [--simd scalar|sse2|avx2|avx512|neon] [--dump DIR] "
          "[--ours-only] [--no-tint] [--breakdown] [--no-shortcuts]\n");
      return 2;
    }
  }
  if (!gd::Renderer::simdLevelSupported(simd)) {
    std::fprintf(stderr, "render_bench: this CPU does not run the %s kernels\n", simdName(simd));
    return 2;
  }
  std::printf("simd=%s tint=%s shortcuts=%s runs=%d\n", simdName(simd), noTint ? "no" : "yes",
              shortcuts ? "yes" : "no", runs);
  struct FrameSpec {
    const char* name;
    int w, h;
  } frames[] = {{"a", 640, 960}, {"b", 1080, 1920}};
  for (const FrameSpec& f : frames) {
    Scene scene = makeScene(f.w, f.h);
    if (noTint) removeTints(scene);
    makeTintedCopies(scene);
    Image fb(f.w, f.h), peerFb(f.w, f.h);
    gd::Renderer ours, banded;
    banded.setThreadCount(threads);
    ours.setSimdLevel(simd);
    banded.setSimdLevel(simd);
    ours.setFastPaths(shortcuts);
    banded.setFastPaths(shortcuts);
    Image bandedFb(f.w, f.h), sdlFb(f.w, f.h);
    gd::Renderer whole;
    whole.setSimdLevel(simd);
    whole.setFastPaths(shortcuts);
    Image wholeFb(f.w, f.h);
    std::vector<std::function<void()>> contenders{moving(ours, scene, fb, Draw::Kept),
                                                  moving(whole, scene, wholeFb, Draw::Full)};
    if (!oursOnly) contenders.push_back(moving(banded, scene, bandedFb, Draw::Kept));
    PixmanPeer pixman(scene, peerFb);
    SdlPeer sdl(scene, sdlFb);
    if (!oursOnly) contenders.push_back([&] { pixman.draw(scene); });
    if (!oursOnly && sdl.renderer) contenders.push_back([&] { sdl.draw(scene); });
    std::vector<double> ms = timeRuns(runs, contenders);
    // The frames compared are drawn where the peers draw the sprites.
    drawOurs(ours, scene, fb);
    drawOurs(banded, scene, bandedFb);
    drawOurs(whole, scene, wholeFb, Draw::Full);
    double oursMs = ms[0], wholeMs = ms[1];
    if (!dump.empty()) {
      gd::writePNG(fb, dump + "/frame_" + f.name + "_ours.png");
      if (!oursOnly) {
        gd::writePNG(peerFb, dump + "/frame_" + f.name + "_pixman.png");
        gd::writePNG(sdlFb, dump + "/frame_" + f.name + "_sdl2.png");
      }
    }
    if (oursOnly) {
      std::printf("frame=%s ours_ms=%.3f full_ms=%.3f ns_per_pixel=%.3f\n", f.name, oursMs, wholeMs,
                  wholeMs * 1e6 / scene.drawnPixels);
      if (withBreakdown) breakdown(f.name, scene, ours, fb, peerFb, sdlFb, runs);
      continue;
    }
    Closeness pc = closeness(fb, peerFb);
    std::printf("frame=%s peer=pixman ours_ms=%.3f peer_ms=%.3f ratio=%.2f full_ms=%.3f full_ratio=%.2f "
                "mean_diff=%.2f off8=%.2f%%\n",
                f.name, oursMs, ms[3], ms[3] / oursMs, wholeMs, ms[3] / wholeMs, pc.meanDiff, pc.off8);
    if (sdl.renderer) {
      Closeness sc = closeness(fb, sdlFb);
      std::printf("frame=%s peer=sdl2 ours_ms=%.3f peer_ms=%.3f ratio=%.2f full_ms=%.3f full_ratio=%.2f "
                  "mean_diff=%.2f off8=%.2f%%\n",
                  f.name, oursMs, ms[4], ms[4] / oursMs, wholeMs, ms[4] / wholeMs, sc.meanDiff, sc.off8);
    } else {
      std::printf("frame=%s peer=sdl2 unavailable: %s\n", f.name, SDL_GetError());
    }
    std::printf("frame=%s full_ns_per_pixel=%.3f drawn_pixels=%.0f\n", f.name, wholeMs * 1e6 / scene.drawnPixels,
                scene.drawnPixels);
    bool same = std::equal(fb.data(), fb.data() + size_t(f.w) * f.h, bandedFb.data()) &&
                std::equal(fb.data(), fb.data() + size_t(f.w) * f.h, wholeFb.data());
    std::printf("frame=%s threads=%d ours_ms=%.3f speedup=%.2f same_bytes=%s\n", f.name, threads, ms[2],
                oursMs / ms[2], same ? "yes" : "no");
    if (withBreakdown) breakdown(f.name, scene, ours, fb, peerFb, sdlFb, runs);
  }
  return 0;
}
