// The cooking pictures: stove with its pot, gelatin and water, the cups, the stirring pot and
// its liquids, the spoon, the juice machine, the fill line and the timer.
//
// Pictures that scenes lay over each other share one geometry: the stove's pot opening is
// centred on design point (230, 585) when the stove stands at (320, -66) by its bottom centre;
// the top-view pot has its liquid circle (radius 200) 167 points left of and 6 points below
// its picture centre; the machine's window is 130 points below its top edge.
#include <cmath>

#include "art/Catalog.h"
#include "art/Palette.h"

namespace bake {

namespace {

using namespace palette;

// Paints the cooking pictures with Cairo paths, partly through the Canvas helpers. addKitchenArt
// at the end hands each painter to the catalog with a name, an atlas and a picture size, and the
// painters place their shapes by coordinates that assume that size. Each painter works from back
// to front, so the order of its steps decides what covers what. The stove and its overlay share
// potFront, which keeps their pots in the same place, while the cups, the two surfaces and the two
// button states come from shared painters with different arguments.
const Color kSteel = Color::hex(0xd5dde8);

// Stove picture coordinates of the pot opening.
constexpr double kPotX = 270, kPotY = 69, kPotRx = 160, kPotRy = 50, kPotBottom = 322;

// Traces the pot's front wall clockwise on the outside but with a sagging top edge: it starts at
// (110, 69), follows the front of the opening to (430, 69), runs down the right side and returns
// along the bottom and the left side. It only leaves the path in the context, so the caller can
// fill it or clip to it.
void potFrontPath(Canvas& c) {
  cairo_t* cr = c.cr();
  cairo_new_path(cr);
  cairo_move_to(cr, kPotX - kPotRx, kPotY);
  // Lower half of the opening, left to right.
  cairo_save(cr);
  // A unit circle scaled by the two radii becomes the ellipse. With y pointing down, the negative
  // direction from pi to 0 passes through the lowest point, which gives the front half of the
  // opening.
  cairo_translate(cr, kPotX, kPotY);
  cairo_scale(cr, kPotRx, kPotRy);
  cairo_arc_negative(cr, 0, 0, 1, M_PI, 0);
  cairo_restore(cr);
  cairo_curve_to(cr, kPotX + kPotRx, kPotY + 120, kPotX + kPotRx - 8, kPotBottom - 40, kPotX + kPotRx - 30,
                 kPotBottom - 10);
  cairo_curve_to(cr, kPotX + 60, kPotBottom + 8, kPotX - 60, kPotBottom + 8, kPotX - kPotRx + 30,
                 kPotBottom - 10);
  cairo_curve_to(cr, kPotX - kPotRx + 8, kPotBottom - 40, kPotX - kPotRx, kPotY + 120, kPotX - kPotRx, kPotY);
  cairo_close_path(cr);
}

// Draws the part of the pot that hides whatever is inside it. stove and stoveOverlay both call it,
// so a change here keeps the two pictures aligned.
void potFront(Canvas& c) {
  cairo_t* cr = c.cr();
  // Side handles.
  for (int side = -1; side <= 1; side += 2) {
    // The handles come before the body, which then covers their inner ends: the right one starts
    // at x 418, while the wall reaches about 430.
    c.roundRect(kPotX + side * (kPotRx + 18) - 30, kPotY + 52, 60, 26, 13);
    c.cartoon(Color::hex(0x5a4a6a), 5);
  }
  potFrontPath(c);
  // Both ends have the same y, so the shading changes only from left to right, light to dark, like
  // a round metal wall.
  cairo_pattern_t* p = cairo_pattern_create_linear(kPotX - kPotRx, 0, kPotX + kPotRx, 0);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.93, 0.95, 0.98);
  cairo_pattern_add_color_stop_rgb(p, 0.3, 0.82, 0.86, 0.92);
  cairo_pattern_add_color_stop_rgb(p, 0.75, 0.6, 0.65, 0.75);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.5, 0.55, 0.66);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  c.outline(7);
  cairo_new_path(cr);
  // A band of colour round the pot, and a shine.
  cairo_save(cr);
  // The path is traced again because it was cleared after the outline. Cairo's clip consumes it,
  // and the band, 10 units too wide on each side, is trimmed to the wall.
  potFrontPath(c);
  cairo_clip(cr);
  c.roundRect(kPotX - kPotRx - 10, kPotY + 120, 2 * kPotRx + 20, 34, 0);
  c.fill(berry.withAlpha(0.85));
  cairo_new_path(cr);
  c.roundRect(kPotX - kPotRx + 40, kPotY + 70, 26, 170, 13);
  c.fill(Color{1, 1, 1, 0.55});
  cairo_new_path(cr);
  cairo_restore(cr);
  // Front half of the rim.
  cairo_new_path(cr);
  cairo_save(cr);
  cairo_translate(cr, kPotX, kPotY);
  cairo_scale(cr, kPotRx, kPotRy);
  cairo_arc_negative(cr, 0, 0, 1, M_PI, 0);
  // Restoring the scale before stroking keeps the line width even. Under the 160 by 50 scale, the
  // pen would be stretched as well.
  cairo_restore(cr);
  cairo_set_line_width(cr, 16);
  cairo_set_source_rgb(cr, Canvas::ink().r, Canvas::ink().g, Canvas::ink().b);
  // The path is kept for a second, narrower stroke: 9 light units over 16 of ink leave 3.5 units
  // of ink along each side.
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 9);
  cairo_set_source_rgb(cr, 0.95, 0.97, 1);
  cairo_stroke(cr);
}

// Draws a teardrop flame that stands on (x, y) and is s tall, with a yellow core 0.6 as tall on
// the same base point. For s = 36 the core is 21.6 high.
void flame(Canvas& c, double x, double y, double s) {
  cairo_t* cr = c.cr();
  cairo_new_path(cr);
  cairo_move_to(cr, x, y - s);
  cairo_curve_to(cr, x + 0.5 * s, y - 0.4 * s, x + 0.45 * s, y, x, y);
  cairo_curve_to(cr, x - 0.45 * s, y, x - 0.5 * s, y - 0.4 * s, x, y - s);
  cairo_close_path(cr);
  c.fill(Color::hex(0x4fa8ff));
  cairo_new_path(cr);
  cairo_move_to(cr, x, y - 0.6 * s);
  cairo_curve_to(cr, x + 0.25 * s, y - 0.25 * s, x + 0.22 * s, y, x, y);
  cairo_curve_to(cr, x - 0.22 * s, y, x - 0.25 * s, y - 0.25 * s, x, y - 0.6 * s);
  c.fill(Color::hex(0xffe07a));
  cairo_new_path(cr);
}

// Builds the whole stove from the cabinet forward. The hob comes after the cabinet to cover its
// top edge, and the pot comes last because its foot stands on the hob.
void stove(Canvas& c) {
  cairo_t* cr = c.cr();
  // Cabinet.
  c.roundRect(24, 336, 672, 420, 34);
  c.cartoon(Color::hex(0xfff0f4), 7);
  // Hob top.
  c.roundRect(10, 312, 700, 48, 22);
  c.cartoon(Color::hex(0x6a5a80), 7);
  // Oven door with its window.
  c.roundRect(90, 450, 540, 240, 30);
  c.cartoon(Color::hex(0xffd6e4), 6);
  c.roundRect(140, 490, 440, 150, 24);
  c.shade(Color::hex(0x4a3a60), 0.25, 0.3);
  c.outline(5);
  c.gloss(260, 520, 140, 24, 0.35, -10);
  c.roundRect(200, 462, 320, 18, 9);
  c.cartoon(kSteel, 4);
  // Knobs.
  Color knobs[] = {berry, lemon, mint, sky};
  for (int i = 0; i < 4; ++i) {
    // The knobs land at x 150, 290, 430 and 570, and each marker is placed from the same x.
    double x = 150 + i * 140;
    c.circle(x, 400, 26);
    c.cartoonRound(knobs[i], 5);
    c.roundRect(x - 4, 380, 8, 22, 4);
    c.fill(kWhite);
    cairo_new_path(cr);
  }
  // The second burner, off.
  c.ellipse(580, 318, 80, 14);
  c.fill(Color::hex(0x3a2d4a));
  c.outline(4);
  cairo_new_path(cr);
  // Back of the pot: the whole body, then the inside seen through the opening.
  potFront(c);
  // The full opening is painted over the sagging top of potFront, and its ring also covers the
  // front rim drawn there. The inside goes from dark at the far edge to lighter at the near one.
  c.ellipse(kPotX, kPotY, kPotRx, kPotRy);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, kPotY - kPotRy, 0, kPotY + kPotRy);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.35, 0.38, 0.48);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.72, 0.76, 0.84);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  cairo_set_line_width(cr, 16);
  cairo_set_source_rgb(cr, Canvas::ink().r, Canvas::ink().g, Canvas::ink().b);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 9);
  cairo_set_source_rgb(cr, 0.95, 0.97, 1);
  cairo_stroke(cr);
}

// Repeats only the pot's front on a canvas as large as the stove's, so that, laid exactly over it,
// the front wall hides the lower part of anything placed in the opening.
void stoveOverlay(Canvas& c) {
  potFront(c);
  // The outer flames show in front of the pot's foot.
  for (int side = -1; side <= 1; side += 2) flame(c, kPotX + side * (kPotRx - 4), 334, 36);
}

// A liquid surface seen slightly from above, for the stove's pot.
void surface(Canvas& c, double rx, double ry, Color col, double alpha, bool lumps) {
  // The centre comes from the picture size, so the radii passed in must leave room for the
  // outline. The 290 x 96 picture with radii 138 and 40 leaves margins of 7 and 8.
  double cx = c.width() / 2.0, cy = c.height() / 2.0;
  c.ellipse(cx, cy, rx, ry);
  c.shade(col.withAlpha(alpha), 0.35, 0.15);
  // The outline is a little more opaque than the liquid, capped at 1: an alpha of 0.85 would
  // otherwise give 1.05.
  c.outline(4, col.darker(0.35).withAlpha(std::min(1.0, alpha + 0.2)));
  c.gloss(cx - rx * 0.35, cy - ry * 0.35, rx * 0.3, ry * 0.22, 0.6, 0);
  if (lumps) {
    for (int i = 0; i < 5; ++i) {
      // Five lumps spread from -0.6 to +0.6 of the width radius. Even ones sit nearer the viewer
      // and odd ones farther back, so they do not form a row.
      c.blob(cx - rx * 0.6 + i * rx * 0.3, cy + ((i % 2) ? -ry * 0.2 : ry * 0.25), 18, 12, 0.2, i + 3, 7);
      c.cartoon(col.lighter(0.25), 3);
    }
  } else {
    for (int i = 1; i <= 2; ++i) {
      // Without lumps, two ripples at 30% and 60% of the radii are drawn, slightly off centre.
      c.ellipse(cx + 10, cy + 4, rx * 0.3 * i, ry * 0.3 * i);
      c.outline(3, Color{1, 1, 1, 0.6});
      cairo_new_path(c.cr());
    }
  }
}

// Draws the handle, the tinted glass, the contents, then the outline and the mouth. Horizontal
// positions follow the picture width, but the heights are fixed for a glass from y 30 to 204.
void cup(Canvas& c, Color content, bool water) {
  cairo_t* cr = c.cr();
  double w = c.width();
  // Handle.
  cairo_new_path(cr);
  // This arc is the right half of a circle. The 14-unit stroke over the 26-unit one leaves 6 units
  // of ink on each side.
  cairo_arc(cr, w - 52, 100, 40, -M_PI / 2, M_PI / 2);
  cairo_set_line_width(cr, 26);
  cairo_set_source_rgb(cr, Canvas::ink().r, Canvas::ink().g, Canvas::ink().b);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 14);
  cairo_set_source_rgba(cr, 0.85, 0.93, 1, 1);
  cairo_stroke(cr);
  // Glass.
  auto glass = [&] {
    // The outline is rebuilt for each use because clipping consumes the path. The same shape
    // serves as the tint, the clip and the final outline.
    cairo_new_path(cr);
    cairo_move_to(cr, 20, 30);
    cairo_line_to(cr, w - 60, 30);
    cairo_line_to(cr, w - 72, 186);
    cairo_curve_to(cr, w - 74, 200, w - 84, 204, w - 96, 204);
    cairo_line_to(cr, 48, 204);
    cairo_curve_to(cr, 36, 204, 34, 200, 32, 186);
    cairo_close_path(cr);
  };
  glass();
  c.fill(Color{0.9, 0.96, 1, 0.6});
  cairo_new_path(cr);
  // Contents.
  cairo_save(cr);
  glass();
  cairo_clip(cr);
  if (water) {
    // The water runs past the sides and the bottom of the glass, and the clip gives it the slanted
    // shape. The ellipse marks its surface.
    c.roundRect(0, 70, w, 160, 0);
    c.shade(content.withAlpha(0.85), 0.3, 0.2);
    cairo_new_path(cr);
    c.ellipse((w - 40) / 2, 72, (w - 80) / 2, 12);
    c.fill(content.lighter(0.5));
    cairo_new_path(cr);
  } else {
    // A heap of gelatin powder.
    cairo_new_path(cr);
    // The heap also extends below the glass, to y 210, so no gap can appear at the bottom.
    cairo_move_to(cr, 0, 210);
    cairo_line_to(cr, 0, 110);
    cairo_curve_to(cr, 40, 60, w - 100, 50, w, 105);
    cairo_line_to(cr, w, 210);
    cairo_close_path(cr);
    c.shade(content, 0.35, 0.2);
    cairo_new_path(cr);
    for (int i = 0; i < 30; ++i) {
      // The remainders scatter the grains without a random source, so every run gives the same
      // picture. For i = 3, x is 30 + 111 % 110 = 31 and y is 100 + 159 % 95 = 164.
      double x = 30 + (i * 37) % 110, y = 100 + (i * 53) % 95;
      c.roundRect(x, y, 6, 6, 2);
      c.fill(Color{1, 1, 1, 0.55});
      cairo_new_path(cr);
    }
  }
  // The clip has to go before the outline is stroked, or the outer half of the line would be cut
  // off.
  cairo_restore(cr);
  glass();
  c.outline(7);
  cairo_new_path(cr);
  // Measuring marks and a shine.
  for (int i = 0; i < 3; ++i) {
    c.roundRect(40, 80 + i * 36, 26, 6, 3);
    c.fill(Color{1, 1, 1, 0.85});
    cairo_new_path(cr);
  }
  c.roundRect(w - 100, 46, 14, 130, 7);
  c.fill(Color{1, 1, 1, 0.5});
  cairo_new_path(cr);
  // The mouth is centred between the glass edges: at width 200 they are 20 and 140, so the centre
  // is 80 and the radius 60. Drawn last, it covers the straight top edge.
  c.ellipse((w - 40) / 2, 30, (w - 80) / 2, 10);
  c.fill(Color{0.9, 0.96, 1, 0.9});
  c.outline(6);
  cairo_new_path(cr);
}

// Top-view pot: body centred at (240, 256) in the picture.
constexpr double kBodyX = 240, kBodyY = 256, kBodyR = 238, kInnerR = 206;

// Draws the handle first so that the body hides its inner end, then the body and the inside. The
// inner radius of 206 leaves a 6-unit margin round a liquid of radius 200.
void potTop(Canvas& c) {
  cairo_t* cr = c.cr();
  // Long handle to the right.
  c.roundRect(kBodyX + kBodyR - 30, kBodyY - 30, 310, 60, 30);
  c.fill(Color{0.2, 0.05, 0.2, 0.25});
  cairo_new_path(cr);
  // The handle runs from x 442 to 752, and the body covers it as far as 478.
  c.roundRect(kBodyX + kBodyR - 36, kBodyY - 34, 310, 60, 30);
  c.cartoon(Color::hex(0x5a4a6a), 6);
  c.roundRect(kBodyX + kBodyR + 40, kBodyY - 18, 200, 20, 10);
  c.fill(Color{1, 1, 1, 0.25});
  cairo_new_path(cr);
  c.circle(kBodyX + kBodyR + 240, kBodyY - 4, 12);
  c.fill(Color::hex(0x2e2440));
  cairo_new_path(cr);
  // Body and rim.
  c.circle(kBodyX + 6, kBodyY + 10, kBodyR);
  c.fill(Color{0.2, 0.05, 0.2, 0.25});
  cairo_new_path(cr);
  c.circle(kBodyX, kBodyY, kBodyR);
  c.shadeRound(kSteel, 0.5, 0.35);
  c.outline(7);
  cairo_new_path(cr);
  c.circle(kBodyX, kBodyY, kBodyR - 14);
  c.outline(4, Color{1, 1, 1, 0.7});
  cairo_new_path(cr);
  // The inside, darker towards the far (top-left) wall.
  c.circle(kBodyX, kBodyY, kInnerR);
  cairo_pattern_t* p =
      cairo_pattern_create_linear(kBodyX - kInnerR, kBodyY - kInnerR, kBodyX + kInnerR, kBodyY + kInnerR);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.4, 0.43, 0.54);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.78, 0.82, 0.9);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  c.outline(6);
  cairo_new_path(cr);
}

// Liquids: circles of radius 200 in a 400 x 400 picture. They stay light so tints show.
void liquidSwirl(Canvas& c) {
  cairo_t* cr = c.cr();
  c.circle(200, 200, 198);
  // The small inner circle of the gradient lies up and left of the centre, which puts the
  // highlight there.
  cairo_pattern_t* p = cairo_pattern_create_radial(170, 160, 10, 200, 200, 200);
  cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.8, 0.8, 0.84);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  cairo_save(cr);
  // The disc's path was kept by the fill and now becomes the clip for the arms.
  cairo_clip(cr);
  for (int arm = 0; arm < 3; ++arm) {
    cairo_new_path(cr);
    for (int i = 0; i <= 60; ++i) {
      // Three arms start a third of a turn apart and wind through 4.2 radians while the radius
      // grows from 12 to 202. That is past the disc's 198, so the clip ends them at the edge.
      double t = i / 60.0, a = arm * 2 * M_PI / 3 + t * 4.2, r = 12 + t * 190;
      double x = 200 + r * std::cos(a), y = 200 + r * std::sin(a);
      if (i == 0)
        cairo_move_to(cr, x, y);
      else
        cairo_line_to(cr, x, y);
    }
    cairo_set_line_width(cr, 26);
    cairo_set_source_rgba(cr, 0.62, 0.62, 0.7, 0.35);
    // A wide grey stroke and a narrow white one share the path, giving each arm a soft shadow on
    // both sides.
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 8);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  c.circle(200, 200, 198);
  c.outline(5, Color::hex(0x9090a0));
  cairo_new_path(cr);
}

// Paints only streaks and bubbles, with no base disc. The angle falls as the radius grows, so the
// four arms wind the opposite way to those of liquidSwirl.
void liquidCounter(Canvas& c) {
  cairo_t* cr = c.cr();
  cairo_save(cr);
  c.circle(200, 200, 192);
  cairo_clip(cr);
  for (int arm = 0; arm < 4; ++arm) {
    cairo_new_path(cr);
    for (int i = 0; i <= 40; ++i) {
      double t = i / 40.0, a = arm * M_PI / 2 - t * 2.6, r = 40 + t * 150;
      double x = 200 + r * std::cos(a), y = 200 + r * std::sin(a);
      if (i == 0)
        cairo_move_to(cr, x, y);
      else
        cairo_line_to(cr, x, y);
    }
    cairo_set_line_width(cr, 14);
    cairo_set_source_rgba(cr, 0.7, 0.7, 0.78, 0.45);
    cairo_stroke(cr);
  }
  for (int i = 0; i < 10; ++i) {
    // Ten steps of 0.63 radians make about one full turn, while the remainder varies the distance
    // from the centre. Bubble 4 lies at 60 + 148 % 120 = 88 and has radius 6 + 1 * 3 = 9.
    double a = i * 0.63, r = 60 + (i * 37) % 120;
    c.circle(200 + r * std::cos(a), 200 + r * std::sin(a), 6 + i % 3 * 3);
    c.fill(Color{1, 1, 1, 0.7});
    cairo_new_path(cr);
  }
  cairo_restore(cr);
}

// The calm version has a smooth disc and three even rings at radii 50, 100 and 150 instead of
// spiral arms.
void liquidStill(Canvas& c) {
  cairo_t* cr = c.cr();
  c.circle(200, 200, 198);
  cairo_pattern_t* p = cairo_pattern_create_radial(150, 140, 10, 200, 200, 200);
  cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
  cairo_pattern_add_color_stop_rgb(p, 0.7, 0.93, 0.93, 0.95);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.82, 0.82, 0.86);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  c.outline(5, Color::hex(0x9090a0));
  cairo_new_path(cr);
  for (int i = 1; i <= 3; ++i) {
    c.circle(200, 200, 50.0 * i);
    c.outline(3, Color{1, 1, 1, 0.45});
    cairo_new_path(cr);
  }
  c.circle(200, 200, 196);
  c.gloss(130, 120, 70, 26, 0.7);
}

// Draws a bluish disc with lumps on top. Nothing clips the lumps, so their positions and sizes
// have to keep them within the disc.
void liquidUnstirred(Canvas& c) {
  cairo_t* cr = c.cr();
  c.circle(200, 200, 198);
  cairo_pattern_t* p = cairo_pattern_create_radial(150, 140, 10, 200, 200, 200);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.96, 0.98, 1);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.78, 0.86, 0.94);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  c.outline(5, Color::hex(0x8898b0));
  cairo_new_path(cr);
  // Undissolved gelatin floating in the water.
  const double lumps[][3] = {{120, 150, 34}, {250, 110, 28}, {280, 240, 38}, {150, 280, 30},
                             {200, 190, 22}, {90, 230, 20},  {310, 170, 18}, {220, 320, 20}};
  // Each row holds x, y and a radius, with the height taken as 0.8 of it. The loop bound is the
  // number of rows and must change with the table.
  for (int i = 0; i < 8; ++i) {
    c.blob(lumps[i][0], lumps[i][1], lumps[i][2], lumps[i][2] * 0.8, 0.2, i + 11, 7);
    c.cartoon(Color::hex(0xffc2d6), 4);
  }
  c.circle(200, 200, 196);
  c.gloss(130, 120, 70, 26, 0.6);
}

void spoon(Canvas& c) {
  cairo_t* cr = c.cr();
  // From the bowl at the lower left (the tip that stirs) up to the handle's end.
  cairo_save(cr);
  // The origin moves to the middle of the bowl, and turning by -1 radian points the local x axis
  // up and to the right. The handle's end at local x 300 lands near (224, 44), inside the 240 x
  // 360 picture.
  cairo_translate(cr, 62, 296);
  cairo_rotate(cr, -1.0);
  c.roundRect(20, -16, 280, 32, 16);
  c.cartoon(wood, 6);
  c.roundRect(60, -6, 200, 8, 4);
  c.fill(Color{1, 1, 1, 0.35});
  cairo_new_path(cr);
  // The bowl follows the handle so that it covers the handle's inner end.
  c.ellipse(0, 0, 58, 42);
  c.cartoon(wood, 6);
  c.ellipse(-4, -2, 40, 26);
  c.fill(wood.darker(0.15));
  cairo_new_path(cr);
  c.ellipse(-10, -10, 16, 8);
  c.fill(Color{1, 1, 1, 0.4});
  cairo_new_path(cr);
  c.circle(282, 0, 8);
  c.fill(wood.darker(0.4));
  cairo_new_path(cr);
  cairo_restore(cr);
}

// Machine picture: 460 wide, its top edge at the picture top; window centred 130 down.
constexpr double kMachW = 460, kWinX = 230, kWinY = 130, kWinW = 300, kWinH = 170;

// Paints a body with a real opening, so a picture placed behind this one shows through the window.
// Two saved outlines, body and window, are reused for the fill, the frame and the glints.
void machine(Canvas& c) {
  cairo_t* cr = c.cr();
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  // Body with the window cut out.
  cairo_new_path(cr);
  // The body starts 40 units above the picture, so its top edge is cut away and the sides run off
  // the upper border.
  c.roundRect(14, -40, kMachW - 28, 310, 46);
  cairo_path_t* body = cairo_copy_path(cr);
  c.roundRect(kWinX - kWinW / 2, kWinY - kWinH / 2, kWinW, kWinH, 30);
  cairo_path_t* win = cairo_copy_path(cr);
  cairo_new_path(cr);
  // With both outlines in one path, the even-odd rule counts a point in the window as crossed
  // twice and leaves it unpainted.
  cairo_append_path(cr, body);
  cairo_append_path(cr, win);
  c.shade(berry, 0.35, 0.25);
  c.outline(7);
  cairo_new_path(cr);
  // The fill rule stays in the drawing state until changed, so it is set back before the later
  // shapes.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  // Window frame, glass glints.
  cairo_append_path(cr, win);
  // The stroke is centred on the window's edge, so the frame takes 8 units of the opening on each
  // side.
  cairo_set_line_width(cr, 16);
  cairo_set_source_rgb(cr, 0.95, 0.96, 1);
  cairo_stroke_preserve(cr);
  c.outline(5);
  cairo_new_path(cr);
  cairo_save(cr);
  cairo_append_path(cr, win);
  cairo_clip(cr);
  c.roundRect(kWinX - kWinW / 2 + 20, kWinY - kWinH / 2 + 14, 20, kWinH - 30, 10);
  c.fill(Color{1, 1, 1, 0.45});
  cairo_new_path(cr);
  c.roundRect(kWinX - kWinW / 2 + 50, kWinY - kWinH / 2 + 14, 10, kWinH - 60, 5);
  c.fill(Color{1, 1, 1, 0.35});
  cairo_new_path(cr);
  cairo_restore(cr);
  // Lower part holding the tap, and a nozzle under it.
  c.roundRect(120, 222, 220, 78, 30);
  c.cartoon(berry.lighter(0.25), 6);
  c.roundRect(206, 292, 48, 30, 12);
  c.cartoon(kSteel, 5);
  // Dots of decoration.
  for (int i = 0; i < 2; ++i) {
    c.circle(50 + i * 360, 250, 12);
    c.cartoonRound(lemon, 4);
  }
  // cairo_copy_path gives ownership to the caller, so both copies are freed here, after their last
  // use.
  cairo_path_destroy(body);
  cairo_path_destroy(win);
}

void machineJuice(Canvas& c) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height();
  cairo_new_path(cr);
  cairo_move_to(cr, 0, 34);
  // The wavy top has 21 points, 15 units apart at width 300, with heights between 24 and 36. The
  // path then closes along the bottom corners, and the gradient darkens downward.
  for (int i = 0; i <= 20; ++i) cairo_line_to(cr, i * w / 20, 30 + 6 * std::sin(i * 0.9));
  cairo_line_to(cr, w, h);
  cairo_line_to(cr, 0, h);
  cairo_close_path(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 20, 0, h);
  cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.75, 0.75, 0.8);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void machineInside(Canvas& c) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height();
  for (int i = 0; i < 3; ++i) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 30 + i * 40);
    // The three waves lie 40 units apart, and adding i shifts the phase so that their crests do
    // not line up.
    for (int k = 0; k <= 14; ++k) cairo_line_to(cr, k * w / 14, 30 + i * 40 + 10 * std::sin(k * 1.1 + i));
    cairo_set_line_width(cr, 12);
    cairo_set_source_rgba(cr, 0.55, 0.55, 0.6, 0.8);
    cairo_stroke(cr);
  }
  (void)h;
}

void machineBubbles(Canvas& c) {
  // Each row is x, y and radius, chosen to fit the 270 x 110 picture: the lowest bubble ends at y
  // 103.
  const double b[][3] = {{30, 70, 14},  {80, 40, 9},  {120, 80, 18}, {170, 30, 11},
                         {210, 70, 15}, {240, 40, 8}, {60, 95, 8}};
  for (const auto& v : b) {
    c.circle(v[0], v[1], v[2]);
    c.fill(Color{1, 1, 1, 0.5});
    c.outline(3, Color{1, 1, 1, 0.95});
    cairo_new_path(c.cr());
  }
}

// Draws both button states on the same steel base, so swapping the pictures moves only the cap and
// the drop.
void juiceButton(Canvas& c, bool pressed) {
  cairo_t* cr = c.cr();
  double cx = c.width() / 2.0, cy = c.height() / 2.0 - 4;
  c.circle(cx, cy + 4, 56);
  c.cartoonRound(kSteel, 6);
  // A pressed cap is smaller and sits 6 units lower: lift goes from -2 to 4, which puts it exactly
  // on the centre of the base.
  double r = pressed ? 40 : 44, lift = pressed ? 4 : -2;
  if (pressed) {
    c.circle(cx, cy, 58);
    c.outline(8, Color{1, 1, 0.7, 0.8});
    cairo_new_path(cr);
  }
  c.circle(cx, cy + lift, r);
  c.cartoonRound(pressed ? mint.darker(0.15) : mint, 6);
  // A drop.
  cairo_new_path(cr);
  // The drop takes the cap's lift, so it moves down with it.
  double dx = cx, dy = cy + lift;
  cairo_move_to(cr, dx, dy - 24);
  cairo_curve_to(cr, dx + 8, dy - 10, dx + 18, dy, dx + 18, dy + 8);
  cairo_curve_to(cr, dx + 18, dy + 20, dx - 18, dy + 20, dx - 18, dy + 8);
  cairo_curve_to(cr, dx - 18, dy, dx - 8, dy - 10, dx, dy - 24);
  cairo_close_path(cr);
  // The ink is stroked before the fill, so the white covers its inner half and leaves about 3
  // units outside the drop.
  c.outline(6, Canvas::ink());
  c.fill(kWhite);
  cairo_new_path(cr);
}

void juiceLine(Canvas& c) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height();
  cairo_new_path(cr);
  cairo_move_to(cr, 0, h);
  // The top edge has 34 points, 20 units apart at width 660, and waves between y 1 and 7. Below
  // it, the strip is solid white to the bottom.
  for (int i = 0; i <= 33; ++i) cairo_line_to(cr, i * w / 33, 4 + 3 * std::sin(i * 1.2));
  cairo_line_to(cr, w, h);
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);
}

// Draws the static dial round the picture centre. The knob comes first, so the case, whose top is
// at y 22, covers its lower half.
void timerFace(Canvas& c) {
  cairo_t* cr = c.cr();
  double cx = 200, cy = 200;
  // Winding knob on top.
  c.roundRect(cx - 26, 4, 52, 40, 12);
  c.cartoon(kSteel, 5);
  c.circle(cx + 6, cy + 8, 178);
  c.fill(Color{0.2, 0.05, 0.2, 0.25});
  cairo_new_path(cr);
  c.circle(cx, cy, 178);
  c.cartoonRound(tangerine, 7);
  c.circle(cx, cy, 146);
  c.shadeRound(cream, 0.5, 0.1);
  c.outline(5);
  cairo_new_path(cr);
  for (int i = 0; i < 60; ++i) {
    // Marks are 6 degrees apart, clockwise from the top. Every fifth starts farther in, at 116
    // instead of 128, and all end at 138, inside the face's radius of 146.
    double a = -M_PI / 2 + i * M_PI / 30, r0 = i % 5 == 0 ? 116 : 128;
    cairo_new_path(cr);
    cairo_move_to(cr, cx + r0 * std::cos(a), cy + r0 * std::sin(a));
    cairo_line_to(cr, cx + 138 * std::cos(a), cy + 138 * std::sin(a));
    cairo_set_line_width(cr, i % 5 == 0 ? 6 : 3);
    cairo_set_source_rgb(cr, Canvas::ink().r, Canvas::ink().g, Canvas::ink().b);
    cairo_stroke(cr);
  }
  for (int i = 0; i < 12; i += 3) {
    // The labels 0, 15, 30 and 45 go to the top, right, bottom and left. For i = 3 the angle is 0,
    // which puts "15" at (292, 200).
    double a = -M_PI / 2 + i * M_PI / 6;
    c.text(std::to_string(i * 5), cx + 92 * std::cos(a), cy + 92 * std::sin(a), 34, berry, 0);
  }
  // The "ready" end of the dial.
  c.star(cx, cy - 160, 14, 6, 5);
  c.fill(lemon);
  cairo_new_path(cr);
  c.circle(cx, cy, 146);
  c.gloss(cx - 60, cy - 80, 60, 22, 0.5);
}

void timerArm(Canvas& c) {
  cairo_t* cr = c.cr();
  double cx = 30, cy = 160;  // the pivot: the picture centre
  cairo_new_path(cr);
  // The tip is 140 above the pivot, just within the face's radius of 146, and a short tail reaches
  // 30 below it. The empty space under the tail keeps the pivot in the middle, so the arm can turn
  // about the picture centre.
  cairo_move_to(cr, cx - 10, cy);
  cairo_line_to(cr, cx - 3, cy - 128);
  cairo_line_to(cr, cx, cy - 140);
  cairo_line_to(cr, cx + 3, cy - 128);
  cairo_line_to(cr, cx + 10, cy);
  cairo_line_to(cr, cx + 6, cy + 30);
  cairo_line_to(cr, cx - 6, cy + 30);
  cairo_close_path(cr);
  c.cartoon(berry, 4);
  c.circle(cx, cy, 20);
  c.cartoonRound(lemon, 5);
  c.circle(cx, cy, 6);
  c.fill(Canvas::ink());
  cairo_new_path(cr);
}

}  // namespace

// Registers every picture of the kitchen, plus the two timer pictures in the finish atlas. A size
// changed here needs matching coordinates in its painter.
void addKitchenArt(Catalog& k) {
  k.frame(kAtlasKitchen, "stove.png", 720, 720, stove);
  k.frame(kAtlasKitchen, "stove-overlay.png", 720, 720, stoveOverlay);
  k.frame(kAtlasKitchen, "sugar.png", 290, 96,
          [](Canvas& c) { surface(c, 138, 40, Color::hex(0xff9ec0), 1.0, true); });
  k.frame(kAtlasKitchen, "sugarwater.png", 310, 104,
          [](Canvas& c) { surface(c, 148, 44, Color::hex(0xcfeaff), 0.85, false); });
  k.frame(kAtlasKitchen, "cup1.png", 200, 214, [](Canvas& c) { cup(c, Color::hex(0xff9ec0), false); });
  k.frame(kAtlasKitchen, "cup2.png", 200, 214, [](Canvas& c) { cup(c, Color::hex(0x7cc8ff), true); });
  // The centre of this picture is (407, 250), and the pot's body is at (240, 256), which gives the
  // offset of 167 left and 6 down.
  k.frame(kAtlasKitchen, "pot.png", 814, 500, potTop);
  k.frame(kAtlasKitchen, "liquid0.png", 400, 400, liquidUnstirred);
  k.frame(kAtlasKitchen, "liquid1.png", 400, 400, liquidSwirl);
  k.frame(kAtlasKitchen, "liquid2.png", 400, 400, liquidCounter);
  k.frame(kAtlasKitchen, "liquid-still.png", 400, 400, liquidStill);
  k.frame(kAtlasKitchen, "spoon.png", 240, 360, spoon);
  k.frame(kAtlasKitchen, "machine1.png", static_cast<int>(kMachW), 330, machine);
  // The size equals the machine's window, 300 x 170, so the juice can fill the opening behind the
  // frame.
  k.frame(kAtlasKitchen, "machine-juice.png", 300, 170, machineJuice);
  k.frame(kAtlasKitchen, "machine-inside.png", 290, 150, machineInside);
  k.frame(kAtlasKitchen, "machine-inside-1.png", 270, 110, machineBubbles);
  k.frame(kAtlasKitchen, "bt_Juice_Normal.png", 130, 124, [](Canvas& c) { juiceButton(c, false); });
  k.frame(kAtlasKitchen, "bt_Juice_Tapped.png", 130, 124, [](Canvas& c) { juiceButton(c, true); });
  k.frame(kAtlasKitchen, "juiceLine.png", 660, 24, juiceLine);
  k.frame(kAtlasFinish, "timer.png", 400, 400, timerFace);
  k.frame(kAtlasFinish, "timer-arm.png", 60, 320, timerArm);
}

}  // namespace bake
