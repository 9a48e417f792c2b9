// The package font opened for cairo: one FreeType library and face per painter thread,
// since FreeType objects must not be shared between threads.
#pragma once

#include <cairo.h>

#include <string>

namespace bake {

class FontFace {
 public:
  explicit FontFace(const std::string& ttfPath);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  bool ok() const { return face_ != nullptr; }
  cairo_font_face_t* face() const { return face_; }

 private:
  void* library_ = nullptr;
  void* ftFace_ = nullptr;
  cairo_font_face_t* face_ = nullptr;
};

}  // namespace bake
