// A TrueType font that turns a line of text into an antialiased picture.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gd/base/Geometry.h"
#include "gd/base/RefCounted.h"
#include "gd/render/Image.h"

namespace gd {

class Font : public RefCounted {
 public:
  // The font file's bytes; an invalid font gives nullptr from Assets::font, never a Font.
  static Ref<Font> fromData(std::vector<unsigned char> data, std::string name);
  // fromData in two steps: the file checked and made ready to draw (the costly part, which a
  // loading thread can do ahead of the first label; nullptr when the font is invalid), then
  // the Font made from it on the thread that asks for it.
  struct Ready;
  static std::shared_ptr<Ready> ready(std::vector<unsigned char> data);
  static Ref<Font> fromReady(std::shared_ptr<Ready> ready, std::string name);
  ~Font() override;

  const std::string& name() const { return name_; }

  // Size of `utf8` set at `pointSize` in points: the sum of the advances by the height from
  // the font's descent to its ascent.
  Size measure(const std::string& utf8, float pointSize) const;
  // Whether every character of `utf8` has a drawable glyph (one without is left out when drawn).
  bool covers(const std::string& utf8) const;

  // The text in white at `pointSize * pixelsPerPoint` pixels, premultiplied, rows top-down,
  // measure() * pixelsPerPoint texels in size (rounded up) but at most maxWidth x maxHeight:
  // beyond that only the top-left part is drawn, so a damaged font's giant metrics cannot ask
  // for gigabytes. Line breaks start a new line.
  static constexpr int kMaxPictureSide = 4096;
  Ref<Image> render(const std::string& utf8, float pointSize, float pixelsPerPoint,
                    int maxWidth = kMaxPictureSide, int maxHeight = kMaxPictureSide) const;

 private:
  Font() = default;
  struct Impl;
  Impl* impl_ = nullptr;
  std::string name_;
};

}  // namespace gd
