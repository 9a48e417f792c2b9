// Background, logos, the title and path buttons, and the buttons and hints several scenes share.
#include <cmath>

#include "art/Catalog.h"
#include "art/Palette.h"
#include "art/PathButton.h"

namespace bake {

namespace {

using namespace palette;

// Text that fits a width: the given size, or smaller.
void fitText(Canvas& c, const std::string& s, double cx, double cy, double size, double maxW, Color col,
             double outlineW) {
  // Width grows in step with the size, so one scaling is enough: 500 wide at size 58 with a limit
  // of 410 gives about 47.6. The outline is not measured and reaches half its width further on
  // each side.
  double w = c.textWidth(s, size);
  if (w > maxW) size *= maxW / w;
  c.text(s, cx, cy, size, col, outlineW);
}

void background(Canvas& c) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height();
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.42, 0.27, 0.72);
  cairo_pattern_add_color_stop_rgb(p, 0.45, 0.72, 0.36, 0.74);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.98, 0.6, 0.72);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
  // Soft wallpaper dots in diagonal rows.
  for (int row = 0; row < 22; ++row)
    for (int col = 0; col < 12; ++col) {
      // Odd rows move by 45, half the column spacing, which sets the dots on diagonals.
      double x = col * 90 + (row % 2) * 45, y = row * 70 + 20;
      // The dots of one row share a radius of 12, 15 or 18, chosen by the row modulo 3, because
      // col * 3 adds nothing to the remainder.
      c.circle(x, y, 12 + (row * 7 + col * 3) % 3 * 3);
      c.fill(Color{1, 1, 1, 0.08});
      cairo_new_path(cr);
    }
  // Big soft bubbles of light.
  const double bubbles[][3] = {
      {150, 230, 160}, {820, 420, 220}, {260, 900, 260}, {760, 1180, 190}, {520, 640, 120}};
  for (const auto& b : bubbles) {
    // The light fades to zero alpha exactly at the radius of the filled circle, so no edge shows.
    cairo_pattern_t* g = cairo_pattern_create_radial(b[0], b[1], 0, b[0], b[1], b[2]);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.14);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, b[0], b[1], b[2], 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }
  // Scattered sprinkles.
  Color colors[] = {lemon, mint, sky, bubblegum, cream};
  // A fixed start value makes the sprinkles fall in the same places on every bake. Each one takes
  // three steps of the generator, for x, y and angle; adding a step would move all that follow.
  // The low 8 bits are dropped because they repeat with short periods in such a generator.
  uint32_t s = 12345;
  for (int i = 0; i < 110; ++i) {
    s = s * 1103515245u + 12345u;
    double x = (s >> 8) % 960;
    s = s * 1103515245u + 12345u;
    // The ranges 960 and 1440 are the size bg.png is registered with in addFrontArt, so a change
    // there must be made here too.
    double y = (s >> 8) % 1440;
    s = s * 1103515245u + 12345u;
    double a = ((s >> 8) % 360) * M_PI / 180;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, a);
    // The sprinkle is centred on the origin so that it turns about its own middle.
    c.roundRect(-13, -4, 26, 8, 4);
    c.fill(colors[i % 5].withAlpha(0.35));
    cairo_new_path(cr);
    cairo_restore(cr);
  }
  // A frosting wave along the bottom, like icing on a cake.
  cairo_new_path(cr);
  cairo_move_to(cr, 0, h);
  // Thirteen points 80 apart reach from 0 to 960, the full width of the picture. At height 1440
  // the edge swings between 1270 and 1310, in straight segments.
  for (int i = 0; i <= 12; ++i) {
    double x = i * 80;
    cairo_line_to(cr, x, h - 150 - 20 * std::sin(i * 1.3));
  }
  cairo_line_to(cr, w, h);
  cairo_close_path(cr);
  c.fill(Color{1, 1, 1, 0.12});
  cairo_new_path(cr);
}

// The studio's mascot: a smiling gumdrop.
void gumdrop(Canvas& c, double cx, double cy, double s, Color col, bool face) {
  // Every measure is a share of s, so the figure scales as a whole. The body reaches 0.52 s above
  // the centre and about 0.46 s below it. studioLogo repeats this outline in fixed numbers, so a
  // change to the curves must be carried over there.
  cairo_t* cr = c.cr();
  cairo_new_path(cr);
  cairo_move_to(cr, cx - 0.5 * s, cy + 0.38 * s);
  cairo_curve_to(cr, cx - 0.56 * s, cy - 0.2 * s, cx - 0.3 * s, cy - 0.52 * s, cx, cy - 0.52 * s);
  cairo_curve_to(cr, cx + 0.3 * s, cy - 0.52 * s, cx + 0.56 * s, cy - 0.2 * s, cx + 0.5 * s, cy + 0.38 * s);
  cairo_curve_to(cr, cx + 0.2 * s, cy + 0.48 * s, cx - 0.2 * s, cy + 0.48 * s, cx - 0.5 * s, cy + 0.38 * s);
  cairo_close_path(cr);
  c.shadeRound(col, 0.45, 0.3);
  // The outline never gets thinner than 4, which takes over below a size of about 133; at 190 it
  // is 5.7.
  c.outline(std::max(4.0, s * 0.03));
  // Gloss needs the body's path as its clip and then clears it, so it has to come after the
  // shading and the outline.
  c.gloss(cx - 0.2 * s, cy - 0.3 * s, 0.18 * s, 0.09 * s, 0.7);
  // Sugar crystals.
  for (int i = 0; i < 14; ++i) {
    // Each crystal turns 2.4 radians, about 137.5 degrees, from the one before and takes the next
    // of four rings, from 0.12 s to 0.33 s. Neighbours in the sequence thus land far apart. The
    // factor 0.7 on the sine flattens the rings to suit the body.
    double a = i * 2.4, r = 0.12 * s + (i % 4) * 0.07 * s;
    c.roundRect(cx + r * std::cos(a) - 0.02 * s, cy + 0.05 * s + 0.7 * r * std::sin(a) - 0.02 * s, 0.04 * s,
                0.04 * s, 0.01 * s);
    c.fill(Color{1, 1, 1, 0.55});
    cairo_new_path(cr);
  }
  if (!face) return;
  // The two passes mirror the eye and the cheek, but the small white glint is shifted left in both
  // eyes, so the light seems to come from one side.
  for (int e = -1; e <= 1; e += 2) {
    c.ellipse(cx + e * 0.16 * s, cy - 0.02 * s, 0.055 * s, 0.075 * s);
    c.fill(Canvas::ink());
    cairo_new_path(cr);
    c.circle(cx + e * 0.16 * s - 0.018 * s, cy - 0.05 * s, 0.02 * s);
    c.fill(kWhite);
    cairo_new_path(cr);
    c.ellipse(cx + e * 0.3 * s, cy + 0.12 * s, 0.06 * s, 0.035 * s);
    c.fill(Color{1, 0.4, 0.5, 0.5});
    cairo_new_path(cr);
  }
  cairo_new_path(cr);
  // Angles grow clockwise on screen because y points down, so this arc passes through the lowest
  // point of the circle and curves as a smile.
  cairo_arc(cr, cx, cy + 0.08 * s, 0.1 * s, 0.15 * M_PI, 0.85 * M_PI);
  cairo_set_line_width(cr, 0.035 * s);
  cairo_set_source_rgb(cr, Canvas::ink().r, Canvas::ink().g, Canvas::ink().b);
  cairo_stroke(cr);
}

void studioLogo(Canvas& c, bool highlight) {
  double w = c.width();
  if (!highlight) {
    gumdrop(c, w / 2, 110, 190, berry, true);
    fitText(c, "Gumdrop Games", w / 2, 250, 58, w - 30, lemon, 10);
    return;
  }
  // The flash: a bright rim and sparkles laid exactly over the logo.
  cairo_t* cr = c.cr();
  cairo_save(cr);
  cairo_new_path(cr);
  // These are gumdrop's curves worked out for a size of 190 at height 110: 0.5 s is 95, 0.38 s
  // about 72, 0.56 s about 106 and 0.52 s about 99. The size and centre must match the plain
  // logo's call above, or the flash will not lie over it.
  cairo_move_to(cr, w / 2 - 95, 110 + 72);
  cairo_curve_to(cr, w / 2 - 106, 110 - 38, w / 2 - 57, 110 - 99, w / 2, 110 - 99);
  cairo_curve_to(cr, w / 2 + 57, 110 - 99, w / 2 + 106, 110 - 38, w / 2 + 95, 110 + 72);
  cairo_curve_to(cr, w / 2 + 38, 110 + 91, w / 2 - 38, 110 + 91, w / 2 - 95, 110 + 72);
  cairo_close_path(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 8);
  cairo_set_source_rgba(cr, 1, 1, 0.85, 0.9);
  cairo_stroke(cr);
  cairo_restore(cr);
  sparkle(c, w / 2 + 120, 40, 34, Color{1, 1, 0.8, 1});
  sparkle(c, w / 2 - 130, 150, 24, Color{1, 1, 1, 1});
  sparkle(c, w / 2 + 150, 210, 20, Color{1, 1, 0.9, 1});
  // fitText leaves the outline out of its measure, so with the same text, size and limit these
  // letters get the same size as the plain logo's, even with no outline.
  fitText(c, "Gumdrop Games", w / 2, 250, 58, w - 30, Color{1, 1, 1, 0.55}, 0);
}

void gameLogo(Canvas& c) {
  const char* letters = "Gumdrop";
  Color cols[] = {berry, tangerine, lemon, mint, sky, grape, bubblegum};
  double size = 150, total = 0;
  double widths[7];
  // The first pass measures at 150 and shrinks the size if the row is wider than the canvas less
  // 60. The second measures the letters again at that size, because the widths and total place
  // them below. The 4 added per letter does not shrink, so the second pass can trim the size a
  // little more.
  for (int pass = 0; pass < 2; ++pass) {
    total = 0;
    for (int i = 0; i < 7; ++i) {
      widths[i] = c.textWidth(std::string(1, letters[i]), size) + 4;
      total += widths[i];
    }
    if (total > c.width() - 60) size *= (c.width() - 60) / total;
  }
  double x = (c.width() - total) / 2;
  for (int i = 0; i < 7; ++i) {
    double bob = (i % 2 == 0) ? -8 : 8;
    cairo_save(c.cr());
    // The origin moves to the middle of the letter's slot, so the tilt turns each letter about its
    // own centre and leaves its neighbours alone. Even letters sit 8 higher and lean left, odd
    // ones 8 lower and lean right.
    cairo_translate(c.cr(), x + widths[i] / 2, 140 + bob);
    cairo_rotate(c.cr(), (i % 2 == 0 ? -4 : 4) * M_PI / 180);
    c.text(std::string(1, letters[i]), 0, 0, size, cols[i], 16);
    cairo_restore(c.cr());
    x += widths[i];
  }
  // Ribbon with the subtitle.
  double w = c.width();
  // The ribbon is 340 wide and the subtitle is held to 300, so a long translation shrinks and
  // keeps 20 free at each end.
  c.roundRect(w / 2 - 170, 228, 340, 70, 35);
  c.cartoon(berry, 6);
  // TRANSLATORS: the ribbon under the game's name on the title; a few short words.
  fitText(c, c.tr("candy maker"), w / 2, 262, 40, 300, kWhite, 0);
  sparkle(c, 40, 60, 26, kWhite);
  sparkle(c, w - 40, 230, 22, kWhite);
}

// The rim's corner at cx + 0.32 * s is the furthest the glass reaches to the right. pathButton
// uses the same factor to find where its words may begin, so the two must change together.
void juiceGlass(Canvas& c, double cx, double cy, double s) {
  cairo_t* cr = c.cr();
  cairo_new_path(cr);
  cairo_move_to(cr, cx - 0.32 * s, cy - 0.4 * s);
  cairo_line_to(cr, cx + 0.32 * s, cy - 0.4 * s);
  cairo_line_to(cr, cx + 0.24 * s, cy + 0.45 * s);
  cairo_line_to(cr, cx - 0.24 * s, cy + 0.45 * s);
  cairo_close_path(cr);
  c.fill(Color{1, 1, 1, 0.85});
  c.outline(6);
  cairo_new_path(cr);
  cairo_move_to(cr, cx - 0.29 * s, cy - 0.18 * s);
  cairo_line_to(cr, cx + 0.29 * s, cy - 0.18 * s);
  cairo_line_to(cr, cx + 0.235 * s, cy + 0.4 * s);
  cairo_line_to(cr, cx - 0.235 * s, cy + 0.4 * s);
  cairo_close_path(cr);
  c.shade(tangerine);
  cairo_new_path(cr);
  // Straw and an orange slice.
  c.roundRect(cx + 0.05 * s, cy - 0.75 * s, 0.08 * s, 0.6 * s, 0.04 * s);
  c.cartoon(berry, 4);
  c.circle(cx - 0.3 * s, cy - 0.4 * s, 0.17 * s);
  c.cartoonRound(lemon, 5);
}

// The handles are drawn first, so the body covers their inner ends: the right one starts at 0.4 s
// and the body reaches 0.45 s. Its outer end, at 0.62 s, is the figure pathButton uses to place
// its words.
void potIcon(Canvas& c, double cx, double cy, double s) {
  cairo_t* cr = c.cr();
  c.roundRect(cx - 0.62 * s, cy - 0.12 * s, 0.22 * s, 0.1 * s, 0.05 * s);
  c.cartoon(steel.darker(0.2), 4);
  c.roundRect(cx + 0.4 * s, cy - 0.12 * s, 0.22 * s, 0.1 * s, 0.05 * s);
  c.cartoon(steel.darker(0.2), 4);
  c.roundRect(cx - 0.45 * s, cy - 0.2 * s, 0.9 * s, 0.62 * s, 0.14 * s);
  c.cartoon(steel, 6);
  c.ellipse(cx, cy - 0.2 * s, 0.45 * s, 0.1 * s);
  c.fill(bubblegum);
  c.outline(5);
  cairo_new_path(cr);
  // Spoon handle sticking out.
  cairo_save(cr);
  cairo_translate(cr, cx + 0.1 * s, cy - 0.45 * s);
  // Half a radian, about 29 degrees clockwise, tips the handle's upper end to the right.
  cairo_rotate(cr, 0.5);
  c.roundRect(-0.04 * s, -0.3 * s, 0.08 * s, 0.5 * s, 0.04 * s);
  c.cartoon(wood, 4);
  cairo_restore(cr);
  // Steam.
  for (int i = -1; i <= 1; ++i) {
    cairo_new_path(cr);
    double x = cx + i * 0.22 * s;
    cairo_move_to(cr, x, cy - 0.45 * s);
    // The control points pull first left, then right, which bends each wisp into an S.
    cairo_curve_to(cr, x - 0.08 * s, cy - 0.55 * s, x + 0.08 * s, cy - 0.65 * s, x, cy - 0.78 * s);
    cairo_set_line_width(cr, 0.05 * s);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_stroke(cr);
  }
}

void textButton(Canvas& c, Color base, const std::string& label, int icon) {
  double w = c.width(), h = c.height();
  pillButton(c, 5, 5, w - 12, h - 14, base);
  // The label is centred at 40% of the width and may fill half of it, so it ends by 65%, short of
  // the icon centred at 80%. On a button 160 wide that is 24 to 104, with the icon at 128.
  fitText(c, label, w * 0.4, h / 2 - 6, 40, w * 0.5, kWhite, 7);
  // 0 draws an arrow and 1 a check mark; another value leaves the button with its label alone.
  if (icon == 0) iconArrow(c, w * 0.8, h / 2 - 4, 38, true);
  if (icon == 1) iconCheck(c, w * 0.8, h / 2 - 4, 34);
}

void scrollHint(Canvas& c) {
  double w = c.width(), h = c.height();
  cairo_t* cr = c.cr();
  for (int d = -1; d <= 1; d += 2) {
    cairo_new_path(cr);
    // The sign d mirrors one arrow into the other. At height 220 the upper one has its tip at 8
    // and its base at 50, the lower one its base at 170 and its tip at 212.
    double tip = h / 2 + d * (h / 2 - 8), base = h / 2 + d * (h / 2 - 50);
    cairo_move_to(cr, w / 2, tip);
    cairo_line_to(cr, w / 2 + 34, base);
    cairo_line_to(cr, w / 2 - 34, base);
    cairo_close_path(cr);
    c.fill(Color{1, 1, 1, 0.75});
    c.outline(4, Canvas::ink().withAlpha(0.6));
    cairo_new_path(cr);
  }
  iconHand(c, w / 2 + 8, h / 2 + 10, 110, 0.78);
}

void stirHint(Canvas& c) {
  cairo_t* cr = c.cr();
  // The margin of 40 leaves room for the arrowheads, which reach 26 outside the circle, plus their
  // outline.
  double cx = c.width() / 2, cy = c.height() / 2, r = c.width() / 2 - 40;
  for (int k = 0; k < 3; ++k) {
    // The arcs start a third of a turn apart, about 2.09 radians, and are 1.5 long. The gap of
    // about 0.59 holds the arrowhead, which reaches 34 past the arc's end, about 0.27 radians at a
    // radius of 125.
    double a0 = k * 2 * M_PI / 3 + 0.2, a1 = a0 + 1.5;
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, a0, a1);
    cairo_set_line_width(cr, 22);
    cairo_set_source_rgba(cr, Canvas::ink().r, Canvas::ink().g, Canvas::ink().b, 0.45);
    // The arc is kept for a second, narrower stroke: 14 of white over 22 of dark leaves a border
    // of 4 on each side.
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 14);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    cairo_stroke(cr);
    double ex = cx + r * std::cos(a1), ey = cy + r * std::sin(a1);
    double tx = -std::sin(a1), ty = std::cos(a1);  // direction of travel
    // The normal points outwards from the centre, so the head's base spans the arc evenly while
    // its tip follows the tangent.
    double nx = std::cos(a1), ny = std::sin(a1);
    cairo_new_path(cr);
    cairo_move_to(cr, ex + tx * 34, ey + ty * 34);
    cairo_line_to(cr, ex + nx * 26, ey + ny * 26);
    cairo_line_to(cr, ex - nx * 26, ey - ny * 26);
    cairo_close_path(cr);
    c.fill(Color{1, 1, 1, 0.9});
    c.outline(4, Canvas::ink().withAlpha(0.5));
    cairo_new_path(cr);
  }
  iconHand(c, cx + 10, cy + 20, 120, 0.8);
}

void trashCanShape(Canvas& c, double cx, double cy, double s, Color col) {
  cairo_t* cr = c.cr();
  cairo_new_path(cr);
  cairo_move_to(cr, cx - 0.38 * s, cy - 0.3 * s);
  cairo_line_to(cr, cx + 0.38 * s, cy - 0.3 * s);
  cairo_line_to(cr, cx + 0.3 * s, cy + 0.5 * s);
  cairo_line_to(cr, cx - 0.3 * s, cy + 0.5 * s);
  cairo_close_path(cr);
  c.cartoon(col, 5);
  for (int i = -1; i <= 1; ++i) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx + i * 0.16 * s, cy - 0.18 * s);
    // The ribs draw together from 0.16 s to 0.13 s, following the can's narrowing sides.
    cairo_line_to(cr, cx + i * 0.13 * s, cy + 0.4 * s);
    cairo_set_line_width(cr, 0.05 * s);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
    cairo_stroke(cr);
  }
  c.roundRect(cx - 0.46 * s, cy - 0.46 * s, 0.92 * s, 0.16 * s, 0.06 * s);
  c.cartoon(col.lighter(0.15), 5);
  c.roundRect(cx - 0.12 * s, cy - 0.56 * s, 0.24 * s, 0.1 * s, 0.04 * s);
  c.cartoon(col.darker(0.1), 4);
}

void trashHint(Canvas& c) {
  double w = c.width(), h = c.height();
  c.roundRect(6, 6, w - 12, h - 12, 40);
  c.fill(Color{1, 1, 1, 0.9});
  c.outline(6);
  cairo_new_path(c.cr());
  // A topping being dragged down into the can.
  c.star(80, 70, 40, 20, 5);
  c.cartoon(lemon, 5);
  iconHand(c, 110, 110, 80, 1);
  iconArrow(c, 165, 85, 70, true);
  trashCanShape(c, 250, 88, 110, mint);
}

}  // namespace

// The parts bits choose what is painted, but the label's layout is worked out and returned in any
// case. It does not depend on parts, so a pill, icon and label painted on separate canvases of one
// size still line up.
TextBlock pathButton(Canvas& c, Color base, const std::string& label, bool instant, int parts) {
  double w = c.width(), h = c.height();
  if (parts & kPathPill) pillButton(c, 8, 8, w - 16, h - 20, base);
  // The icon's size, and its right edge with the outline: the words begin past it.
  constexpr double kIcon = 190, kOutline = 3, kGap = 14;
  // With an icon size of 190 the glass ends at 180.8 and the pot at 242.8. Adding the outline and
  // the gap, the words may begin at 197.8 or 259.8, so the longer pot leaves them less room. This
  // holds even when the icon itself is not painted.
  double iconRight;
  if (instant) {
    if (parts & kPathIcon) juiceGlass(c, 120, h / 2, kIcon);
    iconRight = 120 + 0.32 * kIcon;
  } else {
    if (parts & kPathIcon) potIcon(c, 125, h / 2 + 25, kIcon);
    iconRight = 125 + 0.62 * kIcon;  // the pot's right handle
  }
  // Within the pill's inner rim, clear of its round right end.
  Box free{iconRight + kOutline + kGap, h / 2 - 82, w - 50, h / 2 + 74};
  TextBlock block = fitTextBlock(c, label, free, 76);
  if (parts & kPathLabel) drawTextBlock(c, block, free, kWhite, 10);
  return block;
}

// Gives the other art files access to gumdrop, which is local to this one.
void paintMascot(Canvas& c, double cx, double cy, double s, Color col, bool face) {
  gumdrop(c, cx, cy, s, col, face);
}

// Nothing is painted here; the catalog stores the painters for later calls. Many of them use fixed
// coordinates, so changing a registered size means changing its painter as well. Translated words
// are looked up inside the painter, where the canvas knows its language and can note that words
// were used.
void addFrontArt(Catalog& k) {
  k.file("bg.png", 960, 1440, background);
  k.file("qm_logo.png", 440, 300, [](Canvas& c) { studioLogo(c, false); });
  k.file("qm_logo_1.png", 440, 300, [](Canvas& c) { studioLogo(c, true); });
  k.file("qm_logo_kids.png", 420, 110, [](Canvas& c) {
    c.roundRect(10, 10, 400, 90, 45);
    c.cartoon(sky, 6);
    c.text("Gumdrop Kids", 210, 55, 54, kWhite, 8);
  });
  k.file("copyright.png", 520, 60,
         [](Canvas& c) { c.text("\xC2\xA9 2026 Gumdrop Games", 260, 30, 32, kWhite, 5); });
  k.file("bt_Quillmoss.png", 150, 150, [](Canvas& c) {
    roundButton(c, tangerine);
    Color cols[] = {berry, lemon, mint, sky};
    for (int i = 0; i < 4; ++i) {
      // Four tiles in two rows: i % 2 picks the column and i / 2 the row. Tiles 28 wide at a
      // spacing of 34 leave gaps of 6.
      c.roundRect(43 + (i % 2) * 34, 43 + (i / 2) * 34, 28, 28, 7);
      c.cartoon(cols[i], 4);
    }
  });
  k.file("RateUs.png", 150, 150, [](Canvas& c) {
    roundButton(c, lemon.darker(0.05));
    c.star(75, 78, 48, 22, 5);
    c.cartoon(kWhite.mix(lemon, 0.15), 6);
  });

  k.frame(kAtlasFront, "logo.png", 580, 320, gameLogo);
  k.frame(kAtlasFront, "bt_start.png", 330, 150, [](Canvas& c) {
    pillButton(c, 6, 6, 316, 130, mint);
    c.circle(70, 70, 40);
    c.fill(Color{1, 1, 1, 0.25});
    cairo_new_path(c.cr());
    iconPlay(c, 72, 70, 60);
    // TRANSLATORS: the words on buttons are read by a small child: one or two short words.
    fitText(c, c.tr("Start"), 200, 66, 72, 190, kWhite, 10);
  });
  k.frame(kAtlasFront, "bt_Music.png", 150, 150, [](Canvas& c) {
    roundButton(c, sky);
    iconNote(c, 75, 75, 80);
  });
  k.frame(kAtlasFront, "bt_Music_off.png", 150, 150, [](Canvas& c) {
    roundButton(c, Color::hex(0x9aa3b5));
    // The note has the same place and size as on bt_Music.png, so swapping the two pictures does
    // not make it jump.
    iconNote(c, 75, 75, 80);
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, 38, 38);
    cairo_line_to(cr, 112, 112);
    cairo_set_line_width(cr, 18);
    cairo_set_source_rgb(cr, Canvas::ink().r, Canvas::ink().g, Canvas::ink().b);
    // The dark stroke of 18 stays visible by 3.5 on each side of the red one of 11, drawn along
    // the same kept line.
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 11);
    cairo_set_source_rgb(cr, 0.95, 0.25, 0.3);
    cairo_stroke(cr);
  });
  k.frame(kAtlasFront, "bt_instantjuice.png", 540, 280,
          [](Canvas& c) { pathButton(c, berry, c.tr("Instant"), true); });
  k.frame(kAtlasFront, "bt_fromscratch.png", 540, 280,
          [](Canvas& c) { pathButton(c, grape, c.tr("From scratch"), false); });
  k.frame(kAtlasFront, "bt_Next.png", 160, 110, [](Canvas& c) { textButton(c, mint, c.tr("Next"), 0); });
  k.frame(kAtlasFront, "bt_Done.png", 160, 110, [](Canvas& c) { textButton(c, mint, c.tr("Done"), 1); });
  k.frame(kAtlasFront, "bt_Replay.png", 120, 120, [](Canvas& c) {
    roundButton(c, tangerine);
    iconReplay(c, 60, 62, 76);
  });
  k.frame(kAtlasFront, "bt_Home.png", 120, 120, [](Canvas& c) {
    roundButton(c, sky);
    iconHome(c, 60, 60, 70);
  });
  k.frame(kAtlasFront, "bt_Arrow_Backward.png", 120, 120, [](Canvas& c) {
    roundButton(c, grape);
    iconArrow(c, 58, 60, 70, false);
  });
  k.frame(kAtlasFront, "g-scroll.png", 150, 220, scrollHint);
  k.frame(kAtlasFront, "g-stir.png", 330, 330, stirHint);
  k.frame(kAtlasFront, "g-trash.png", 330, 170, trashHint);
  // At this size the can spans about 5.6 to 134.4 across and 7.6 to 156 down, which leaves room
  // for its outline within 140 by 160.
  k.frame(kAtlasFinish, "trash.png", 140, 160, [](Canvas& c) { trashCanShape(c, 70, 86, 140, mint); });
}

}  // namespace bake
