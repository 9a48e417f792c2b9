/*
 * Draws the buttons, icons and sparkle shared by several pictures directly onto a Canvas. Buttons
 * are stacked from the back: offset shadow, coloured face, light rim, then gloss. Most icons build
 * one closed path in fractions of s around their centre and hand it to whiteShape for ink and
 * fill, while the check mark is stroked and the hand is layered from separate parts. Shapes scale
 * with s, but ink widths stay fixed, so small icons look heavier.
 */
#include "art/Palette.h"

#include <cmath>

namespace bake {

namespace {

// Outlines first at double width, then fills over the inner half, so a value of 3 strokes 6 and
// shows 3 outside the shape. It needs the outline call to keep the path for the fill. The same
// order hides the lines where parts of one icon overlap.
void whiteShape(Canvas& c, double outlineW) {
  c.outline(outlineW * 2, Canvas::ink());
  c.fill(kWhite);
  cairo_new_path(c.cr());
}

}  // namespace

void roundButton(Canvas& c, Color base) {
  // Taking 6 off the radius leaves room for ink and shadow: a 100 x 100 canvas gives r = 44, and
  // the shadow, shifted down by 4, ends at 98.
  double w = c.width(), h = c.height(), r = std::min(w, h) / 2 - 6;
  c.circle(w / 2 + 3, h / 2 + 4, r);
  c.fill(Color{0.2, 0.05, 0.2, 0.25});
  c.circle(w / 2, h / 2, r);
  c.cartoonRound(base, 6);
  c.circle(w / 2, h / 2, r * 0.84);
  c.outline(3, base.lighter(0.45));
  cairo_new_path(c.cr());
  c.circle(w / 2, h / 2, r - 3);
  c.gloss(w / 2 - r * 0.3, h / 2 - r * 0.45, r * 0.5, r * 0.25, 0.55);
}

// The shadow reaches 3 to the right of the given box and 5 below it, so the caller has to leave
// that room. The corner radius follows the shorter side: 200 x 80 gives 30.4.
void pillButton(Canvas& c, double x, double y, double w, double h, Color base) {
  double r = std::min(w, h) * 0.38;
  c.roundRect(x + 3, y + 5, w, h, r);
  c.fill(Color{0.2, 0.05, 0.2, 0.25});
  c.roundRect(x, y, w, h, r);
  c.cartoon(base, 6);
  c.roundRect(x + 9, y + 9, w - 18, h - 18, r * 0.75);
  c.outline(3, base.lighter(0.45));
  cairo_new_path(c.cr());
  c.roundRect(x + 3, y + 3, w - 6, h - 6, r);
  c.gloss(x + w * 0.35, y + h * 0.22, w * 0.35, h * 0.16, 0.55, 0);
}

void iconNote(Canvas& c, double cx, double cy, double s) {
  cairo_t* cr = c.cr();
  cairo_new_path(cr);
  // Two beamed eighth notes.
  double hx1 = cx - 0.28 * s, hx2 = cx + 0.22 * s, hy = cy + 0.28 * s;
  // The scale is undone before anything is stroked, so the head is an ellipse but its outline
  // keeps an even width.
  cairo_save(cr);
  cairo_translate(cr, hx1, hy);
  cairo_scale(cr, 0.17 * s, 0.13 * s);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  // Without a new sub-path, a line would run from the first head to the second.
  cairo_new_sub_path(cr);
  cairo_save(cr);
  cairo_translate(cr, hx2, hy - 0.08 * s);
  cairo_scale(cr, 0.17 * s, 0.13 * s);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  // Each stem ends at the height of its head's centre, and its right edge, 0.17 s out, meets the
  // edge of the head. The second note sits 0.08 s higher throughout, which gives the beam its
  // slant.
  cairo_rectangle(cr, hx1 + 0.1 * s, cy - 0.38 * s, 0.07 * s, 0.66 * s);
  cairo_rectangle(cr, hx2 + 0.1 * s, cy - 0.46 * s, 0.07 * s, 0.66 * s);
  cairo_move_to(cr, hx1 + 0.1 * s, cy - 0.38 * s);
  cairo_line_to(cr, hx2 + 0.17 * s, cy - 0.46 * s);
  cairo_line_to(cr, hx2 + 0.17 * s, cy - 0.3 * s);
  cairo_line_to(cr, hx1 + 0.1 * s, cy - 0.22 * s);
  cairo_close_path(cr);
  // Heads, stems and beam overlap, and all run clockwise, so the winding rule fills them as one
  // shape; even-odd would leave gaps at the joints.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  whiteShape(c, 3);
}

void iconArrow(Canvas& c, double cx, double cy, double s, bool right) {
  cairo_t* cr = c.cr();
  // The sign mirrors every x offset around cx, so one list of points serves both directions.
  double d = right ? 1 : -1;
  cairo_new_path(cr);
  cairo_move_to(cr, cx - d * 0.42 * s, cy - 0.15 * s);
  cairo_line_to(cr, cx + d * 0.02 * s, cy - 0.15 * s);
  cairo_line_to(cr, cx + d * 0.02 * s, cy - 0.38 * s);
  cairo_line_to(cr, cx + d * 0.45 * s, cy);
  cairo_line_to(cr, cx + d * 0.02 * s, cy + 0.38 * s);
  cairo_line_to(cr, cx + d * 0.02 * s, cy + 0.15 * s);
  cairo_line_to(cr, cx - d * 0.42 * s, cy + 0.15 * s);
  cairo_close_path(cr);
  whiteShape(c, 3);
}

void iconHome(Canvas& c, double cx, double cy, double s) {
  cairo_t* cr = c.cr();
  cairo_new_path(cr);
  cairo_move_to(cr, cx, cy - 0.45 * s);
  cairo_line_to(cr, cx + 0.45 * s, cy - 0.05 * s);
  cairo_line_to(cr, cx + 0.3 * s, cy - 0.05 * s);
  cairo_line_to(cr, cx + 0.3 * s, cy + 0.4 * s);
  cairo_line_to(cr, cx + 0.1 * s, cy + 0.4 * s);
  cairo_line_to(cr, cx + 0.1 * s, cy + 0.12 * s);
  cairo_line_to(cr, cx - 0.1 * s, cy + 0.12 * s);
  cairo_line_to(cr, cx - 0.1 * s, cy + 0.4 * s);
  cairo_line_to(cr, cx - 0.3 * s, cy + 0.4 * s);
  cairo_line_to(cr, cx - 0.3 * s, cy - 0.05 * s);
  cairo_line_to(cr, cx - 0.45 * s, cy - 0.05 * s);
  cairo_close_path(cr);
  whiteShape(c, 3);
}

void iconReplay(Canvas& c, double cx, double cy, double s) {
  cairo_t* cr = c.cr();
  cairo_new_path(cr);
  double r = 0.3 * s, t = 0.1 * s;
  // The outer arc runs clockwise from -81 to 216 degrees and the inner one returns the other way,
  // so closing the path gives an open band from 0.2 s to 0.4 s with a gap at the upper left.
  cairo_arc(cr, cx, cy, r + t, -M_PI * 0.45, M_PI * 1.2);
  cairo_arc_negative(cr, cx, cy, r - t, M_PI * 1.2, -M_PI * 0.45);
  cairo_close_path(cr);
  whiteShape(c, 3);
  // Arrow head at the end of the ring, pointing on round it (clockwise).
  double a = M_PI * 1.25, px = cx + r * std::cos(a), py = cy + r * std::sin(a);
  // t points along the ring in the clockwise direction and n outwards from its centre. The tip
  // lies 0.2 s ahead along t and the base spans 0.2 s to each side along n, twice as wide as the
  // band.
  double tx = -std::sin(a), ty = std::cos(a), nx = std::cos(a), ny = std::sin(a);
  cairo_new_path(cr);
  cairo_move_to(cr, px + tx * 0.2 * s, py + ty * 0.2 * s);
  cairo_line_to(cr, px + nx * 0.2 * s - tx * 0.02 * s, py + ny * 0.2 * s - ty * 0.02 * s);
  cairo_line_to(cr, px - nx * 0.2 * s - tx * 0.02 * s, py - ny * 0.2 * s - ty * 0.02 * s);
  cairo_close_path(cr);
  whiteShape(c, 3);
}

void iconCheck(Canvas& c, double cx, double cy, double s) {
  cairo_t* cr = c.cr();
  cairo_new_path(cr);
  cairo_move_to(cr, cx - 0.4 * s, cy);
  cairo_line_to(cr, cx - 0.12 * s, cy + 0.3 * s);
  cairo_line_to(cr, cx + 0.42 * s, cy - 0.32 * s);
  // An open line has no inside to fill, so it is stroked twice: 6 wider in ink, then in white,
  // leaving 3 of ink on each side. The first stroke has to preserve the path for the second.
  cairo_set_line_width(cr, 0.2 * s + 6);
  cairo_set_source_rgba(cr, Canvas::ink().r, Canvas::ink().g, Canvas::ink().b, 1);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 0.2 * s);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_stroke(cr);
}

void iconPlay(Canvas& c, double cx, double cy, double s) {
  cairo_t* cr = c.cr();
  std::vector<double> pts = {cx - 0.3 * s, cy - 0.4 * s, cx + 0.42 * s, cy, cx - 0.3 * s, cy + 0.4 * s};
  cairo_new_path(cr);
  cairo_move_to(cr, pts[0], pts[1]);
  cairo_line_to(cr, pts[2], pts[3]);
  cairo_line_to(cr, pts[4], pts[5]);
  cairo_close_path(cr);
  whiteShape(c, 3);
}

void iconHand(Canvas& c, double cx, double cy, double s, double alpha) {
  // A pointing hand, tilted a little: index finger up, three folded fingers, the thumb
  // across them, and a cuff.
  cairo_t* cr = c.cr();
  Color skin = Color::hex(0xffd9b8, alpha), shade = Color::hex(0xf0b890, alpha),
        ink = Canvas::ink().withAlpha(alpha);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, -12 * M_PI / 180);
  // Places a part in fractions of s from the hand's centre, within the tilted matrix. Later parts
  // cover earlier ones, so the order of the calls matters: the palm hides the root of the index
  // finger, and the cuff hides the lower edge of the palm.
  auto part = [&](double x, double y, double w, double h, double r, Color col) {
    c.roundRect(x * s, y * s, w * s, h * s, r * s);
    c.fill(col);
    c.outline(4, ink);
    cairo_new_path(cr);
  };
  part(-0.1, -0.52, 0.2, 0.62, 0.1, skin);                                          // index finger
  part(-0.3, -0.06, 0.6, 0.46, 0.16, skin);                                         // palm
  // The fingers are 0.13 wide but only 0.12 apart, so each slightly covers the one before and no
  // gap shows.
  for (int i = 0; i < 3; ++i) part(-0.06 + i * 0.12, -0.1, 0.13, 0.2, 0.06, skin);  // folded fingers
  part(-0.36, 0.0, 0.24, 0.16, 0.08, shade);                                        // thumb
  part(-0.3, 0.36, 0.6, 0.14, 0.05, Color::hex(0x3fb6f0, alpha));                   // cuff
  cairo_restore(cr);
}

void sparkle(Canvas& c, double cx, double cy, double r, Color col) {
  cairo_t* cr = c.cr();
  cairo_new_path(cr);
  cairo_move_to(cr, cx, cy - r);
  // Both control points sit at the same spot close to the centre, which pulls each side inwards
  // and leaves thin points. With r = 50 they are 6 away on each axis.
  cairo_curve_to(cr, cx + r * 0.12, cy - r * 0.12, cx + r * 0.12, cy - r * 0.12, cx + r, cy);
  cairo_curve_to(cr, cx + r * 0.12, cy + r * 0.12, cx + r * 0.12, cy + r * 0.12, cx, cy + r);
  cairo_curve_to(cr, cx - r * 0.12, cy + r * 0.12, cx - r * 0.12, cy + r * 0.12, cx - r, cy);
  cairo_curve_to(cr, cx - r * 0.12, cy - r * 0.12, cx - r * 0.12, cy - r * 0.12, cx, cy - r);
  cairo_close_path(cr);
  c.fill(col);
  cairo_new_path(cr);
}

}  // namespace bake
