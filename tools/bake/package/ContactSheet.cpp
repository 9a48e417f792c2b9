/*
 * Lays the items out in rows of twelve cells and draws each one's checkerboard, picture and
 * caption in turn, so later steps cover earlier ones. Pictures are borrowed, not copied, and must
 * stay alive during the call.
 */
#include "package/ContactSheet.h"

#include <algorithm>

namespace bake {

Picture contactSheet(const std::vector<SheetItem>& items, const FontFace& font) {
  const int cell = 200, label = 22, columns = 12, pad = 6;
  // Rounds up, so 25 items take 3 rows.
  int rows = static_cast<int>((items.size() + columns - 1) / columns);
  Canvas c(columns * cell, rows * (cell + label) + pad, font);
  cairo_t* cr = c.cr();
  cairo_set_source_rgb(cr, 0.93, 0.93, 0.95);
  cairo_paint(cr);
  for (size_t i = 0; i < items.size(); ++i) {
    int col = static_cast<int>(i % columns), row = static_cast<int>(i / columns);
    double x0 = col * cell + pad, y0 = row * (cell + label) + pad, box = cell - 2 * pad;
    for (int cy = 0; cy < box; cy += 12)
      for (int cx = 0; cx < box; cx += 12) {
        bool dark = ((cx / 12) + (cy / 12)) % 2;
        cairo_set_source_rgb(cr, dark ? 0.78 : 0.88, dark ? 0.78 : 0.88, dark ? 0.8 : 0.9);
        // The box is 188 wide, no multiple of 12, so the last tile is cut to 8.
        cairo_rectangle(cr, x0 + cx, y0 + cy, std::min(12.0, box - cx), std::min(12.0, box - cy));
        cairo_fill(cr);
      }
    const Picture& p = *items[i].picture;
    // Shrinks to fit but never enlarges: 376 x 94 gets 0.5 and is drawn 188 x 47.
    double s = std::min(1.0, std::min(box / p.width, box / p.height));
    int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, p.width);
    cairo_surface_t* img = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(p.pixels.data())), CAIRO_FORMAT_ARGB32,
        p.width, p.height, stride);
    cairo_save(cr);
    cairo_translate(cr, x0 + (box - p.width * s) / 2, y0 + (box - p.height * s) / 2);
    cairo_scale(cr, s, s);
    cairo_set_source_surface(cr, img, 0, 0);
    // The filter belongs to the current source, so it has to be set after the source.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    // Undoes the shift and scale, which would otherwise distort the caption and later cells.
    cairo_restore(cr);
    cairo_surface_destroy(img);
    std::string text = items[i].label + " " + std::to_string(p.width) + "x" + std::to_string(p.height);
    cairo_set_source_rgb(cr, 0.15, 0.1, 0.2);
    cairo_set_font_size(cr, 13);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    cairo_move_to(cr, col * cell + (cell - e.x_advance) / 2, y0 + box + 16);
    cairo_show_text(cr, text.c_str());
  }
  return c.finish();
}

}  // namespace bake
