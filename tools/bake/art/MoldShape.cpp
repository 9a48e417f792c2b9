/*
 * Builds the candy outlines as cairo paths and paints both the candy body and the tray from them.
 * moldShapePath is the single source of the shapes: paintCandy fills, clips and glosses with it,
 * while paintTray uses it to erase a hollow, so a change to an outline moves candy and hollow
 * together. It replaces the current path, so the painters call it again, or keep a copy, whenever
 * an earlier step has used the path up.
 */
#include "art/MoldShape.h"

#include <cmath>

#include "art/Palette.h"

namespace bake {

namespace {

void sub(cairo_t* cr) { cairo_new_sub_path(cr); }

// The new sub-path is needed because cairo_arc otherwise draws a line from the current point to
// the start of the arc, which would tie this circle to the part before it.
void addCircle(cairo_t* cr, double x, double y, double r) {
  sub(cr);
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
  cairo_close_path(cr);
}

// Draws a unit circle under a scaled matrix. Points are transformed as they are added, so the
// restore keeps the ellipse but stops a later stroke from being stretched. Neither rx nor ry may
// be zero, since cairo cannot invert such a matrix.
void addEllipse(cairo_t* cr, double x, double y, double rx, double ry, double turn = 0) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, turn);
  cairo_scale(cr, rx, ry);
  sub(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_close_path(cr);
  cairo_restore(cr);
}

}  // namespace

// Discards the current path and leaves the winding fill rule set on the context. Any n outside 1
// to 5 gives the fish.
void moldShapePath(Canvas& c, int n, double cx, double cy, double s) {
  cairo_t* cr = c.cr();
  cairo_new_path(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  switch (n) {
    case 1:
      addCircle(cr, cx, cy, 0.48 * s);
      break;
    case 2:
      c.heart(cx, cy + 0.02 * s, 1.0 * s);
      break;
    case 3: {
      std::vector<double> xy;
      for (int i = 0; i < 10; ++i) {
        // Even points are tips and odd ones the notches between them, 36 degrees apart, starting
        // straight up because y grows downwards. With s = 400 the radii are 208 and 100.
        double a = -M_PI / 2 + i * M_PI / 5, r = (i % 2 == 0 ? 0.52 : 0.25) * s;
        xy.push_back(cx + r * std::cos(a));
        xy.push_back(cy + 0.04 * s + r * std::sin(a));
      }
      // Straight sides with rounded points: line segments between arcs of small radius.
      cairo_new_path(cr);
      for (int i = 0; i < 10; ++i) {
        double x = xy[2 * i], y = xy[2 * i + 1];
        // Adding 9 modulo 10 steps back one point without going negative: point 0 has point 9
        // before it.
        double px = xy[2 * ((i + 9) % 10)], py = xy[2 * ((i + 9) % 10) + 1];
        double nx = xy[2 * ((i + 1) % 10)], ny = xy[2 * ((i + 1) % 10) + 1];
        // Share of an edge given up to the rounding at this end. Each edge joins a tip and a
        // notch, so 0.22 + 0.18 leaves 60 percent of it straight.
        double k = i % 2 == 0 ? 0.22 : 0.18;
        double ax = x + (px - x) * k, ay = y + (py - y) * k, bx = x + (nx - x) * k, by = y + (ny - y) * k;
        if (i == 0)
          cairo_move_to(cr, ax, ay);
        else
          cairo_line_to(cr, ax, ay);
        // With both control points on the corner, the curve leaves along one edge and arrives
        // along the other, so it meets the straight parts without a kink.
        cairo_curve_to(cr, x, y, x, y, bx, by);
      }
      cairo_close_path(cr);
      break;
    }
    case 4:
      addCircle(cr, cx, cy - 0.24 * s, 0.2 * s);              // head
      addCircle(cr, cx - 0.16 * s, cy - 0.4 * s, 0.085 * s);  // ears
      addCircle(cr, cx + 0.16 * s, cy - 0.4 * s, 0.085 * s);
      addEllipse(cr, cx, cy + 0.12 * s, 0.22 * s, 0.25 * s);                 // body
      // A positive turn is clockwise on screen, so the left arm's upper end leans towards the body
      // and its lower end outwards; the right arm mirrors it.
      addEllipse(cr, cx - 0.22 * s, cy + 0.0 * s, 0.08 * s, 0.15 * s, 0.6);  // arms
      addEllipse(cr, cx + 0.22 * s, cy + 0.0 * s, 0.08 * s, 0.15 * s, -0.6);
      addEllipse(cr, cx - 0.14 * s, cy + 0.36 * s, 0.11 * s, 0.1 * s);  // feet
      addEllipse(cr, cx + 0.14 * s, cy + 0.36 * s, 0.11 * s, 0.1 * s);
      break;
    case 5:
      // Petal centres lie 0.28 s from the middle and from their neighbours, less than two radii of
      // 0.2 s, so the petals overlap; the disc added afterwards closes the centre.
      for (int i = 0; i < 6; ++i) {
        double a = -M_PI / 2 + i * M_PI / 3;
        addCircle(cr, cx + 0.28 * s * std::cos(a), cy + 0.28 * s * std::sin(a), 0.2 * s);
      }
      addCircle(cr, cx, cy, 0.26 * s);
      break;
    default:
      addEllipse(cr, cx - 0.06 * s, cy, 0.36 * s, 0.27 * s);
      // The tail starts inside the body ellipse, and the fin's base lies inside it too, so all
      // three join into one shape. They run clockwise on screen like the arcs, so their windings
      // add up; a part drawn the other way would cancel out and leave a hole where it overlaps.
      sub(cr);
      cairo_move_to(cr, cx + 0.2 * s, cy);
      cairo_curve_to(cr, cx + 0.34 * s, cy - 0.1 * s, cx + 0.42 * s, cy - 0.24 * s, cx + 0.5 * s,
                     cy - 0.26 * s);
      cairo_curve_to(cr, cx + 0.46 * s, cy - 0.1 * s, cx + 0.46 * s, cy + 0.1 * s, cx + 0.5 * s,
                     cy + 0.26 * s);
      cairo_curve_to(cr, cx + 0.42 * s, cy + 0.24 * s, cx + 0.34 * s, cy + 0.1 * s, cx + 0.2 * s, cy);
      cairo_close_path(cr);
      // A top fin.
      sub(cr);
      cairo_move_to(cr, cx - 0.22 * s, cy - 0.22 * s);
      cairo_curve_to(cr, cx - 0.14 * s, cy - 0.38 * s, cx + 0.06 * s, cy - 0.36 * s, cx + 0.12 * s,
                     cy - 0.2 * s);
      cairo_close_path(cr);
      break;
  }
}

// Numbers above 6 wrap round, so 7 gets the colour of 1. n must be at least 1, as 0 would give
// index -1.
Color moldTrayColor(int n) {
  using namespace palette;
  const Color colors[6] = {sky, bubblegum, lemon, mint, grape.lighter(0.3), tangerine};
  return colors[(n - 1) % 6];
}

void paintCandy(Canvas& c, int n, double cx, double cy, double s) {
  cairo_t* cr = c.cr();
  moldShapePath(c, n, cx, cy, s);
  c.fill(kWhite);
  cairo_new_path(cr);
  // Bright in the middle, darker towards the rim: a soft, rounded gummy.
  c.distanceShade(Color::hex(0x8e8e9c), Color::hex(0xfbfbfb), 0.16 * s);
  // Light from the top left.
  moldShapePath(c, n, cx, cy, s);
  // cairo_clip uses up the path and holds until the restore, which keeps the paint below inside
  // the candy but leaves the grooves unclipped.
  cairo_save(cr);
  cairo_clip(cr);
  // The gradient runs corner to corner: white at 25 percent fades out by the middle, then a dark
  // violet grows to 18 percent at the bottom right.
  cairo_pattern_t* p = cairo_pattern_create_linear(cx - s / 2, cy - s / 2, cx + s / 2, cy + s / 2);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.25);
  cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 0);
  cairo_pattern_add_color_stop_rgba(p, 1, 0.2, 0.1, 0.3, 0.18);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
  // Moulded details, drawn as faint grooves.
  cairo_set_source_rgba(cr, 0.55, 0.55, 0.62, 0.55);
  cairo_set_line_width(cr, 0.015 * s);
  cairo_new_path(cr);
  switch (n) {
    case 1:  // a lollipop swirl
      // Two and a half turns, with the radius growing from 0.02 s to 0.38 s, inside the 0.48 s
      // disc. The first cairo_line_to acts as a move because the path was just cleared.
      for (int i = 0; i <= 120; ++i) {
        double t = i / 120.0, a = t * 5 * M_PI, r = (0.02 + 0.36 * t) * s;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
      }
      cairo_stroke(cr);
      break;
    case 4:
      for (int e = -1; e <= 1; e += 2) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + e * 0.07 * s, cy - 0.27 * s, 0.025 * s, 0, 2 * M_PI);
      }
      cairo_fill(cr);
      cairo_new_sub_path(cr);
      // From 0.15 to 0.85 pi the arc passes through its lowest point, which makes a smile. The
      // filled eyes have already used up their path, so only the mouth and the belly ring are
      // stroked.
      cairo_arc(cr, cx, cy - 0.19 * s, 0.05 * s, 0.15 * M_PI, 0.85 * M_PI);
      cairo_new_sub_path(cr);
      cairo_arc(cr, cx, cy + 0.14 * s, 0.12 * s, 0, 2 * M_PI);
      cairo_stroke(cr);
      break;
    case 5:
      cairo_new_sub_path(cr);
      cairo_arc(cr, cx, cy, 0.14 * s, 0, 2 * M_PI);
      cairo_stroke(cr);
      break;
    case 6:
      cairo_new_sub_path(cr);
      cairo_arc(cr, cx - 0.26 * s, cy - 0.05 * s, 0.035 * s, 0, 2 * M_PI);
      cairo_fill(cr);
      for (int i = 0; i < 3; ++i) {
        cairo_new_sub_path(cr);
        // Each arc spans about 52 degrees either side of the x axis, so the scales bulge towards
        // the tail.
        cairo_arc(cr, cx - 0.02 * s + i * 0.09 * s, cy, 0.1 * s, -0.9, 0.9);
      }
      cairo_stroke(cr);
      break;
    default:
      break;
  }
  // A highlight that stays light under any tint.
  moldShapePath(c, n, cx, cy, s);
  c.gloss(cx - 0.18 * s, cy - 0.2 * s, 0.14 * s, 0.06 * s, 0.7);
}

void paintTray(Canvas& c, int n, double cx, double cy, double w, double h, double shapeSize) {
  cairo_t* cr = c.cr();
  Color tray = moldTrayColor(n);
  // Plastic tray with the hollow cut out (even-odd).
  double bw = w - 10, bh = h - 14;
  c.roundRect(cx - bw / 2 + 4, cy - bh / 2 + 8, bw, bh, 60);
  c.fill(Color{0.2, 0.05, 0.2, 0.25});
  cairo_new_path(cr);
  c.roundRect(cx - bw / 2, cy - bh / 2, bw, bh, 60);
  // Copied now because moldShapePath clears the current path. Both copies belong to this function
  // and must be destroyed at its end.
  cairo_path_t* rect = cairo_copy_path(cr);
  // Slightly larger than the candy, so a candy of 400 lies in a hollow built at 406.
  moldShapePath(c, n, cx, cy, shapeSize * 1.015);
  cairo_path_t* hole = cairo_copy_path(cr);
  cairo_new_path(cr);
  cairo_save(cr);
  // Tray body minus the hollow: fill the tray, then erase the hollow.
  cairo_append_path(cr, rect);
  c.shade(tray, 0.35, 0.25);
  c.outline(7);
  cairo_new_path(cr);
  cairo_append_path(cr, hole);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  // CLEAR wipes colour and alpha whatever the source, so the hollow becomes transparent;
  // addChooserArt relies on that to slide the candy underneath. The path is preserved for the film
  // and lips, and OVER must come back first or the film would erase too.
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_fill_preserve(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  // The hollow: a faint film and a dark lip round its edge.
  cairo_set_source_rgba(cr, 1, 1, 1, 0.16);
  cairo_fill_preserve(cr);
  c.outerOutline(12, tray.darker(0.3));
  c.outerOutline(5, Canvas::ink());
  cairo_new_path(cr);
  cairo_restore(cr);
  // Inner lip of the tray.
  c.roundRect(cx - bw / 2 + 12, cy - bh / 2 + 12, bw - 24, bh - 24, 48);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  cairo_path_destroy(rect);
  cairo_path_destroy(hole);
}

}  // namespace bake
