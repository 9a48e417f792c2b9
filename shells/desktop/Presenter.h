// The desktop window and its picture: an SDL window titled "Gumdrop" showing the game's frame
// buffer, letterboxed (never stretched) when the window's shape differs from the frame's. It
// also maps window coordinates back to the game's view points, so input lands where the
// picture shows it.
//
// Two ways to show a frame. On X11 the frame is copied straight into the window's shared-memory
// image (Mode::Surface): no graphics driver is loaded, which keeps start-up and each present
// short, and the frame loop paces itself. Elsewhere, or when that is not possible, a renderer
// streams it through a texture presented with vsync (Mode::Texture). GUMDROP_PRESENT=surface or
// texture chooses one explicitly.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gd/base/Geometry.h"
#include "gd/render/Image.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace gumdrop::desktop {

class Presenter {
 public:
  enum class Mode { Surface, Texture };

  // The window is width x height points; SDL video must be initialised. Returns nullptr and
  // sets *error when the window or its picture cannot be made.
  static std::unique_ptr<Presenter> create(int width, int height, bool fullscreen, std::string* error);
  ~Presenter();

  Mode mode() const { return mode_; }
  // 2 when the drawable has twice the window's pixels (a high-density screen), else 1.
  int contentScale() const { return csf_; }
  int frameWidth() const { return frameW_; }
  int frameHeight() const { return frameH_; }
  SDL_Window* window() const { return window_; }

  // Shows a frame of frameWidth() x frameHeight() pixels; a frame of another size is ignored.
  // The frame must stay alive until the next present().
  void present(const gd::Image& frame);
  // Shows the last frame again.
  void presentAgain();
  // The window's icon, from premultiplied pixels.
  void setIcon(const gd::Image& icon);
  // Recomputes the letterbox after the window changed size.
  void updateLayout();
  // A point in window coordinates (as SDL reports the mouse) in the game's view points.
  gd::Vec2 windowToView(float x, float y) const;
  // The window's pixels as shown, 0xAARRGGBB rows top-down (alpha unspecified); for tests.
  bool readBack(std::vector<uint32_t>* pixels, int* width, int* height);

 private:
  Presenter() = default;
  bool makeTexture(std::string* error);
  bool makeSurface();
  void draw();
  void drawSurface();

  Mode mode_ = Mode::Texture;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  // Surface mode draws the window again from the last frame presented, which the caller keeps
  // alive until the next one (the director's frame buffer).
  const gd::Image* last_ = nullptr;
  int csf_ = 1;
  int frameW_ = 0, frameH_ = 0;
  int winW_ = 1, winH_ = 1, outW_ = 1, outH_ = 1;
  int dstX_ = 0, dstY_ = 0, dstW_ = 1, dstH_ = 1;
};

}  // namespace gumdrop::desktop
