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

namespace {

// The rows of `image` as 8-bit straight-alpha RGBA through libpng, to whatever `sink` does with
// the bytes; false when libpng fails.
bool encodeRows(const Image& image, bool rowsBottomUp, png_rw_ptr write, png_flush_ptr flush, void* sink) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  std::vector<uint8_t> row(size_t(image.width()) * 4);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, sink, write, flush);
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
  return true;
}

void writeToFile(png_structp png, png_bytep data, png_size_t size) {
  FILE* f = static_cast<FILE*>(png_get_io_ptr(png));
  if (std::fwrite(data, 1, size, f) != size) png_error(png, "write failed");
}

void flushFile(png_structp png) { std::fflush(static_cast<FILE*>(png_get_io_ptr(png))); }

void writeToBytes(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}

void flushNothing(png_structp) {}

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
  if (!encodeRows(image, rowsBottomUp, writeToFile, flushFile, f) || std::fflush(f) != 0 || std::ferror(f)) {
    gd::log("cannot write %s", path.c_str());
    return false;
  }
  return true;
}

std::vector<unsigned char> encodePNG(const Image& image, bool rowsBottomUp) {
  std::vector<unsigned char> bytes;
  if (image.empty() || !encodeRows(image, rowsBottomUp, writeToBytes, flushNothing, &bytes)) bytes.clear();
  return bytes;
}

}  // namespace gd
