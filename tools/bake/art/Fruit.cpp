/*
 * Draws the flavour pictures from cairo paths, choosing the painter by flavour number:
 * drawFlavorIcon gives the whole item and drawFruitHalf a cut half. The painters take a centre and
 * a size s and place their parts as fractions of s, while most outline widths stay fixed in
 * pixels. They share small helpers for leaves, stems, glossy balls and scattered dots. Parts are
 * painted from back to front, so the order of calls decides what hides what. The current path is
 * shared state on the canvas, which is why it is cleared so often between shapes.
 */
#include "art/Fruit.h"

#include <cmath>

#include "art/Catalog.h"
#include "art/Palette.h"

namespace bake {

namespace {

using namespace palette;

const Color kLeaf = Color::hex(0x5cc23a);
const Color kStem = Color::hex(0x8a5a2b);

// The leaf grows from its base at (x, y) to a tip s away. At 0 degrees it points right, and since
// y runs downward, -90 points straight up.
void leaf(Canvas& c, double x, double y, double s, double turnDeg) {
  cairo_t* cr = c.cr();
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, turnDeg * M_PI / 180);
  cairo_new_path(cr);
  cairo_move_to(cr, 0, 0);
  cairo_curve_to(cr, s * 0.3, -s * 0.35, s * 0.8, -s * 0.3, s, 0);
  cairo_curve_to(cr, s * 0.8, s * 0.3, s * 0.3, s * 0.35, 0, 0);
  cairo_close_path(cr);
  // cairo transforms points as they are added, so the path keeps its tilt after the restore, while
  // the painting below works in the caller's coordinates.
  cairo_restore(cr);
  c.cartoon(kLeaf, 4);
}

void stem(Canvas& c, double x0, double y0, double x1, double y1, double bend, double w) {
  cairo_t* cr = c.cr();
  cairo_new_path(cr);
  cairo_move_to(cr, x0, y0);
  // Both control points sit at mid height. The first is pushed sideways by the whole bend and the
  // second by 0.3 of it, so the curve is strongest near the start.
  cairo_curve_to(cr, x0 + bend, (y0 + y1) / 2, x1 + bend * 0.3, (y0 + y1) / 2, x1, y1);
  // A wider dark stroke under the brown one leaves a 3 pixel border on each side, whatever w is.
  cairo_set_line_width(cr, w + 6);
  cairo_set_source_rgb(cr, Canvas::ink().r, Canvas::ink().g, Canvas::ink().b);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, w);
  cairo_set_source_rgb(cr, kStem.r, kStem.g, kStem.b);
  cairo_stroke(cr);
}

// The shared round body: shading and outline use the same ellipse path, then the gloss goes on the
// upper left, scaled with the radii so that it suits any size.
void ballFruit(Canvas& c, double cx, double cy, double rx, double ry, Color col) {
  c.ellipse(cx, cy, rx, ry);
  c.shadeRound(col, 0.4, 0.3);
  c.outline(5);
  c.gloss(cx - rx * 0.35, cy - ry * 0.4, rx * 0.35, ry * 0.18, 0.6);
}

void dots(Canvas& c, double cx, double cy, double rx, double ry, int n, double r, Color col, uint32_t seed) {
  // Starting from the given seed on every call makes the same fruit come out with the same dots
  // each time.
  uint32_t s = seed;
  for (int i = 0; i < n; ++i) {
    s = s * 1664525u + 1013904223u;
    // The remainder runs from 0 to 6282, so this is an angle of nearly a full turn in thousandths
    // of a radian.
    double a = (s >> 8) % 6283 / 1000.0;
    s = s * 1664525u + 1013904223u;
    // The square root spreads the dots evenly over the area; a plain fraction would crowd them at
    // the centre. The 0.8 keeps their centres off the rim: a remainder of 250 gives 0.5 * 0.8 =
    // 0.4 of the radius.
    double d = std::sqrt(((s >> 8) % 1000) / 1000.0) * 0.8;
    c.ellipse(cx + rx * d * std::cos(a), cy + ry * d * std::sin(a), r, r * 1.4);
    c.fill(col);
    cairo_new_path(c.cr());
  }
}

void cherry(Canvas& c, double cx, double cy, double s) {
  // Both stems and the leaf meet at one point above the fruit. They are drawn first, and their
  // lower ends lie inside the balls painted afterwards, which hide them.
  stem(c, cx - 0.2 * s, cy + 0.05 * s, cx + 0.08 * s, cy - 0.42 * s, -0.05 * s, 0.04 * s);
  stem(c, cx + 0.22 * s, cy + 0.12 * s, cx + 0.08 * s, cy - 0.42 * s, 0.08 * s, 0.04 * s);
  leaf(c, cx + 0.08 * s, cy - 0.42 * s, 0.3 * s, -20);
  Color red = Color::rgb(233, 0, 88);
  ballFruit(c, cx - 0.2 * s, cy + 0.2 * s, 0.2 * s, 0.2 * s, red);
  ballFruit(c, cx + 0.22 * s, cy + 0.27 * s, 0.2 * s, 0.2 * s, red.darker(0.05));
}

void lemonShape(Canvas& c, double cx, double cy, double s) {
  // The list holds x, y pairs in order around the shape. The left and right points at half of s
  // form the lemon's two tips.
  c.smoothClosed({cx - 0.5 * s, cy, cx - 0.3 * s, cy - 0.3 * s, cx + 0.3 * s, cy - 0.3 * s, cx + 0.5 * s, cy,
                  cx + 0.3 * s, cy + 0.3 * s, cx - 0.3 * s, cy + 0.3 * s});
  c.shadeRound(flavorColor(2).mix(Color::rgb(255, 220, 40), 0.4), 0.4, 0.25);
  c.outline(5);
  c.gloss(cx - 0.15 * s, cy - 0.14 * s, 0.18 * s, 0.06 * s, 0.6);
  leaf(c, cx + 0.2 * s, cy - 0.25 * s, 0.28 * s, -30);
}

void apple(Canvas& c, double cx, double cy, double s, Color col) {
  stem(c, cx, cy - 0.25 * s, cx + 0.04 * s, cy - 0.46 * s, 0.03 * s, 0.05 * s);
  // The first point lies lower than the shoulders beside it, 0.26 against 0.36 of s above the
  // centre, which makes the dip where the stem comes out.
  c.smoothClosed({cx, cy - 0.26 * s, cx + 0.25 * s, cy - 0.36 * s, cx + 0.45 * s, cy - 0.1 * s, cx + 0.35 * s,
                  cy + 0.3 * s, cx, cy + 0.38 * s, cx - 0.35 * s, cy + 0.3 * s, cx - 0.45 * s, cy - 0.1 * s,
                  cx - 0.25 * s, cy - 0.36 * s});
  c.shadeRound(col, 0.4, 0.3);
  c.outline(5);
  c.gloss(cx - 0.18 * s, cy - 0.12 * s, 0.14 * s, 0.08 * s, 0.6);
  leaf(c, cx + 0.04 * s, cy - 0.4 * s, 0.26 * s, -15);
}

void berryCluster(Canvas& c, double cx, double cy, double s) {
  Color blue = flavorColor(4).darker(0.1);
  // The upper berry is last so that it overlaps the two below. Each crown is painted straight
  // after its own ball, so a later berry can cover part of an earlier crown.
  const double pos[3][2] = {{-0.2, 0.1}, {0.22, 0.12}, {0, -0.17}};
  for (const auto& p : pos) {
    double x = cx + p[0] * s, y = cy + p[1] * s;
    ballFruit(c, x, y, 0.22 * s, 0.22 * s, blue);
    c.star(x, y - 0.1 * s, 0.07 * s, 0.03 * s, 5);
    c.fill(blue.darker(0.45));
    cairo_new_path(c.cr());
  }
}

void grapes(Canvas& c, double cx, double cy, double s) {
  stem(c, cx, cy - 0.3 * s, cx + 0.05 * s, cy - 0.48 * s, 0.03 * s, 0.05 * s);
  leaf(c, cx + 0.05 * s, cy - 0.42 * s, 0.28 * s, -10);
  Color purple = flavorColor(5);
  // Rows of three, two and one, listed from the top, so that the lower grapes overlap the upper
  // ones. The stem and leaf are already down and end up behind the bunch.
  const double pos[][2] = {{-0.24, -0.2}, {0, -0.22}, {0.24, -0.2}, {-0.12, 0.02}, {0.12, 0.02}, {0, 0.24}};
  for (const auto& p : pos) ballFruit(c, cx + p[0] * s, cy + p[1] * s, 0.14 * s, 0.14 * s, purple);
}

void strawberry(Canvas& c, double cx, double cy, double s) {
  c.smoothClosed({cx, cy + 0.45 * s, cx + 0.3 * s, cy + 0.15 * s, cx + 0.4 * s, cy - 0.18 * s, cx + 0.15 * s,
                  cy - 0.3 * s, cx - 0.15 * s, cy - 0.3 * s, cx - 0.4 * s, cy - 0.18 * s, cx - 0.3 * s,
                  cy + 0.15 * s});
  c.shadeRound(flavorColor(6).mix(Color::rgb(255, 40, 70), 0.4), 0.35, 0.3);
  c.outline(5);
  cairo_new_path(c.cr());
  // With the 0.8 limit in dots, the seeds stay within 0.24 * s of the centre, inside the outline.
  dots(c, cx, cy, 0.3 * s, 0.3 * s, 14, 0.02 * s, Color::hex(0xfff3a0), 7);
  // Five leaves fan out from one point, from -160 to -20 degrees in steps of 35, and cover the
  // flat top of the berry.
  for (int i = -2; i <= 2; ++i) leaf(c, cx, cy - 0.3 * s, 0.2 * s, -90 + i * 35);
}

void orange(Canvas& c, double cx, double cy, double s, Color col) {
  ballFruit(c, cx, cy + 0.04 * s, 0.4 * s, 0.4 * s, col);
  dots(c, cx + 0.05 * s, cy + 0.08 * s, 0.3 * s, 0.3 * s, 10, 0.012 * s, col.darker(0.25), 3);
  leaf(c, cx + 0.02 * s, cy - 0.34 * s, 0.26 * s, -25);
}

void watermelon(Canvas& c, double cx, double cy, double s) {
  cairo_t* cr = c.cr();
  cairo_new_path(cr);
  // Going backwards from 0.92 to 0.08 pi passes through the bottom of the circle, and closing the
  // path adds the straight top edge. cairo_arc with the same angles would go round over the top
  // instead. The three radii of 0.5, 0.42 and 0.37 leave a skin band and a thin pale band around
  // the flesh.
  cairo_arc_negative(cr, cx, cy - 0.2 * s, 0.5 * s, M_PI * 0.92, M_PI * 0.08);
  cairo_close_path(cr);
  c.fill(Color::rgb(70, 180, 60));
  c.outline(5);
  cairo_new_path(cr);
  cairo_arc_negative(cr, cx, cy - 0.2 * s, 0.42 * s, M_PI * 0.92, M_PI * 0.08);
  cairo_close_path(cr);
  c.fill(Color::hex(0xf4ffe0));
  cairo_new_path(cr);
  cairo_arc_negative(cr, cx, cy - 0.2 * s, 0.37 * s, M_PI * 0.92, M_PI * 0.08);
  cairo_close_path(cr);
  c.shade(flavorColor(8).mix(Color::rgb(255, 80, 90), 0.4), 0.3, 0.15);
  cairo_new_path(cr);
  for (int i = 0; i < 5; ++i) {
    // Angles from a quarter to three quarters of pi centre the five seeds on the bottom of the
    // slice. Their ring at 0.22 * s lies well within the flesh.
    double a = M_PI * (0.25 + i * 0.125);
    c.ellipse(cx + 0.22 * s * std::cos(a), cy - 0.2 * s + 0.22 * s * std::sin(a), 0.025 * s, 0.04 * s);
    c.fill(Canvas::ink());
    cairo_new_path(cr);
  }
}

void coconut(Canvas& c, double cx, double cy, double s) {
  ballFruit(c, cx, cy, 0.42 * s, 0.4 * s, Color::hex(0x8a5a34));
  // The white flesh is shifted right by 0.05 * s, so the shell looks thicker on the left: 0.17 * s
  // there against 0.07 on the right. The hollow below uses the same centre.
  c.ellipse(cx + 0.05 * s, cy - 0.02 * s, 0.3 * s, 0.28 * s);
  c.fill(Color::hex(0xfbfbe6));
  c.outline(4);
  cairo_new_path(c.cr());
  c.ellipse(cx + 0.05 * s, cy - 0.02 * s, 0.18 * s, 0.16 * s);
  c.fill(Color::hex(0xe8f4ff));
  cairo_new_path(c.cr());
}

void pear(Canvas& c, double cx, double cy, double s) {
  stem(c, cx, cy - 0.3 * s, cx + 0.04 * s, cy - 0.48 * s, 0.03 * s, 0.05 * s);
  // The right side is listed downwards and the left side mirrors it upwards, so moving a point on
  // one side calls for the same move on the other.
  c.smoothClosed({cx, cy - 0.34 * s, cx + 0.14 * s, cy - 0.26 * s, cx + 0.18 * s, cy - 0.05 * s,
                  cx + 0.36 * s, cy + 0.2 * s, cx, cy + 0.44 * s, cx - 0.36 * s, cy + 0.2 * s, cx - 0.18 * s,
                  cy - 0.05 * s, cx - 0.14 * s, cy - 0.26 * s});
  c.shadeRound(flavorColor(10), 0.4, 0.3);
  c.outline(5);
  c.gloss(cx - 0.12 * s, cy + 0.04 * s, 0.1 * s, 0.08 * s, 0.6);
  leaf(c, cx + 0.04 * s, cy - 0.42 * s, 0.24 * s, -20);
}

void colaGlass(Canvas& c, double cx, double cy, double s) {
  cairo_t* cr = c.cr();
  cairo_new_path(cr);
  cairo_move_to(cr, cx - 0.3 * s, cy - 0.36 * s);
  cairo_line_to(cr, cx + 0.3 * s, cy - 0.36 * s);
  cairo_line_to(cr, cx + 0.22 * s, cy + 0.44 * s);
  cairo_line_to(cr, cx - 0.22 * s, cy + 0.44 * s);
  cairo_close_path(cr);
  c.shade(flavorColor(11).lighter(0.15), 0.25, 0.3);
  c.outline(5);
  cairo_new_path(cr);
  // The foam reaches from 0.42 to 0.3 of s above the centre, so it covers the rim of the glass at
  // 0.36.
  c.roundRect(cx - 0.32 * s, cy - 0.42 * s, 0.64 * s, 0.12 * s, 0.06 * s);
  c.cartoon(Color::hex(0xfff8f0), 4);
  for (int i = 0; i < 4; ++i) {
    // Each bubble is a step to the right and up from the last, making a rising trail inside the
    // glass.
    c.circle(cx - 0.1 * s + i * 0.07 * s, cy + 0.25 * s - i * 0.14 * s, 0.03 * s);
    c.fill(Color{1, 1, 1, 0.6});
    cairo_new_path(cr);
  }
  c.roundRect(cx + 0.08 * s, cy - 0.62 * s, 0.06 * s, 0.4 * s, 0.03 * s);
  c.cartoon(berry, 3);
}

void raspberry(Canvas& c, double cx, double cy, double s) {
  Color col = Color::rgb(210, 40, 144);
  // Rows are built from the bottom up, so higher beads overlap lower ones.
  for (int row = 0; row < 4; ++row)
    for (int i = 0; i <= row + 1 && i < 4; ++i) {
      // The rows hold 2, 3, 4 and 4 beads. Subtracting (n - 1) / 2.0 centres each row: with two
      // beads the offsets are -0.5 and 0.5 of the spacing. The division must stay in floating
      // point or even rows would sit off centre.
      int n = std::min(row + 2, 4);
      double x = cx + (i - (n - 1) / 2.0) * 0.17 * s, y = cy + 0.3 * s - row * 0.15 * s;
      if (i >= n) continue;
      ballFruit(c, x, y, 0.1 * s, 0.1 * s, col);
    }
  for (int i = -2; i <= 2; ++i) leaf(c, cx, cy - 0.2 * s, 0.18 * s, -90 + i * 35);
}

void peach(Canvas& c, double cx, double cy, double s) {
  ballFruit(c, cx, cy + 0.04 * s, 0.4 * s, 0.38 * s, Color::rgb(255, 175, 110));
  cairo_t* cr = c.cr();
  cairo_new_path(cr);
  // The crease begins just inside the top of the ball and ends just inside its bottom. The leaf is
  // drawn later and lies over its upper end.
  cairo_move_to(cr, cx - 0.02 * s, cy - 0.32 * s);
  cairo_curve_to(cr, cx - 0.14 * s, cy - 0.1 * s, cx - 0.12 * s, cy + 0.2 * s, cx + 0.02 * s, cy + 0.38 * s);
  cairo_set_line_width(cr, 4);
  cairo_set_source_rgba(cr, 0.8, 0.4, 0.3, 0.7);
  cairo_stroke(cr);
  leaf(c, cx, cy - 0.34 * s, 0.26 * s, -30);
}

void kiwi(Canvas& c, double cx, double cy, double s) {
  ballFruit(c, cx, cy, 0.44 * s, 0.34 * s, Color::hex(0x9b6b3c));
  dots(c, cx, cy, 0.4 * s, 0.3 * s, 26, 0.008 * s, Color::hex(0x6e4a28), 5);
}

void chocolate(Canvas& c, double cx, double cy, double s) {
  cairo_save(c.cr());
  // Everything up to the restore is placed around the origin, so the bar, its squares and the
  // wrapper tilt together as one piece.
  cairo_translate(c.cr(), cx, cy);
  cairo_rotate(c.cr(), -0.3);
  c.roundRect(-0.3 * s, -0.42 * s, 0.6 * s, 0.84 * s, 0.06 * s);
  c.cartoon(flavorColor(15).lighter(0.1), 5);
  // The third row of squares runs from 0.16 to 0.38 of s and vanishes under the wrapper, which
  // covers 0.1 to 0.44 and is therefore painted last. The wrapper is also 0.02 * s wider than the
  // bar on each side.
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 2; ++k) {
      c.roundRect(-0.24 * s + k * 0.25 * s, -0.36 * s + r * 0.26 * s, 0.22 * s, 0.22 * s, 0.03 * s);
      c.shade(Color::rgb(140, 75, 30), 0.2, 0.2);
      cairo_new_path(c.cr());
    }
  c.roundRect(-0.32 * s, 0.1 * s, 0.64 * s, 0.34 * s, 0.05 * s);
  c.cartoon(berry, 5);
  cairo_restore(c.cr());
}

void mango(Canvas& c, double cx, double cy, double s) {
  c.smoothClosed({cx - 0.38 * s, cy + 0.05 * s, cx - 0.2 * s, cy - 0.32 * s, cx + 0.2 * s, cy - 0.34 * s,
                  cx + 0.42 * s, cy - 0.05 * s, cx + 0.2 * s, cy + 0.35 * s, cx - 0.2 * s, cy + 0.34 * s});
  c.shadeRound(flavorColor(16), 0.45, 0.25);
  c.outline(5);
  c.gloss(cx - 0.15 * s, cy - 0.15 * s, 0.14 * s, 0.07 * s, 0.6);
  leaf(c, cx + 0.05 * s, cy - 0.32 * s, 0.28 * s, -40);
}

void banana(Canvas& c, double cx, double cy, double s) {
  cairo_t* cr = c.cr();
  cairo_new_path(cr);
  cairo_move_to(cr, cx - 0.42 * s, cy - 0.2 * s);
  // The first curve is the deep lower edge from the left tip to the right end; the second returns
  // along a shallower path, and the space between them is the banana. The brown cap is painted
  // afterwards over the right end.
  cairo_curve_to(cr, cx - 0.3 * s, cy + 0.4 * s, cx + 0.35 * s, cy + 0.35 * s, cx + 0.45 * s, cy - 0.3 * s);
  cairo_curve_to(cr, cx + 0.25 * s, cy + 0.1 * s, cx - 0.2 * s, cy + 0.12 * s, cx - 0.42 * s, cy - 0.2 * s);
  cairo_close_path(cr);
  c.shade(flavorColor(17), 0.35, 0.2);
  c.outline(5);
  cairo_new_path(cr);
  c.roundRect(cx + 0.4 * s, cy - 0.4 * s, 0.08 * s, 0.14 * s, 0.03 * s);
  c.cartoon(kStem, 3);
}

void honey(Canvas& c, double cx, double cy, double s) {
  c.roundRect(cx - 0.32 * s, cy - 0.22 * s, 0.64 * s, 0.62 * s, 0.2 * s);
  c.shadeRound(flavorColor(18).lighter(0.1), 0.4, 0.3);
  c.outline(5);
  c.gloss(cx - 0.15 * s, cy - 0.05 * s, 0.12 * s, 0.1 * s, 0.6);
  // The lid starts above the jar and reaches 0.04 * s below its top edge, hiding the join.
  c.roundRect(cx - 0.36 * s, cy - 0.34 * s, 0.72 * s, 0.16 * s, 0.05 * s);
  c.cartoon(Color::hex(0xe07a3a), 4);
  c.roundRect(cx - 0.22 * s, cy + 0.02 * s, 0.44 * s, 0.2 * s, 0.06 * s);
  c.fill(Color::hex(0xfff4e0));
  c.outline(3);
  cairo_new_path(c.cr());
  // A drip running over the lid.
  c.smoothClosed({cx + 0.1 * s, cy - 0.2 * s, cx + 0.2 * s, cy - 0.2 * s, cx + 0.17 * s, cy - 0.05 * s,
                  cx + 0.14 * s, cy});
  c.fill(Color::rgb(199, 131, 13));
  cairo_new_path(c.cr());
}

void pineapple(Canvas& c, double cx, double cy, double s) {
  for (int i = -2; i <= 2; ++i) leaf(c, cx, cy - 0.2 * s, 0.32 * s, -90 + i * 22);
  c.ellipse(cx, cy + 0.15 * s, 0.3 * s, 0.33 * s);
  c.shadeRound(flavorColor(19), 0.35, 0.3);
  c.outline(5);
  cairo_t* cr = c.cr();
  cairo_save(cr);
  // Limits the crossed lines to the body, using the ellipse path that is still current after the
  // outline. The lines run past the body at top and bottom, so they depend on this clip. The
  // restore lifts it again; otherwise later drawing on the canvas would be cut to the same
  // ellipse.
  cairo_clip_preserve(cr);
  cairo_new_path(cr);
  for (int i = -4; i <= 4; ++i) {
    cairo_move_to(cr, cx + i * 0.12 * s - 0.4 * s, cy - 0.2 * s);
    cairo_line_to(cr, cx + i * 0.12 * s + 0.4 * s, cy + 0.55 * s);
    cairo_move_to(cr, cx + i * 0.12 * s + 0.4 * s, cy - 0.2 * s);
    cairo_line_to(cr, cx + i * 0.12 * s - 0.4 * s, cy + 0.55 * s);
  }
  cairo_set_line_width(cr, 3);
  cairo_set_source_rgba(cr, 0.6, 0.35, 0.05, 0.7);
  // All lines go down in one stroke, so the translucent colour does not darken where they cross.
  cairo_stroke(cr);
  cairo_restore(cr);
  cairo_new_path(cr);
}

// The cut face: a half disc of flesh with a rim of skin.
void halfDisc(Canvas& c, double cx, double cy, double r, Color skin, Color flesh, double rim) {
  cairo_t* cr = c.cr();
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r, 0, M_PI);
  cairo_close_path(cr);
  c.shade(skin, 0.3, 0.3);
  c.outline(5);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r - rim, 0, M_PI);
  cairo_close_path(cr);
  c.shade(flesh, 0.25, 0.12);
  cairo_new_path(cr);
}

}  // namespace

// The flavour number is the same one flavorColor takes. Numbers outside 1 to 18 fall through to
// the pineapple, which is coloured as 19, so an unknown flavour still produces a picture.
void drawFlavorIcon(Canvas& c, int flavor, double cx, double cy, double s) {
  switch (flavor) {
    case 1:
      cherry(c, cx, cy, s);
      break;
    case 2:
      lemonShape(c, cx, cy, s);
      break;
    case 3:
      apple(c, cx, cy, s, flavorColor(3));
      break;
    case 4:
      berryCluster(c, cx, cy, s);
      break;
    case 5:
      grapes(c, cx, cy, s);
      break;
    case 6:
      strawberry(c, cx, cy, s);
      break;
    case 7:
      orange(c, cx, cy, s, flavorColor(7));
      break;
    case 8:
      // The slice's lowest point lies 0.3 * s below the centre it is given, so with this shift it
      // ends 0.4 * s below cy.
      watermelon(c, cx, cy + 0.1 * s, s);
      break;
    case 9:
      coconut(c, cx, cy, s);
      break;
    case 10:
      pear(c, cx, cy, s);
      break;
    case 11:
      colaGlass(c, cx, cy, s);
      break;
    case 12:
      raspberry(c, cx, cy, s);
      break;
    case 13:
      peach(c, cx, cy, s);
      break;
    case 14:
      kiwi(c, cx, cy, s);
      break;
    case 15:
      chocolate(c, cx, cy, s);
      break;
    case 16:
      mango(c, cx, cy, s);
      break;
    case 17:
      banana(c, cx, cy, s);
      break;
    case 18:
      honey(c, cx, cy, s);
      break;
    default:
      pineapple(c, cx, cy, s);
      break;
  }
}

void drawFruitHalf(Canvas& c, int flavor, double cx, double cy, double s) {
  // Here s is the full width. Lifting the flat edge by a quarter of the radius offsets a shape
  // that only extends downwards: with s = 200 it runs from cy - 25 to cy + 75.
  double r = s / 2, top = cy - r * 0.25;
  cairo_t* cr = c.cr();
  // Only the flavours listed have a cut face of their own; other numbers, 2 for example, take the
  // default one.
  switch (flavor) {
    case 1:
      halfDisc(c, cx, top, r, Color::rgb(200, 0, 70), Color::rgb(255, 90, 130), 0.1 * r);
      c.ellipse(cx, top + 0.3 * r, 0.2 * r, 0.16 * r);
      c.cartoon(Color::hex(0xf2d3a0), 3);
      break;
    case 3:
      halfDisc(c, cx, top, r, flavorColor(3).darker(0.1), Color::hex(0xfff6d8), 0.08 * r);
      for (int i = -1; i <= 1; i += 2) {
        c.ellipse(cx + i * 0.12 * r, top + 0.3 * r, 0.05 * r, 0.1 * r);
        c.fill(Color::hex(0x5a3520));
        cairo_new_path(cr);
      }
      break;
    case 4:
      halfDisc(c, cx, top, r, flavorColor(4).darker(0.15), Color::hex(0xbfe6a8), 0.12 * r);
      // The dots lie between 0.24 and 0.56 of r below the flat edge, because dots uses at most 0.8
      // of the 0.2 * r height.
      dots(c, cx, top + 0.4 * r, 0.4 * r, 0.2 * r, 8, 0.03 * r, Color::hex(0x6a8a50), 9);
      break;
    case 5:
      halfDisc(c, cx, top, r, flavorColor(5), Color::hex(0xd6f5b0), 0.1 * r);
      c.ellipse(cx, top + 0.35 * r, 0.08 * r, 0.12 * r);
      c.fill(Color::hex(0xa08040));
      cairo_new_path(cr);
      break;
    case 6:
      halfDisc(c, cx, top, r, flavorColor(6).darker(0.1), flavorColor(6).lighter(0.3), 0.12 * r);
      cairo_new_path(cr);
      // The pale core shares the flat edge with the outer disc, so the fruit still looks sliced by
      // one straight cut.
      cairo_arc(cr, cx, top, 0.45 * r, 0, M_PI);
      cairo_close_path(cr);
      c.fill(Color::hex(0xffe0e4));
      cairo_new_path(cr);
      dots(c, cx, top + 0.5 * r, 0.7 * r, 0.25 * r, 10, 0.025 * r, Color::hex(0xfff3a0), 4);
      break;
    case 7:
      halfDisc(c, cx, top, r, flavorColor(7), Color::hex(0xfff0c8), 0.1 * r);
      for (int i = 0; i < 5; ++i) {
        // Each wedge takes a fifth of the half turn less 0.05 radians at both ends, which leaves
        // gaps of 0.1 between neighbours. The radius of 0.82 against flesh of 0.9 keeps a pale
        // band under the skin.
        double a0 = M_PI * i / 5 + 0.05, a1 = M_PI * (i + 1) / 5 - 0.05;
        cairo_new_path(cr);
        cairo_move_to(cr, cx, top);
        // With the current point at the centre, cairo_arc first adds a straight side out to the
        // arc; closing the path adds the other side.
        cairo_arc(cr, cx, top, 0.82 * r, a0, a1);
        cairo_close_path(cr);
        c.shade(flavorColor(7).lighter(0.15), 0.3, 0.1);
        cairo_new_path(cr);
      }
      break;
    case 14:
      halfDisc(c, cx, top, r, Color::hex(0x8a5a30), flavorColor(14).lighter(0.15), 0.08 * r);
      cairo_new_path(cr);
      cairo_arc(cr, cx, top, 0.25 * r, 0, M_PI);
      cairo_close_path(cr);
      c.fill(Color::hex(0xf6ffd8));
      cairo_new_path(cr);
      for (int i = 0; i < 9; ++i) {
        // The half step puts the seeds at 10, 30 and so on to 170 degrees, so none sits on the cut
        // edge. At 0.42 * r they ring the core of 0.25 * r.
        double a = M_PI * (i + 0.5) / 9;
        c.ellipse(cx + 0.42 * r * std::cos(a), top + 0.42 * r * std::sin(a), 0.03 * r, 0.05 * r);
        c.fill(Canvas::ink());
        cairo_new_path(cr);
      }
      break;
    default:
      halfDisc(c, cx, top, r, Color::rgb(200, 150, 20), flavorColor(19).lighter(0.2), 0.1 * r);
      cairo_new_path(cr);
      cairo_arc(cr, cx, top, 0.22 * r, 0, M_PI);
      cairo_close_path(cr);
      c.fill(Color::hex(0xfff3b0));
      cairo_new_path(cr);
      break;
  }
  // Leaves an empty path for the caller in each case, including those that end with an outlined
  // shape.
  cairo_new_path(cr);
}

}  // namespace bake
