#include "Presenter.h"

#include <SDL.h>

#include <algorithm>

namespace gumdrop::desktop {

std::unique_ptr<Presenter> Presenter::create(int width, int height, bool fullscreen, std::string* error) {
  std::unique_ptr<Presenter> p(new Presenter);
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  p->window_ =
      SDL_CreateWindow("Gumdrop", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!p->window_) {
    *error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  p->renderer_ = SDL_CreateRenderer(p->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!p->renderer_) p->renderer_ = SDL_CreateRenderer(p->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!p->renderer_) {
    *error = std::string("cannot draw into the window: ") + SDL_GetError();
    return nullptr;
  }
  // The scale is judged on the size asked for: a full-screen window has the display's size.
  int winW = 0, winH = 0, outW = 0, outH = 0;
  SDL_GetWindowSize(p->window_, &winW, &winH);
  SDL_GetRendererOutputSize(p->renderer_, &outW, &outH);
  p->csf_ = (winW > 0 && outW >= 2 * winW && outH >= 2 * winH) ? 2 : 1;
  p->frameW_ = width * p->csf_;
  p->frameH_ = height * p->csf_;
  p->texture_ = SDL_CreateTexture(p->renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                  p->frameW_, p->frameH_);
  if (!p->texture_) {
    *error = std::string("cannot make the frame texture: ") + SDL_GetError();
    return nullptr;
  }
  // The frame is opaque and already premultiplied: copy it, never blend it.
  SDL_SetTextureBlendMode(p->texture_, SDL_BLENDMODE_NONE);
  p->updateLayout();
  SDL_SetRenderDrawColor(p->renderer_, 0, 0, 0, 255);
  SDL_RenderClear(p->renderer_);
  SDL_RenderPresent(p->renderer_);
  return p;
}

Presenter::~Presenter() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
}

void Presenter::updateLayout() {
  SDL_GetWindowSize(window_, &winW_, &winH_);
  SDL_GetRendererOutputSize(renderer_, &outW_, &outH_);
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
  bool exact = dstW_ == frameW_ && dstH_ == frameH_;
  SDL_SetTextureScaleMode(texture_, exact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
}

void Presenter::present(const gd::Image& frame) {
  if (frame.width() != frameW_ || frame.height() != frameH_) return;
  SDL_UpdateTexture(texture_, nullptr, frame.data(), frameW_ * 4);
  draw();
}

void Presenter::presentAgain() { draw(); }

void Presenter::draw() {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_Rect dst{dstX_, dstY_, dstW_, dstH_};
  SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
  SDL_RenderPresent(renderer_);
}

gd::Vec2 Presenter::windowToView(float x, float y) const {
  float px = x * outW_ / winW_, py = y * outH_ / winH_;
  float fx = (px - dstX_) * frameW_ / dstW_, fy = (py - dstY_) * frameH_ / dstH_;
  return {fx / csf_, fy / csf_};
}

}  // namespace gumdrop::desktop
