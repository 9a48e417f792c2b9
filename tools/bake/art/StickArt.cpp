// The 37 sticks: upright, 72 x 400, rounded at both ends. Each combines one of eight
// patterns with its own colour pair, so no two look alike.
#include <cmath>
#include <string>

#include "art/Catalog.h"
#include "art/Palette.h"

namespace bake {

namespace {

using namespace palette;

constexpr int kW = 72, kH = 400;
// The 14 left free on each side is room for the bow, whose loops reach from 2 to 70 on the 72 wide
// canvas.
constexpr double kX = 14, kY = 6, kSW = 44, kSH = 388;  // the stick body

// Only sets the path. A corner radius of half the width turns both ends into half circles.
void body(Canvas& c) { c.roundRect(kX, kY, kSW, kSH, kSW / 2); }

// Paints over the base colour and relies on the caller's clip, because several patterns run past
// the stick or even the canvas.
void pattern(Canvas& c, int kind, Color a, Color b) {
  cairo_t* cr = c.cr();
  switch (kind) {
    case 0:  // diagonal candy stripes
      // Each band is 12 thick in a step of 24 and rises 40 across the canvas. Because of that
      // slant the loop starts above the top and runs on past the bottom, so neither end stays
      // bare.
      for (int i = -4; i < 40; ++i) {
        cairo_new_path(cr);
        cairo_move_to(cr, 0, i * 24);
        cairo_line_to(cr, kW, i * 24 - 40);
        cairo_line_to(cr, kW, i * 24 - 28);
        cairo_line_to(cr, 0, i * 24 + 12);
        cairo_close_path(cr);
        c.fill(b);
      }
      break;
    case 1:  // dots
      for (int i = 0; i < 16; ++i) {
        // Dots alternate between x = 27 and x = 45; with radius 7 they cover 20 to 52, inside the
        // body's 14 to 58.
        c.circle(kW / 2.0 + ((i % 2) ? 9 : -9), 26 + i * 23, 7);
        c.fill(b);
      }
      break;
    case 2:  // rings
      for (int i = 0; i < 13; ++i) {
        c.roundRect(0, 20 + i * 30, kW, 12, 0);
        c.fill(b);
      }
      break;
    case 3:  // two halves
      c.roundRect(kW / 2.0, 0, kW, kH, 0);
      c.fill(b);
      break;
    case 4:  // hearts
      for (int i = 0; i < 9; ++i) {
        c.heart(kW / 2.0, 30 + i * 42, 26);
        c.fill(b);
      }
      break;
    case 5:  // stars
      for (int i = 0; i < 9; ++i) {
        c.star(kW / 2.0, 30 + i * 42, 14, 6, 5, i * 12);
        c.fill(b);
      }
      break;
    case 6:  // zigzag
      cairo_new_path(cr);
      for (int i = 0; i <= 40; ++i) cairo_line_to(cr, (i % 2) ? kX + kSW - 8 : kX + 8, i * 10);
      cairo_set_line_width(cr, 8);
      cairo_set_source_rgba(cr, b.r, b.g, b.b, b.a);
      cairo_stroke(cr);
      break;
    default:  // wood grain
      for (int i = 0; i < 5; ++i) {
        cairo_new_path(cr);
        double x = kX + 8 + i * 7;
        cairo_move_to(cr, x, 0);
        // Adding i to the angle shifts the wave from line to line, so the grain lines do not run
        // parallel.
        for (int k = 1; k <= 20; ++k) cairo_line_to(cr, x + 2.5 * std::sin(k * 0.8 + i), k * 20);
        cairo_set_line_width(cr, 2.5);
        cairo_set_source_rgba(cr, b.r, b.g, b.b, 0.8);
        cairo_stroke(cr);
      }
      break;
  }
  (void)a;
}

void stick(Canvas& c, int i) {
  cairo_t* cr = c.cr();
  const Color colors[] = {kWhite,
                          berry,
                          sky,
                          lemon,
                          mint,
                          grape,
                          tangerine,
                          bubblegum,
                          cream,
                          wood,
                          Color::hex(0x2e86de),
                          Color::hex(0xff6b6b),
                          Color::hex(0x1dd1a1)};
  const int nColors = 13;
  // i counts from 1. Sticks 1 to 8 take kinds 0 to 7 in round 0, and stick 9 starts again at kind
  // 0 in round 1.
  int kind = (i - 1) % 8;
  int round = (i - 1) / 8;
  // The different steps through the 13 colours vary the pairs. Stick 1 gets index 3 for a and 7
  // for b, lemon with bubblegum.
  Color a = colors[(i * 3 + round) % nColors];
  Color b = colors[(i * 5 + 2 + round * 2) % nColors];
  // Wood grain ignores the table and gets paler each round: sticks 8, 16, 24 and 32 mix in 0 to 30
  // percent white.
  if (kind == 7) {
    a = wood.mix(kWhite, 0.1 * round);
    b = wood.darker(0.3);
  }
  // Both indexes can meet, as for stick 30, where each is 2; without the darker b its pattern
  // would vanish into the base.
  if (a.r == b.r && a.g == b.g && a.b == b.b) b = b.darker(0.35);
  body(c);
  c.fill(Color{0.2, 0.05, 0.2, 0.2});
  cairo_new_path(cr);
  cairo_save(cr);
  cairo_translate(cr, 0, 0);
  body(c);
  c.shade(a, 0.3, 0.15);
  // Clips to the body path that shade has just painted. The restore must come before the outline,
  // or the clip would cut off the outline's outer half.
  cairo_clip(cr);
  pattern(c, kind, a, b);
  cairo_new_path(cr);
  // Roundness: shade across the width.
  cairo_pattern_t* p = cairo_pattern_create_linear(kX, 0, kX + kSW, 0);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.35);
  cairo_pattern_add_color_stop_rgba(p, 0.35, 1, 1, 1, 0.0);
  cairo_pattern_add_color_stop_rgba(p, 1, 0.1, 0, 0.1, 0.3);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
  body(c);
  c.outline(5);
  cairo_new_path(cr);
  // The sticks of every fifth number carry a small bow near the bottom end.
  if (i % 5 == 0) {
    // Both loops start from this point, 70 above the bottom edge, and the knot is drawn last to
    // cover where they meet.
    double y = kH - 70;
    Color bow = colors[(i + 4) % nColors];
    for (int s = -1; s <= 1; s += 2) {
      cairo_new_path(cr);
      cairo_move_to(cr, kW / 2.0, y);
      cairo_line_to(cr, kW / 2.0 + s * 34, y - 16);
      cairo_line_to(cr, kW / 2.0 + s * 34, y + 16);
      cairo_close_path(cr);
      c.cartoon(bow, 4);
    }
    c.circle(kW / 2.0, y, 9);
    c.cartoonRound(bow.darker(0.1), 4);
  }
}

}  // namespace

// The lambda captures i by value because the painting happens later, on a worker thread, when this
// loop has ended.
void addStickArt(Catalog& k) {
  for (int i = 1; i <= 37; ++i)
    k.frame(kAtlasFinish, "st" + std::to_string(i) + ".png", kW, kH, [i](Canvas& c) { stick(c, i); });
}

}  // namespace bake
