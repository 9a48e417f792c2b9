/*
 * Draws the candy's parts into an off-screen canvas, finds the box of pixels that are not fully
 * transparent, crops to it and hands the platform a PNG. An empty drawing or a failed encoding is
 * logged and ends the work before anything is handed over.
 */
#include "scenes/finish/Keepsake.h"

#include <gd/base/Log.h>
#include <gd/render/PngWriter.h>
#include <gd/runtime/Context.h>
#include <gd/scene/RenderTexture.h>

#include <algorithm>

namespace gumdrop::Keepsake {

namespace {

// The same convention as the eating scene's picture: point (x, y) is the design point (x, y).
constexpr int kPictureSize = 1024;
constexpr gd::Vec2 kPictureCentre{512, 512};

}  // namespace

void keep(gd::Sprite* stick, gd::Sprite* candy, const std::vector<gd::Ref<gd::Sprite>>& toppings) {
  gd::Platform* platform = gd::context().platform;
  if (!platform || !platform->keepsPictures()) return;
  gd::Ref<gd::RenderTexture> picture = gd::RenderTexture::create(kPictureSize, kPictureSize);
  picture->setPosition(kPictureCentre);
  picture->begin();
  // The order is the layering: stick at the back, candy over it, toppings in front.
  if (stick) stick->visit();
  if (candy) candy->visit();
  for (const gd::Ref<gd::Sprite>& topping : toppings) topping->visit();
  picture->end();

  const gd::Image& drawn = picture->image();
  // The box starts inside out, so the first drawn pixel sets all four sides; right stays -1 if
  // there is none.
  int left = drawn.width(), right = -1, bottom = drawn.height(), top = -1;
  for (int y = 0; y < drawn.height(); ++y) {
    const uint32_t* row = drawn.row(y);
    for (int x = 0; x < drawn.width(); ++x) {
      // The top byte is alpha; even the faintest pixel counts as drawn.
      if ((row[x] >> 24) == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      bottom = std::min(bottom, y);
      top = std::max(top, y);
    }
  }
  if (right < 0) {
    gd::log("candy picture: nothing is drawn; no picture kept");
    return;
  }
  // Both ends are included: columns 100 to 299 make 200.
  gd::Image cropped(right - left + 1, top - bottom + 1);
  for (int y = bottom; y <= top; ++y)
    std::copy_n(drawn.row(y) + left, cropped.width(), cropped.row(y - bottom));
  std::vector<unsigned char> png = gd::encodePNG(cropped, true);
  if (png.empty()) {
    gd::log("candy picture: it could not be encoded; no picture kept");
    return;
  }
  platform->keepPicture(png);
}

}  // namespace gumdrop::Keepsake
