/*
 * Wraps the picture's own pixels in a cairo surface without copying them and lets cairo encode the
 * file, turning premultiplied colour into straight alpha on the way. The status is kept apart, so
 * the surface is released on failure too.
 */
#include "package/PngFile.h"

namespace bake {

bool writePng(const std::string& path, const Picture& picture, std::string* error) {
  int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, picture.width);
  cairo_surface_t* s = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(picture.pixels.data())), CAIRO_FORMAT_ARGB32,
      picture.width, picture.height, stride);
  cairo_status_t st = cairo_surface_write_to_png(s, path.c_str());
  cairo_surface_destroy(s);
  if (st != CAIRO_STATUS_SUCCESS) {
    *error = path + ": " + cairo_status_to_string(st);
    return false;
  }
  return true;
}

}  // namespace bake
