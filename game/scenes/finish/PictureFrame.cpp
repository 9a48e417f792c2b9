#include "scenes/finish/PictureFrame.h"

#include <gd/render/Image.h>

#include <algorithm>

namespace gumdrop {

gd::Ref<gd::SpriteFrame> trimmedFrame(gd::Ref<gd::Texture> texture) {
  gd::Ref<gd::SpriteFrame> frame = gd::SpriteFrame::wholeTexture(texture, "");
  if (!texture) return frame;
  const gd::Image& image = texture->image();
  int left = image.width(), right = -1, low = image.height(), high = -1;
  for (int y = 0; y < image.height(); ++y) {
    const uint32_t* row = image.row(y);
    for (int x = 0; x < image.width(); ++x) {
      if ((row[x] >> 24) == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      low = std::min(low, y);
      high = std::max(high, y);
    }
  }
  if (right < 0) {
    frame->rect = {};
    return frame;
  }
  // Edge texels keep transparent neighbours, so filtering at the edges blends exactly as before.
  constexpr int kMargin = 2;
  left = std::max(0, left - kMargin);
  low = std::max(0, low - kMargin);
  right = std::min(image.width() - 1, right + kMargin);
  high = std::min(image.height() - 1, high + kMargin);

  float ppp = texture->pixelsPerPoint();
  float w = float(right - left + 1), h = float(high - low + 1);
  frame->rect = {float(left), float(low), w, h};
  // Centre of the kept texels minus the texture's centre, in points with y up (storage row 0 is
  // the top of the picture a frame shows).
  gd::Size whole = frame->originalSize;
  frame->offset = {(left + w / 2) / ppp - whole.width / 2, whole.height / 2 - (low + h / 2) / ppp};
  return frame;
}

}  // namespace gumdrop
