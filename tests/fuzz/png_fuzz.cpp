// PNG decoding: any bytes give a picture of the size the header promised, or an error.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "assets/PngDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  int width = 0, height = 0;
  bool sized = gd::readPngSize(data, size, &width, &height, &error);
  gd::Ref<gd::Image> image = gd::decodePng(data, size, &error);
  if (image && (!sized || image->width() != width || image->height() != height)) std::abort();
  if (image && image->width() > 0) {
    // Premultiplied: no colour channel above its alpha.
    for (int i = 0; i < image->width() * image->height(); ++i) {
      gd::Color4B c = gd::Image::unpack(image->data()[i]);
      if (c.r > c.a || c.g > c.a || c.b > c.a) std::abort();
    }
  }
  return 0;
}
