// PNG decoding through libpng's classic interface. libpng reports errors by longjmp, so the
// two steps that may fail run in small functions whose own locals are all trivial; every C++
// object (the image, the row table) lives in the caller and is never skipped over by a jump.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "gd/assets/Assets.h"

namespace gd {

namespace {

// Larger pictures are refused before any allocation: no package image comes near this and a
// forged header must not make us allocate gigabytes.
constexpr png_uint_32 kMaxSide = 16384;
constexpr uint64_t kMaxPixels = 64ull * 1024 * 1024;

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

// Reads the header and sets the transforms that turn any PNG into 8-bit B, G, R, A bytes.
bool readHeader(png_structp png, png_infop info, png_uint_32* width, png_uint_32* height) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  int bitDepth = 0, colorType = 0;
  png_get_IHDR(png, info, width, height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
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
  png_set_bgr(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != size_t(*width) * 4) png_error(png, "unexpected row layout");
  return true;
}

bool readRows(png_structp png, png_infop info, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  png_read_end(png, info);
  return true;
}

}  // namespace

Ref<Image> Assets::decodePNG(const unsigned char* data, size_t size, std::string* error) {
  auto fail = [&](const char* message) -> Ref<Image> {
    if (error) *error = message;
    return nullptr;
  };
  if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) return fail("not a PNG file");

  Source src{data, size, 0, {}};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &src, onError, onWarning);
  if (!png) return fail("out of memory");
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return fail("out of memory");
  }
  png_set_read_fn(png, &src, readBytes);

  png_uint_32 width = 0, height = 0;
  Ref<Image> image;
  std::vector<png_bytep> rows;
  bool ok = readHeader(png, info, &width, &height);
  if (ok) {
    image = makeRef<Image>(int(width), int(height));
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = reinterpret_cast<png_bytep>(image->row(int(y)));
    ok = readRows(png, info, rows.data());
  }
  png_destroy_read_struct(&png, &info, nullptr);
  if (!ok) return fail(src.message[0] ? src.message : "libpng error");

  // libpng gives straight alpha; the engine works in premultiplied colour throughout.
  uint32_t* p = image->data();
  for (size_t i = 0, n = size_t(width) * height; i < n; ++i) {
    uint32_t c = p[i];
    uint32_t a = c >> 24;
    if (a == 255) continue;
    auto mul = [a](uint32_t v) { return (v * a + 127) / 255; };
    p[i] = (a << 24) | (mul((c >> 16) & 0xFF) << 16) | (mul((c >> 8) & 0xFF) << 8) | mul(c & 0xFF);
  }
  return image;
}

}  // namespace gd
