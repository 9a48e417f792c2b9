#include "gd/render/PngWriter.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "gd/base/Log.h"

namespace gd {

namespace {

uint8_t unpremultiply(uint32_t c, uint32_t a) {
  return uint8_t(a == 0 ? 0 : std::min(255u, (c * 255 + a / 2) / a));
}

struct FileCloser {
  FILE* f;
  ~FileCloser() {
    if (f) std::fclose(f);
  }
};

}  // namespace

bool writePNG(const Image& image, const std::string& path, bool rowsBottomUp) {
  if (image.empty()) {
    gd::log("cannot write %s: the image is empty", path.c_str());
    return false;
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    gd::log("cannot write %s", path.c_str());
    return false;
  }
  FileCloser closer{f};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    gd::log("cannot write %s: out of memory", path.c_str());
    return false;
  }
  std::vector<uint8_t> row(size_t(image.width()) * 4);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    gd::log("cannot write %s", path.c_str());
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, image.width(), image.height(), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < image.height(); ++y) {
    const uint32_t* src = image.row(rowsBottomUp ? image.height() - 1 - y : y);
    for (int x = 0; x < image.width(); ++x) {
      uint32_t p = src[x], a = p >> 24;
      row[size_t(x) * 4 + 0] = unpremultiply((p >> 16) & 255, a);
      row[size_t(x) * 4 + 1] = unpremultiply((p >> 8) & 255, a);
      row[size_t(x) * 4 + 2] = unpremultiply(p & 255, a);
      row[size_t(x) * 4 + 3] = uint8_t(a);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  if (std::fflush(f) != 0 || std::ferror(f)) {
    gd::log("cannot write %s", path.c_str());
    return false;
  }
  return true;
}

}  // namespace gd
