#include <cmath>

#include "art/Catalog.h"
#include "art/Icon.h"
#include "art/Palette.h"

namespace bake {

using namespace palette;

void paintAppIcon(Canvas& c, bool maskable) {
  cairo_t* cr = c.cr();
  // Drawn on a 256-unit square whatever the size, so every size is the same picture.
  double scale = c.width() / 256.0;
  cairo_save(cr);
  cairo_scale(cr, scale, scale);
  // The small sizes get bolder lines, or the outlines vanish.
  double line = c.width() <= 32 ? 12 : c.width() <= 64 ? 8 : 5;

  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 256);
  cairo_pattern_add_color_stop_rgb(sky, 0, 0.42, 0.27, 0.72);
  cairo_pattern_add_color_stop_rgb(sky, 0.5, 0.72, 0.36, 0.74);
  cairo_pattern_add_color_stop_rgb(sky, 1, 0.98, 0.6, 0.72);
  if (maskable)
    cairo_rectangle(cr, 0, 0, 256, 256);
  else
    c.roundRect(8, 8, 240, 240, 52);
  cairo_set_source(cr, sky);
  cairo_fill(cr);
  cairo_pattern_destroy(sky);

  // A maskable icon's launcher may keep only the circle of 80 % of its width.
  double s = maskable ? 0.78 : 1.0;
  cairo_translate(cr, 128 * (1 - s), 128 * (1 - s));
  cairo_scale(cr, s, s);
  c.roundRect(116, 150, 24, 92, 12);
  c.cartoon(cream, line);
  paintMascot(c, 128, 112, 190, berry, c.width() >= 24);
  if (c.width() >= 48) sparkle(c, 206, 52, 22, Color{1, 1, 1, 1});
  cairo_restore(cr);
}

}  // namespace bake
