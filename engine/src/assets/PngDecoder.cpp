// PNG decoding through libpng's classic interface. libpng reports errors by longjmp, so the
// steps that may fail run in small functions whose own locals are all trivial; every C++
// object (the image, the row table) lives in the caller and is never skipped over by a jump.
#include "assets/PngDecoder.h"

#include <png.h>

#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "gd/assets/Assets.h"
#include "render/PictureContent.h"

namespace gd {

namespace {

// Larger pictures are refused before any allocation: no package image comes near this and a
// forged header must not make us allocate gigabytes.
constexpr png_uint_32 kMaxSide = 16384;
constexpr uint64_t kMaxPixels = 64ull * 1024 * 1024;
// How many rows are decoded between two looks at the cancel flag.
constexpr png_uint_32 kRowsPerCancelCheck = 16;

struct Source {
  const unsigned char* data;
  size_t size;
  size_t pos;
  char message[200];
};

void readBytes(png_structp png, png_bytep out, png_size_t count) {
  auto* src = static_cast<Source*>(png_get_io_ptr(png));
  if (count > src->size - src->pos) png_error(png, "file is truncated");
  std::memcpy(out, src->data + src->pos, count);
  src->pos += count;
}

void onError(png_structp png, png_const_charp message) {
  auto* src = static_cast<Source*>(png_get_error_ptr(png));
  std::snprintf(src->message, sizeof src->message, "%s", message ? message : "libpng error");
  png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// libpng gives straight-alpha R, G, B, A bytes; the engine works in premultiplied 0xAARRGGBB.
// One pass swaps red and blue and makes each channel round(v * a / 255), computed exactly with
// two channels per multiply.
void premultiply(uint32_t* p, size_t n) {
  static_assert(std::endian::native == std::endian::little, "pixels are read as little-endian words");
  for (size_t i = 0; i < n; ++i) {
    uint32_t c = p[i];
    uint32_t a = c >> 24;
    uint32_t rb, ag;
    if (a == 255) {
      rb = c & 0x00FF00FFu;
      ag = c & 0xFF00FF00u;
    } else {
      rb = (c & 0x00FF00FFu) * a + 0x00800080u;
      rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
      // The alpha lane holds 255, so it comes out as a itself.
      ag = (((c >> 8) & 0xFFu) | 0x00FF0000u) * a + 0x00800080u;
      ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    }
    p[i] = ag | (rb << 16) | (rb >> 16);
  }
}

// Reads the header and sets the transforms that turn any PNG into 8-bit R, G, B, A bytes.
bool readHeader(png_structp png, png_infop info, png_uint_32* width, png_uint_32* height, bool* interlaced) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  int bitDepth = 0, colorType = 0, interlace = 0;
  png_get_IHDR(png, info, width, height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
  if (*width == 0 || *height == 0 || *width > kMaxSide || *height > kMaxSide ||
      uint64_t(*width) * *height > kMaxPixels)
    png_error(png, "picture size out of range");

  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
  bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  if (hasTrns) png_set_tRNS_to_alpha(png);
  if (bitDepth == 16) png_set_scale_16(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  if (!(colorType & PNG_COLOR_MASK_ALPHA) && !hasTrns) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  *interlaced = interlace != PNG_INTERLACE_NONE;
  if (*interlaced) png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != size_t(*width) * 4) png_error(png, "unexpected row layout");
  return true;
}

// Rows one by one, each premultiplied while it is still in the cache.
bool readRowsInOrder(png_structp png, png_infop info, uint32_t* pixels, png_uint_32 width, png_uint_32 height,
                     const std::atomic<bool>* cancel) {
  if (setjmp(png_jmpbuf(png))) return false;
  for (png_uint_32 y = 0; y < height; ++y) {
    if (cancel && y % kRowsPerCancelCheck == 0 && cancel->load(std::memory_order_relaxed))
      png_error(png, "decoding cancelled");
    uint32_t* row = pixels + size_t(y) * width;
    png_read_row(png, reinterpret_cast<png_bytep>(row), nullptr);
    premultiply(row, width);
  }
  png_read_end(png, info);
  return true;
}

bool readInterlacedRows(png_structp png, png_infop info, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  png_read_end(png, info);
  return true;
}

// Owns libpng's read state for one decode.
class Reader {
 public:
  Reader(const unsigned char* data, size_t size) : src_{data, size, 0, {}} {
    png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, &src_, onError, onWarning);
    if (png_) info_ = png_create_info_struct(png_);
    if (!info_) return;
    png_set_read_fn(png_, &src_, readBytes);
    // Every chunk's CRC already covers the compressed pixels against damage; the stream's own
    // checksum would only add a second pass over the inflated bytes.
    png_set_option(png_, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
  }
  ~Reader() {
    if (png_) png_destroy_read_struct(&png_, info_ ? &info_ : nullptr, nullptr);
  }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  bool header(std::string* error) {
    if (!info_) return fail("out of memory", error);
    if (!readHeader(png_, info_, &width_, &height_, &interlaced_)) return fail(nullptr, error);
    return true;
  }

  bool pixels(Image* image, std::string* error, const std::atomic<bool>* cancel) {
    image->resize(int(width_), int(height_));
    bool ok;
    if (!interlaced_) {
      ok = readRowsInOrder(png_, info_, image->data(), width_, height_, cancel);
    } else {
      std::vector<png_bytep> rows(height_);
      for (png_uint_32 y = 0; y < height_; ++y) rows[y] = reinterpret_cast<png_bytep>(image->row(int(y)));
      ok = readInterlacedRows(png_, info_, rows.data());
      if (ok) premultiply(image->data(), size_t(width_) * height_);
    }
    if (!ok) {
      image->resize(0, 0);
      return fail(nullptr, error);
    }
    return true;
  }

  int width() const { return int(width_); }
  int height() const { return int(height_); }

 private:
  bool fail(const char* message, std::string* error) {
    if (error) *error = message ? message : src_.message[0] ? src_.message : "libpng error";
    return false;
  }

  Source src_;
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
  png_uint_32 width_ = 0, height_ = 0;
  bool interlaced_ = false;
};

bool isPng(const unsigned char* data, size_t size, std::string* error) {
  if (data && size >= 8 && png_sig_cmp(data, 0, 8) == 0) return true;
  if (error) *error = "not a PNG file";
  return false;
}

}  // namespace

bool readPngSize(const unsigned char* data, size_t size, int* width, int* height, std::string* error) {
  if (!isPng(data, size, error)) return false;
  Reader reader(data, size);
  if (!reader.header(error)) return false;
  *width = reader.width();
  *height = reader.height();
  return true;
}

bool decodePngInto(const unsigned char* data, size_t size, Image* into, std::string* error,
                   const std::atomic<bool>* cancel) {
  if (!isPng(data, size, error)) return false;
  Reader reader(data, size);
  if (!reader.header(error) || !reader.pixels(into, error, cancel)) return false;
  // Looked through now, on the decoding thread, rather than on the frame that first draws it.
  render::analysePicture(*into);
  return true;
}

Ref<Image> decodePng(const unsigned char* data, size_t size, std::string* error,
                     const std::atomic<bool>* cancel) {
  auto image = makeRef<Image>();
  if (!decodePngInto(data, size, image.get(), error, cancel)) return nullptr;
  return image;
}

Ref<Image> Assets::decodePNG(const unsigned char* data, size_t size, std::string* error) {
  return decodePng(data, size, error);
}

}  // namespace gd
