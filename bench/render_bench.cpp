// Draws two representative game frames (640 x 960 and 1080 x 1920 pixels) with our renderer,
// with pixman and with SDL2's software renderer (and Skia, with --skia), and prints the median
// frame times:
//   frame=<a|b> peer=<pixman|sdl2|skia> ours_ms=<median> peer_ms=<median> ratio=<peer_ms/ours_ms>
//     full_ms=<median> full_ratio=<peer_ms/full_ms> [cold_ms=<median> cold_ratio=<peer_ms/cold_ms>]
//     mean_diff=<mean difference per channel from ours> off8=<% of pixels off by more than 8>
// plus, per frame, nanoseconds per drawn pixel and our time on several threads.
// Every contender does the same work: a tinted sprite is drawn from a copy of its picture tinted
// once before timing (as a user of the libraries would), and opacity is a plain mask (pixman),
// the alpha modulation (SDL2) or the global alpha (Skia); the closeness figures show at once when
// a peer draws something else.
// Usage: render_bench [--runs N] [--threads N] [--simd scalar|sse2|avx2|avx512|neon] [--dump DIR]
//                     [--ours-only] [--no-tint] [--breakdown] [--no-shortcuts] [--cold]
//                     [--draw-list DIR] [--skia] [--sprites N[,N...] [--moving M[,M...]]]
// (DIR receives the frames as PNG; --ours-only skips the peers, for profiling; --no-tint draws
// every sprite untinted, opacity kept; --breakdown also times each kind of sprite on its own;
// --no-shortcuts draws every quad of ours through the general path, which gives the same bytes.)
// Ours draws each frame as the director does, a clear and then the draw list, with the sprites
// moving by a quarter pixel from frame to frame over a background that stays, so that it redraws
// only around the sprites (ours_ms); full_ms is ours drawing every pixel of every frame, and
// cold_ms (--cold) the same with nothing carried over from the frame before: every picture is
// touched before each frame, so that no hidden tile, pixel cache or content box is reused. The
// peers draw the whole list every time.
// pixman runs at the kernel level asked for where it has one (scalar: its C paths; sse2: its SSE2
// paths, SSSE3 off; wider: all it has), set through PIXMAN_DISABLE, which it reads when it
// loads, so render_bench starts itself again with it set. SDL2 and Skia pick their own.
// --draw-list DIR writes each frame's draw list for the peers (frame_<a|b>.json and its pictures
// as PNG); --skia times bench/skia_peer.mjs on it in the same rounds as the others (node and
// @napi-rs/canvas from bench/node_modules; without them its lines say "unavailable").
// --sprites N [--moving M] (each may be a list, and M "all") draws instead N sprites of 64 x 64
// over a scaled background at 1080 x 1920, M of them moving by a quarter pixel from frame to
// frame, and prints, for every pair of counts,
//   sprites=N moving=M kept_ms=<median> kept_p99=<p99> full_ms=<median> full_p99=<p99>
//     kept_to_full=<kept_ms/full_ms> [cold_ms=<median> cold_p99=<p99>] same_bytes=<yes|no>
// where kept is drawn as the director draws, keeping what did not change, and full every pixel.
#include <SDL.h>
#include <pixman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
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
  bool moves = true;  // moved from frame to frame, when the sprites move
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

// A contender's frame times over the rounds.
struct Times {
  std::vector<double> ms;
  double median() const { return at(0.5); }
  double p99() const { return at(0.99); }
  // The q quantile as the smallest time that at least that share of frames took at most.
  double at(double q) const {
    std::vector<double> v = ms;
    std::sort(v.begin(), v.end());
    if (q == 0.5) return v[v.size() / 2];
    size_t i = size_t(std::ceil(q * double(v.size())));
    return v[std::min(v.size(), std::max<size_t>(i, 1)) - 1];
  }
};

// A contender draws one frame and returns how long it took, in milliseconds.
using Contender = std::function<double()>;

double msSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// A contender timed around the whole call.
Contender timed(std::function<void()> draw) {
  return [draw = std::move(draw)] {
    auto t0 = std::chrono::steady_clock::now();
    draw();
    return msSince(t0);
  };
}

// Each contender's frame times. The contenders take turns in every round so that changes in the
// machine's load touch them all alike; each draws an untimed frame just before its timed one,
// as a game draws frame after frame, so that it is timed with its own pictures in the caches
// rather than the previous contender's.
std::vector<Times> timeRounds(int runs, const std::vector<Contender>& contenders) {
  std::vector<Times> times(contenders.size());
  for (int i = 0; i < runs; ++i)
    for (size_t c = 0; c < contenders.size(); ++c) {
      contenders[c]();
      times[c].ms.push_back(contenders[c]());
    }
  return times;
}

std::vector<double> timeRuns(int runs, const std::vector<std::function<void()>>& draws) {
  std::vector<Contender> contenders;
  for (const auto& d : draws) contenders.push_back(timed(d));
  std::vector<double> medians;
  for (const Times& t : timeRounds(runs, contenders)) medians.push_back(t.median());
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
    if (!first && sp.moves && how != Draw::ListOnly)
      q.texelToTarget = gd::Affine::translation(shift, 0) * q.texelToTarget;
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

// Every picture of the scene and the frame buffer marked as changed, so that the renderer can
// reuse nothing it worked out from them.
void touchAll(const Scene& s, Image& fb) {
  for (const Ref<Image>& img : s.images) img->data();
  fb.data();
}

// Ours drawing every pixel with nothing carried over from the frame before.
Contender cold(gd::Renderer& r, const Scene& s, Image& fb) {
  return [&r, &s, &fb, n = 0]() mutable {
    touchAll(s, fb);
    auto t0 = std::chrono::steady_clock::now();
    drawOurs(r, s, fb, Draw::Full, (n++ & 1) ? 0.25f : 0.0f);
    return msSince(t0);
  };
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

// The frame's draw list for the peers that run outside this process: its pictures (a tinted
// sprite's as its tinted copy) as PNG and, per sprite, the picture, the texel-to-frame transform
// (x' = a x + c y + e, y' = b x + d y + f), the opacity and whether it adds. Returns the list's
// file name, or "" (with a message) when it cannot be written.
std::string writeDrawList(const Scene& s, const std::string& dir, const std::string& frame) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::vector<const Image*> pictures;
  for (const Ref<Image>& img : s.images) pictures.push_back(img.get());
  std::string sprites;
  for (size_t i = 0; i < s.sprites.size(); ++i) {
    const Sprite& sp = s.sprites[i];
    size_t picture = size_t(sp.image);
    if (s.tinted.size() > i && s.tinted[i]) {
      picture = pictures.size();
      pictures.push_back(s.tinted[i].get());
    }
    gd::Affine m = spriteTransform(s, sp);
    char line[320];
    std::snprintf(line, sizeof line,
                  "%s\n  {\"image\": %zu, \"m\": [%.9g, %.9g, %.9g, %.9g, %.9g, %.9g], "
                  "\"alpha\": %.9g, \"additive\": %s}",
                  i ? "," : "", picture, double(m.a), double(m.b), double(m.c), double(m.d), double(m.tx),
                  double(m.ty), sp.tint.a / 255.0, sp.additive ? "true" : "false");
    sprites += line;
  }
  std::string images;
  for (size_t i = 0; i < pictures.size(); ++i) {
    std::string name = "frame_" + frame + "_picture" + std::to_string(i) + ".png";
    if (!gd::writePNG(*pictures[i], dir + "/" + name)) {
      std::fprintf(stderr, "render_bench: cannot write the draw list's pictures in %s\n", dir.c_str());
      return "";
    }
    images += (i ? ", \"" : "\"") + name + "\"";
  }
  std::string file = dir + "/frame_" + frame + ".json";
  std::ofstream out(file);
  out << "{\"width\": " << s.width << ", \"height\": " << s.height << ", \"images\": [" << images
      << "],\n\"sprites\": [" << sprites << "\n]}\n";
  if (!out.flush()) {
    std::fprintf(stderr, "render_bench: cannot write %s\n", file.c_str());
    return "";
  }
  return file;
}

// bench/skia_peer.mjs in a child process drawing a draw list, one command a line.
class SkiaPeer {
 public:
  explicit SkiaPeer(const std::string& list) {
    int down[2], up[2];
    if (pipe(down) != 0 || pipe(up) != 0) {
      why_ = "no pipe to the node process";
      return;
    }
    std::fflush(stdout);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(down[0], 0);
      dup2(up[1], 1);
      for (int fd : {down[0], down[1], up[0], up[1]}) close(fd);
      execlp("node", "node", GUMDROP_SKIA_PEER, list.c_str(), "--serve", static_cast<char*>(nullptr));
      const char msg[] = "unavailable: node is not installed\n";
      ssize_t ignored = write(1, msg, sizeof msg - 1);
      (void)ignored;
      _exit(0);
    }
    close(down[0]);
    close(up[1]);
    to_ = fdopen(down[1], "w");
    from_ = fdopen(up[0], "r");
    std::string first = readLine();
    if (first == "ready") {
      ok_ = true;
    } else {
      const std::string prefix = "unavailable: ";
      why_ = first.rfind(prefix, 0) == 0 ? first.substr(prefix.size())
             : first.empty()             ? "the node process did not start"
                                         : first;
    }
  }
  ~SkiaPeer() {
    if (to_) {
      std::fputs("quit\n", to_);
      std::fclose(to_);
    }
    if (from_) std::fclose(from_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }
  SkiaPeer(const SkiaPeer&) = delete;
  SkiaPeer& operator=(const SkiaPeer&) = delete;

  bool ok() const { return ok_; }
  const std::string& why() const { return why_; }

  // An untimed frame and a timed one; the timed one's milliseconds as Skia's process saw them.
  double draw() {
    if (!send("draw")) return std::nan("");
    std::string ms = readLine();
    return ms.empty() ? std::nan("") : std::atof(ms.c_str());
  }

  // The last frame drawn, premultiplied again from the straight bytes it is read back as.
  bool pixels(const std::string& file, Image& into) {
    if (!send("pixels " + file) || readLine() != "ok") return false;
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> rgba(size_t(into.width()) * size_t(into.height()) * 4);
    if (!in.read(reinterpret_cast<char*>(rgba.data()), std::streamsize(rgba.size()))) return false;
    uint32_t* p = into.data();
    for (size_t i = 0; i < rgba.size() / 4; ++i) {
      const uint8_t* c = &rgba[i * 4];
      auto pre = [a = c[3]](uint8_t v) { return uint8_t((v * a + 127) / 255); };
      p[i] = Image::pack(pre(c[0]), pre(c[1]), pre(c[2]), c[3]);
    }
    return true;
  }

 private:
  bool send(const std::string& line) {
    return ok_ && std::fprintf(to_, "%s\n", line.c_str()) > 0 && std::fflush(to_) == 0;
  }
  std::string readLine() {
    std::string line;
    for (int c; from_ && (c = std::fgetc(from_)) != EOF && c != '\n';) line += char(c);
    return line;
  }

  pid_t pid_ = -1;
  FILE* to_ = nullptr;
  FILE* from_ = nullptr;
  bool ok_ = false;
  std::string why_;
};

// N sprites of 64 x 64 pixels over a background scaled to the frame, M of them (spread through
// the list) moving.
Scene makeSpriteScene(int width, int height, int count, int movingCount) {
  Scene s;
  s.width = width;
  s.height = height;
  Random rnd{uint32_t(count)};
  s.images.push_back(background(480, 720));
  for (int i = 0; i < 4; ++i)
    s.images.push_back(
        softShape(64, 64, i % 2 == 0, rnd.range(0.3, 1), rnd.range(0.3, 1), rnd.range(0.3, 1)));
  const Image& bg = *s.images[0];
  Sprite back{0, width / 2.0, height / 2.0, double(width) / bg.width(), double(height) / bg.height(), 0};
  back.moves = false;
  s.sprites.push_back(back);
  for (int i = 0; i < count; ++i) {
    Sprite sp{1 + i % 4, rnd.range(32, width - 32), rnd.range(32, height - 32), 1, 1, 0};
    // Every (count / movingCount)-th sprite moves, the first of them first in the list.
    sp.moves = movingCount > 0 && int64_t(i) * movingCount % count < movingCount;
    s.sprites.push_back(sp);
  }
  for (const Sprite& sp : s.sprites) {
    const Image& img = *s.images[size_t(sp.image)];
    s.drawnPixels += img.width() * sp.sx * img.height() * sp.sy;
  }
  return s;
}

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

// The --sprites run: kept against drawn whole, and cold.
int spriteRun(int count, int movingCount, int runs, bool withCold, gd::Renderer::SimdLevel simd,
              bool shortcuts) {
  Scene scene = makeSpriteScene(1080, 1920, count, movingCount);
  gd::Renderer kept, whole, fresh;
  for (gd::Renderer* r : {&kept, &whole, &fresh}) {
    r->setSimdLevel(simd);
    r->setFastPaths(shortcuts);
  }
  Image keptFb(scene.width, scene.height), wholeFb(scene.width, scene.height),
      coldFb(scene.width, scene.height);
  std::vector<Contender> contenders{timed(moving(kept, scene, keptFb, Draw::Kept)),
                                    timed(moving(whole, scene, wholeFb, Draw::Full))};
  if (withCold) contenders.push_back(cold(fresh, scene, coldFb));
  std::vector<Times> t = timeRounds(runs, contenders);
  drawOurs(kept, scene, keptFb);
  drawOurs(whole, scene, wholeFb, Draw::Full);
  size_t n = size_t(scene.width) * size_t(scene.height);
  bool same = std::equal(keptFb.data(), keptFb.data() + n, wholeFb.data());
  std::printf("sprites=%d moving=%d kept_ms=%.3f kept_p99=%.3f full_ms=%.3f full_p99=%.3f kept_to_full=%.2f",
              count, movingCount, t[0].median(), t[0].p99(), t[1].median(), t[1].p99(),
              t[0].median() / t[1].median());
  if (withCold) {
    drawOurs(fresh, scene, coldFb, Draw::Full);
    same = same && std::equal(keptFb.data(), keptFb.data() + n, coldFb.data());
    std::printf(" cold_ms=%.3f cold_p99=%.3f", t[2].median(), t[2].p99());
  }
  std::printf(" same_bytes=%s\n", same ? "yes" : "no");
  return same ? 0 : 1;
}

// pixman's kernels at the level asked for: the implementations it must leave out.
const char* pixmanDisabled(gd::Renderer::SimdLevel level) {
  switch (level) {
    case gd::Renderer::SimdLevel::Scalar:
      return "mmx sse2 ssse3 arm-simd arm-neon";
    case gd::Renderer::SimdLevel::Sse2:
      return "ssse3";
    default:
      return "";
  }
}

const char* pixmanLevel(gd::Renderer::SimdLevel level) {
  switch (level) {
    case gd::Renderer::SimdLevel::Scalar:
      return "c";
    case gd::Renderer::SimdLevel::Sse2:
      return "sse2";
    default:
      return "widest";
  }
}

void printPeer(const char* frame, const char* peer, double oursMs, double peerMs, double wholeMs,
               const double* coldMs, Closeness c) {
  std::printf("frame=%s peer=%s ours_ms=%.3f peer_ms=%.3f ratio=%.2f full_ms=%.3f full_ratio=%.2f", frame,
              peer, oursMs, peerMs, peerMs / oursMs, wholeMs, peerMs / wholeMs);
  if (coldMs) std::printf(" cold_ms=%.3f cold_ratio=%.2f", *coldMs, peerMs / *coldMs);
  std::printf(" mean_diff=%.2f off8=%.2f%%\n", c.meanDiff, c.off8);
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 21, threads = int(std::min(8u, std::max(2u, std::thread::hardware_concurrency())));
  // --sprites and --moving: counts, each a list; a moving count of -1 ("all") is every sprite.
  std::vector<int> sprites, movingSprites;
  bool runsGiven = false;
  std::string dump, drawList;
  bool oursOnly = false, noTint = false, withBreakdown = false, shortcuts = true, withCold = false,
       withSkia = false;
  gd::Renderer::SimdLevel simd = gd::Renderer::bestSimdLevel();
  const char* usage =
      "usage: render_bench [--runs N] [--threads N] [--simd scalar|sse2|avx2|avx512|neon] [--dump DIR] "
      "[--ours-only] [--no-tint] [--breakdown] [--no-shortcuts] [--cold] [--draw-list DIR] [--skia] "
      "[--sprites N[,N...] [--moving M[,M...]]]\n";
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if ((arg == "--sprites" || arg == "--moving") && i + 1 < argc) {
      std::vector<int>& counts = arg == "--sprites" ? sprites : movingSprites;
      std::string list = argv[++i];
      for (size_t at = 0; at <= list.size();) {
        size_t comma = std::min(list.find(',', at), list.size());
        std::string item = list.substr(at, comma - at);
        char* end = nullptr;
        long v = item == "all" && arg == "--moving" ? -1 : std::strtol(item.c_str(), &end, 10);
        if ((v != -1 && (item.empty() || *end || v < (arg == "--moving" ? 0 : 1))) || v > 100000) {
          std::fprintf(stderr, "render_bench: %s takes a list of counts (%s), not %s\n", arg.c_str(),
                       arg == "--moving" ? "0 to 100000, or all" : "1 to 100000", list.c_str());
          return 2;
        }
        counts.push_back(int(v));
        at = comma + 1;
      }
    } else if ((arg == "--runs" || arg == "--threads") && i + 1 < argc) {
      char* end = nullptr;
      long v = std::strtol(argv[++i], &end, 10);
      if (*end || v < 1 || v > 1000000) {
        std::fprintf(stderr, "render_bench: %s needs a positive number\n", arg.c_str());
        return 2;
      }
      (arg == "--runs" ? runs : threads) = int(v);
      runsGiven = runsGiven || arg == "--runs";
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
    } else if (arg == "--cold") {
      withCold = true;
    } else if (arg == "--skia") {
      withSkia = withCold = true;
    } else if (arg == "--dump" && i + 1 < argc) {
      dump = argv[++i];
    } else if (arg == "--draw-list" && i + 1 < argc) {
      drawList = argv[++i];
    } else {
      std::fprintf(stderr, "%s", usage);
      return 2;
    }
  }
  if (sprites.empty() && !movingSprites.empty()) {
    std::fprintf(stderr, "render_bench: --moving goes with --sprites\n");
    return 2;
  }
  if (movingSprites.empty()) movingSprites.push_back(0);
  for (int n : sprites)
    for (int m : movingSprites)
      if (m > n) {
        std::fprintf(stderr, "render_bench: --moving %d is more than the %d sprites\n", m, n);
        return 2;
      }
  if (!gd::Renderer::simdLevelSupported(simd)) {
    std::fprintf(stderr, "render_bench: this CPU does not run the %s kernels\n", simdName(simd));
    return 2;
  }
  if (!sprites.empty()) {
    int spriteRuns = runsGiven ? runs : 101;
    std::printf("simd=%s shortcuts=%s runs=%d\n", simdName(simd), shortcuts ? "yes" : "no", spriteRuns);
    int status = 0;
    for (int n : sprites)
      for (int m : movingSprites)
        status = std::max(status, spriteRun(n, m < 0 ? n : m, spriteRuns, withCold, simd, shortcuts));
    return status;
  }
  // pixman reads PIXMAN_DISABLE once, as it loads: this process starts again with it set.
  const char* restarted = "GUMDROP_RENDER_BENCH_PIXMAN";
  bool pixmanSet = std::getenv(restarted) != nullptr;
  if (!pixmanSet && !oursOnly) {
    setenv(restarted, "1", 1);
    if (*pixmanDisabled(simd))
      setenv("PIXMAN_DISABLE", pixmanDisabled(simd), 1);
    else
      unsetenv("PIXMAN_DISABLE");
    std::fflush(stdout);
    execv("/proc/self/exe", argv);
    std::fprintf(stderr,
                 "render_bench: could not start again with pixman's level set; pixman runs at its widest\n");
  }
  const char* pixmanAt = pixmanSet ? pixmanLevel(simd) : "widest";
  std::printf("simd=%s pixman=%s tint=%s shortcuts=%s runs=%d\n", simdName(simd), pixmanAt,
              noTint ? "no" : "yes", shortcuts ? "yes" : "no", runs);
  std::signal(SIGPIPE, SIG_IGN);
  std::string listDir = drawList;
  std::filesystem::path tempDir;
  if (withSkia && listDir.empty()) {
    std::error_code ec;
    tempDir = std::filesystem::temp_directory_path(ec) / ("render_bench." + std::to_string(getpid()));
    listDir = tempDir.string();
  }
  struct FrameSpec {
    const char* name;
    int w, h;
  } frames[] = {{"a", 640, 960}, {"b", 1080, 1920}};
  for (const FrameSpec& f : frames) {
    Scene scene = makeScene(f.w, f.h);
    if (noTint) removeTints(scene);
    makeTintedCopies(scene);
    std::string listFile = listDir.empty() ? "" : writeDrawList(scene, listDir, f.name);
    Image fb(f.w, f.h), peerFb(f.w, f.h);
    gd::Renderer ours, banded, whole, fresh;
    banded.setThreadCount(threads);
    for (gd::Renderer* r : {&ours, &banded, &whole, &fresh}) {
      r->setSimdLevel(simd);
      r->setFastPaths(shortcuts);
    }
    Image bandedFb(f.w, f.h), sdlFb(f.w, f.h), wholeFb(f.w, f.h), coldFb(f.w, f.h), skiaFb(f.w, f.h);
    // The contenders, each by the index of its figures.
    std::vector<Contender> contenders;
    auto add = [&contenders](Contender c) {
      contenders.push_back(std::move(c));
      return int(contenders.size() - 1);
    };
    int keptAt = add(timed(moving(ours, scene, fb, Draw::Kept)));
    int wholeAt = add(timed(moving(whole, scene, wholeFb, Draw::Full)));
    int coldAt = withCold ? add(cold(fresh, scene, coldFb)) : -1;
    int bandedAt = oursOnly ? -1 : add(timed(moving(banded, scene, bandedFb, Draw::Kept)));
    PixmanPeer pixman(scene, peerFb);
    SdlPeer sdl(scene, sdlFb);
    int pixmanAtIndex = oursOnly ? -1 : add(timed([&] { pixman.draw(scene); }));
    int sdlAt = !oursOnly && sdl.renderer ? add(timed([&] { sdl.draw(scene); })) : -1;
    std::unique_ptr<SkiaPeer> skia;
    if (withSkia && !oursOnly && !listFile.empty()) skia = std::make_unique<SkiaPeer>(listFile);
    int skiaAt = skia && skia->ok() ? add([&skia] { return skia->draw(); }) : -1;
    std::vector<Times> t = timeRounds(runs, contenders);
    auto ms = [&t](int at) { return t[size_t(at)].median(); };
    // The frames compared are drawn where the peers draw the sprites.
    drawOurs(ours, scene, fb);
    drawOurs(banded, scene, bandedFb);
    drawOurs(whole, scene, wholeFb, Draw::Full);
    if (withCold) drawOurs(fresh, scene, coldFb, Draw::Full);
    double oursMs = ms(keptAt), wholeMs = ms(wholeAt), coldMs = withCold ? ms(coldAt) : 0;
    const double* coldShown = withCold ? &coldMs : nullptr;
    if (!dump.empty()) {
      gd::writePNG(fb, dump + "/frame_" + f.name + "_ours.png");
      if (!oursOnly) {
        gd::writePNG(peerFb, dump + "/frame_" + f.name + "_pixman.png");
        gd::writePNG(sdlFb, dump + "/frame_" + f.name + "_sdl2.png");
      }
    }
    size_t pixels = size_t(f.w) * size_t(f.h);
    bool same = std::equal(fb.data(), fb.data() + pixels, wholeFb.data()) &&
                (!withCold || std::equal(fb.data(), fb.data() + pixels, coldFb.data()));
    if (oursOnly) {
      std::printf("frame=%s ours_ms=%.3f full_ms=%.3f", f.name, oursMs, wholeMs);
      if (withCold) std::printf(" cold_ms=%.3f cold_p99=%.3f", coldMs, t[size_t(coldAt)].p99());
      std::printf(" ns_per_pixel=%.3f same_bytes=%s\n", wholeMs * 1e6 / scene.drawnPixels,
                  same ? "yes" : "no");
      if (withBreakdown) breakdown(f.name, scene, ours, fb, peerFb, sdlFb, runs);
      continue;
    }
    printPeer(f.name, "pixman", oursMs, ms(pixmanAtIndex), wholeMs, coldShown, closeness(fb, peerFb));
    if (sdlAt >= 0)
      printPeer(f.name, "sdl2", oursMs, ms(sdlAt), wholeMs, coldShown, closeness(fb, sdlFb));
    else
      std::printf("frame=%s peer=sdl2 unavailable: %s\n", f.name, SDL_GetError());
    if (withSkia) {
      std::string pixelsFile = listDir + "/frame_" + f.name + "_skia.rgba";
      if (skiaAt >= 0 && !std::isnan(ms(skiaAt)) && skia->pixels(pixelsFile, skiaFb))
        printPeer(f.name, "skia", oursMs, ms(skiaAt), wholeMs, coldShown, closeness(fb, skiaFb));
      else
        std::printf("frame=%s peer=skia unavailable: %s\n", f.name,
                    skia ? (skia->ok() ? "the node process stopped answering" : skia->why().c_str())
                         : "the draw list could not be written");
    }
    if (withCold)
      std::printf("frame=%s cold_ms=%.3f cold_p99=%.3f pixman_ms=%.3f pixman_p99=%.3f\n", f.name, coldMs,
                  t[size_t(coldAt)].p99(), ms(pixmanAtIndex), t[size_t(pixmanAtIndex)].p99());
    std::printf("frame=%s full_ns_per_pixel=%.3f drawn_pixels=%.0f\n", f.name,
                wholeMs * 1e6 / scene.drawnPixels, scene.drawnPixels);
    same = same && std::equal(fb.data(), fb.data() + pixels, bandedFb.data());
    std::printf("frame=%s threads=%d ours_ms=%.3f speedup=%.2f same_bytes=%s\n", f.name, threads,
                ms(bandedAt), oursMs / ms(bandedAt), same ? "yes" : "no");
    if (withBreakdown) breakdown(f.name, scene, ours, fb, peerFb, sdlFb, runs);
  }
  if (!tempDir.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(tempDir, ec);
  }
  return 0;
}
