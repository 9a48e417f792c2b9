// The desktop window and its picture: an SDL window titled "Gumdrop" whose renderer shows the
// game's frame buffer through one streaming texture, letterboxed (never stretched) when the
// window's shape differs from the frame's. It also maps window coordinates back to the game's
// view points, so input lands where the picture shows it.
#pragma once

#include <memory>
#include <string>

#include "gd/base/Geometry.h"
#include "gd/render/Image.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace gumdrop::desktop {

class Presenter {
 public:
  // The window is width x height points; SDL video must be initialised. Returns nullptr and
  // sets *error when the window, renderer or texture cannot be made.
  static std::unique_ptr<Presenter> create(int width, int height, bool fullscreen, std::string* error);
  ~Presenter();

  // 2 when the drawable has twice the window's pixels (a high-density screen), else 1.
  int contentScale() const { return csf_; }
  int frameWidth() const { return frameW_; }
  int frameHeight() const { return frameH_; }
  SDL_Window* window() const { return window_; }

  // Uploads a frame of frameWidth() x frameHeight() pixels and shows it; a frame of another
  // size is ignored.
  void present(const gd::Image& frame);
  // Shows the last uploaded frame again.
  void presentAgain();
  // Recomputes the letterbox after the window changed size.
  void updateLayout();
  // A point in window coordinates (as SDL reports the mouse) in the game's view points.
  gd::Vec2 windowToView(float x, float y) const;

 private:
  Presenter() = default;
  void draw();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int csf_ = 1;
  int frameW_ = 0, frameH_ = 0;
  int winW_ = 1, winH_ = 1, outW_ = 1, outH_ = 1;
  int dstX_ = 0, dstY_ = 0, dstW_ = 1, dstH_ = 1;
};

}  // namespace gumdrop::desktop
