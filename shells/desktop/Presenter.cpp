/*
 * Opens the window and puts game frames on it, through the window surface or through a renderer's
 * texture. updateLayout() relates three sizes, the window in points, the output in pixels and the
 * frame in pixels, and stores a centred target rectangle that both drawing and windowToView() use,
 * so it must run again whenever the output size changes. A redraw in surface mode reads the
 * caller's last frame through last_, while texture mode already holds a copy of the pixels in its
 * texture.
 */
#include "Presenter.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace gumdrop::desktop {
namespace {

Presenter::Mode preferredMode() {
  const char* forced = std::getenv("GUMDROP_PRESENT");
  if (forced && std::strcmp(forced, "surface") == 0) return Presenter::Mode::Surface;
  if (forced && std::strcmp(forced, "texture") == 0) return Presenter::Mode::Texture;
  const char* driver = SDL_GetCurrentVideoDriver();
  // With no video driver current the name is null and the texture way is chosen.
  return driver && std::strcmp(driver, "x11") == 0 ? Presenter::Mode::Surface : Presenter::Mode::Texture;
}

// Formats whose pixels have our frame's byte layout (the alpha byte is ignored on screen).
bool sameLayout(Uint32 format) {
  // SDL's RGB888 also takes 32 bits a pixel, with the top byte unused, so rows can be copied
  // without converting.
  return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
}

// Copies rows of pixels; a large frame is split into bands copied in parallel, since one core
// cannot fill the memory bandwidth a full-HD frame needs every 16 ms.
void copyRows(uint8_t* out, int outPitch, const uint32_t* in, int width, int height) {
  size_t rowBytes = static_cast<size_t>(width) * 4;
  auto band = [=](int y0, int y1) {
    // With no padding between rows the whole band is one block; otherwise rows are copied singly
    // and the padding is stepped over.
    if (outPitch == static_cast<int>(rowBytes)) {
      std::memcpy(out + static_cast<size_t>(y0) * outPitch, in + static_cast<size_t>(y0) * width,
                  rowBytes * (y1 - y0));
      return;
    }
    for (int y = y0; y < y1; ++y)
      std::memcpy(out + static_cast<size_t>(y) * outPitch, in + static_cast<size_t>(y) * width, rowBytes);
  };
  constexpr size_t kBandBytes = 1 << 20;
  // One band per full MiB, at most four. A 640 x 960 frame has 2457600 bytes and gets two; 1920 x
  // 1080 has 8294400, enough for seven, and is held to four.
  int bands = static_cast<int>(std::min<size_t>(4, rowBytes * height / kBandBytes));
  if (bands <= 1) {
    band(0, height);
    return;
  }
  std::vector<std::thread> helpers;
  // Neighbouring bands share the same rounded boundary, so no row is missed or copied twice: 1081
  // rows in four bands split at 270, 540 and 810.
  for (int i = 1; i < bands; ++i) helpers.emplace_back(band, height * i / bands, height * (i + 1) / bands);
  band(0, height / bands);
  // The pixels must be complete before the caller unlocks and shows the surface.
  for (auto& t : helpers) t.join();
}

}  // namespace

std::unique_ptr<Presenter> Presenter::create(int width, int height, bool fullscreen, std::string* error) {
  // Owned from the start, so an early return below destroys whatever was already made.
  std::unique_ptr<Presenter> p(new Presenter);
  p->mode_ = preferredMode();
  if (p->mode_ == Mode::Surface) {
    // Keeps SDL from putting a renderer behind the window surface: the surface is the X image.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The X image is put without waiting for the vertical blank; a compositing window manager
    // shows it without tearing, but only if it does not unredirect the window in full screen.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  }
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
  // A full-screen window starts out covering the display: SDL takes it to be that size at once,
  // and without a window manager to enlarge it, a smaller window would show only part of it.
  SDL_Rect place{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height};
  if (fullscreen) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Rect display{};
    // If the display's bounds cannot be read, the requested size stays.
    if (SDL_GetDisplayBounds(0, &display) == 0 && display.w > 0 && display.h > 0) place = display;
  }
  p->window_ = SDL_CreateWindow("Gumdrop", place.x, place.y, place.w, place.h, flags);
  if (!p->window_) {
    *error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  // A surface that is missing or has another pixel layout cannot take raw copies, so the texture
  // way is used instead.
  if (p->mode_ == Mode::Surface && !p->makeSurface()) p->mode_ = Mode::Texture;
  int winW = 0, winH = 0, outW = 0, outH = 0;
  SDL_GetWindowSize(p->window_, &winW, &winH);
  if (p->mode_ == Mode::Texture) {
    p->renderer_ = SDL_CreateRenderer(p->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Without an accelerated renderer, SDL's software one is tried before giving up.
    if (!p->renderer_) p->renderer_ = SDL_CreateRenderer(p->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!p->renderer_) {
      *error = std::string("cannot draw into the window: ") + SDL_GetError();
      return nullptr;
    }
    SDL_GetRendererOutputSize(p->renderer_, &outW, &outH);
  } else {
    SDL_Surface* s = SDL_GetWindowSurface(p->window_);
    outW = s->w;
    outH = s->h;
  }
  // The scale is 1 or 2, nothing between: a 640 x 960 window with 1280 x 1920 output gives 2, with
  // 960 x 1440 it gives 1.
  p->csf_ = (winW > 0 && outW >= 2 * winW && outH >= 2 * winH) ? 2 : 1;
  // The frame follows the requested size, not the window's actual one; a full-screen window
  // letterboxes it. makeTexture() and updateLayout() need these values set.
  p->frameW_ = width * p->csf_;
  p->frameH_ = height * p->csf_;
  if (p->mode_ == Mode::Texture && !p->makeTexture(error)) return nullptr;
  p->updateLayout();
  // Shows black until the first frame arrives.
  if (p->mode_ == Mode::Surface) {
    SDL_Surface* s = SDL_GetWindowSurface(p->window_);
    SDL_FillRect(s, nullptr, 0);
    SDL_UpdateWindowSurface(p->window_);
  } else {
    SDL_SetRenderDrawColor(p->renderer_, 0, 0, 0, 255);
    SDL_RenderClear(p->renderer_);
    SDL_RenderPresent(p->renderer_);
  }
  return p;
}

bool Presenter::makeSurface() {
  SDL_Surface* s = SDL_GetWindowSurface(window_);
  return s && sameLayout(s->format->format);
}

bool Presenter::makeTexture(std::string* error) {
  texture_ =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, frameW_, frameH_);
  if (!texture_) {
    *error = std::string("cannot make the frame texture: ") + SDL_GetError();
    return false;
  }
  // The frame is opaque and already premultiplied: copy it, never blend it.
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
  return true;
}

Presenter::~Presenter() {
  // The order matters: the texture belongs to the renderer, and the renderer draws into the
  // window.
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
}

void Presenter::updateLayout() {
  SDL_GetWindowSize(window_, &winW_, &winH_);
  if (mode_ == Mode::Texture) {
    SDL_GetRendererOutputSize(renderer_, &outW_, &outH_);
  } else if (SDL_Surface* s = SDL_GetWindowSurface(window_)) {
    outW_ = s->w;
    outH_ = s->h;
  }
  // Sizes of at least 1 keep the divisions in windowToView() valid.
  winW_ = std::max(winW_, 1);
  winH_ = std::max(winH_, 1);
  outW_ = std::max(outW_, 1);
  outH_ = std::max(outH_, 1);
  // The largest rectangle of the frame's shape that fits, centred.
  if (static_cast<long long>(outW_) * frameH_ <= static_cast<long long>(outH_) * frameW_) {
    dstW_ = outW_;
    dstH_ = static_cast<int>(static_cast<long long>(outW_) * frameH_ / frameW_);
  } else {
    dstH_ = outH_;
    dstW_ = static_cast<int>(static_cast<long long>(outH_) * frameW_ / frameH_);
  }
  dstW_ = std::max(dstW_, 1);
  dstH_ = std::max(dstH_, 1);
  dstX_ = (outW_ - dstW_) / 2;
  dstY_ = (outH_ - dstH_) / 2;
  if (texture_) {
    // At exact size pixels map one to one and need no filtering.
    bool exact = dstW_ == frameW_ && dstH_ == frameH_;
    SDL_SetTextureScaleMode(texture_, exact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  }
}

void Presenter::present(const gd::Image& frame) {
  if (frame.width() != frameW_ || frame.height() != frameH_) return;
  if (mode_ == Mode::Surface) {
    // Keeps the address, not the pixels, for later redraws.
    last_ = &frame;
    drawSurface();
    return;
  }
  SDL_UpdateTexture(texture_, nullptr, frame.data(), frameW_ * 4);
  draw();
}

void Presenter::presentAgain() {
  if (mode_ == Mode::Surface) {
    drawSurface();
  } else {
    draw();
  }
}

void Presenter::draw() {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  // Clearing first paints the bars and replaces the back buffer, whose contents are undefined
  // after a present.
  SDL_RenderClear(renderer_);
  SDL_Rect dst{dstX_, dstY_, dstW_, dstH_};
  SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
  SDL_RenderPresent(renderer_);
}

void Presenter::drawSurface() {
  // Fetched anew for each draw, since SDL invalidates the window surface when the window is
  // resized.
  SDL_Surface* s = SDL_GetWindowSurface(window_);
  if (!s || !sameLayout(s->format->format)) return;
  // The surface may have its new size before the resize event was handled; drawing with the old
  // rectangle could run past its edge.
  if (s->w != outW_ || s->h != outH_) updateLayout();
  if (!last_) {
    SDL_FillRect(s, nullptr, 0);
    SDL_UpdateWindowSurface(window_);
    return;
  }
  // Black bars around the picture.
  SDL_Rect bars[4] = {{0, 0, outW_, dstY_},
                      {0, dstY_ + dstH_, outW_, outH_ - dstY_ - dstH_},
                      {0, dstY_, dstX_, dstH_},
                      {dstX_ + dstW_, dstY_, outW_ - dstX_ - dstW_, dstH_}};
  // Just the bars are filled, as the picture covers the rest. A frame limited by height has top
  // and bottom bars of no height, which are skipped.
  for (const auto& r : bars)
    if (r.w > 0 && r.h > 0) SDL_FillRect(s, &r, 0);
  // The lock is for writing pixels directly, so it is released before SDL stretches into the
  // surface.
  if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
  if (dstW_ == frameW_ && dstH_ == frameH_) {
    auto* out = static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(dstY_) * s->pitch + dstX_ * 4;
    copyRows(out, s->pitch, last_->data(), frameW_, frameH_);
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  } else {
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    // The same bytes seen in the window's format, so SDL scales without converting.
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(last_->data()), frameW_,
                                                          frameH_, 32, frameW_ * 4, s->format->format);
    if (src) {
      SDL_Rect dst{dstX_, dstY_, dstW_, dstH_};
      SDL_SoftStretchLinear(src, nullptr, s, &dst);
      // Frees the wrapper alone; the pixels still belong to the frame.
      SDL_FreeSurface(src);
    }
  }
  SDL_UpdateWindowSurface(window_);
}

gd::Vec2 Presenter::windowToView(float x, float y) const {
  // Goes from window points to output pixels, then to frame pixels, then to view points. With a
  // 960 x 540 window, 1920 x 1080 output and a 1280 x 1920 frame at scale 2, the point (480, 270)
  // becomes (960, 540), then (640, 960), then (320, 480). Points on the bars are not clamped and
  // land outside the view.
  float px = x * outW_ / winW_, py = y * outH_ / winH_;
  float fx = (px - dstX_) * frameW_ / dstW_, fy = (py - dstY_) * frameH_ / dstH_;
  return {fx / csf_, fy / csf_};
}

bool Presenter::readBack(std::vector<uint32_t>* pixels, int* width, int* height) {
  if (mode_ == Mode::Surface) {
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    if (!s) return false;
    *width = s->w;
    *height = s->h;
    pixels->resize(static_cast<size_t>(s->w) * s->h);
    // Rows are written without padding, and a conversion SDL refuses yields false.
    return SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_ARGB8888,
                             pixels->data(), s->w * 4) == 0;
  }
  SDL_GetRendererOutputSize(renderer_, width, height);
  pixels->resize(static_cast<size_t>(*width) * *height);
  return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels->data(), *width * 4) == 0;
}

void Presenter::setIcon(const gd::Image& icon) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, icon.width(), icon.height(), 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return;
  // SDL takes straight alpha.
  for (int y = 0; y < icon.height(); ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < icon.width(); ++x) {
      uint32_t p = icon.at(x, y);
      uint32_t a = p >> 24;
      auto channel = [&](int shift) {
        uint32_t c = (p >> shift) & 0xff;
        // Undoes the premultiplication with rounding: colour 64 at alpha 128 becomes 128. Zero
        // alpha would divide by zero, so it gives 0, and a colour above its alpha is held to 255.
        return a == 0 ? 0u : std::min(255u, (c * 255 + a / 2) / a);
      };
      row[x] = a << 24 | channel(16) << 16 | channel(8) << 8 | channel(0);
    }
  }
  SDL_SetWindowIcon(window_, surface);
  // SDL keeps its own copy of the icon, so the surface can go.
  SDL_FreeSurface(surface);
}

}  // namespace gumdrop::desktop
