// The decorating and eating pictures: the four dispensers, the chooser panel, every topping
// (sour sugar, candies, face pieces, letters), the bite stamp and the particle textures.
#include <cmath>
#include <string>

#include "art/Catalog.h"
#include "art/Palette.h"

namespace bake {

namespace {

using namespace palette;

const Color kSugarColors[8] = {
    bubblegum, lemon, mint, sky, grape.lighter(0.2), tangerine, Color::hex(0xff4d4d), kWhite};
const Color kCandyColors[5] = {berry, lemon, mint, sky, grape};

uint32_t step(uint32_t& s) {
  s = s * 1664525u + 1013904223u;
  return s >> 8;
}

void crystals(Canvas& c, double cx, double cy, double r, int count, int colorIndex, uint32_t seed,
              double size) {
  cairo_t* cr = c.cr();
  for (int i = 0; i < count; ++i) {
    double a = (step(seed) % 6283) / 1000.0, d = std::sqrt((step(seed) % 1000) / 1000.0) * r;
    Color col = colorIndex == 7 ? kCandyColors[i % 5].lighter(0.3) : kSugarColors[colorIndex];
    if (i % 4 == 0) col = col.lighter(0.5);
    cairo_save(cr);
    cairo_translate(cr, cx + d * std::cos(a), cy + d * std::sin(a) * 0.9);
    cairo_rotate(cr, (step(seed) % 90) * M_PI / 180);
    c.roundRect(-size / 2, -size / 2, size, size, size * 0.2);
    c.fill(col);
    c.outline(2, col.darker(0.45));
    cairo_new_path(cr);
    cairo_restore(cr);
  }
}

void sugarBowl(Canvas& c, int i) {
  cairo_t* cr = c.cr();
  crystals(c, 100, 90, 64, 70, i, 100 + i, 12);
  cairo_new_path(cr);
  cairo_move_to(cr, 20, 100);
  cairo_curve_to(cr, 24, 170, 176, 170, 180, 100);
  cairo_close_path(cr);
  c.cartoon(kWhite.mix(kSugarColors[i], 0.25), 6);
  c.roundRect(60, 118, 80, 12, 6);
  c.fill(kSugarColors[i].darker(0.1));
  cairo_new_path(cr);
}

void candy(Canvas& c, int i) {
  cairo_t* cr = c.cr();
  int shape = (i - 1) % 8;
  Color col = kCandyColors[(i - 1) / 8];
  double cx = 55, cy = 55;
  switch (shape) {
    case 0:
      c.circle(cx, cy, 34);
      c.cartoonRound(col, 5);
      c.circle(cx, cy, 22);
      c.outline(3, Color{1, 1, 1, 0.6});
      cairo_new_path(cr);
      break;
    case 1:
      c.heart(cx, cy, 80);
      c.shadeRound(col);
      c.outline(5);
      c.gloss(cx - 14, cy - 16, 10, 6, 0.7);
      break;
    case 2:
      c.star(cx, cy, 42, 20, 5);
      c.shadeRound(col);
      c.outline(5);
      c.gloss(cx - 10, cy - 12, 10, 6, 0.7);
      break;
    case 3:  // jelly bean
      c.smoothClosed({cx - 38, cy, cx - 20, cy - 22, cx + 10, cy - 14, cx + 36, cy - 18, cx + 38, cy + 8,
                      cx + 10, cy + 20, cx - 24, cy + 20});
      c.shadeRound(col);
      c.outline(5);
      c.gloss(cx - 16, cy - 8, 12, 5, 0.7);
      break;
    case 4:  // gumdrop with sugar
      cairo_new_path(cr);
      cairo_move_to(cr, cx - 36, cy + 26);
      cairo_curve_to(cr, cx - 40, cy - 20, cx - 20, cy - 36, cx, cy - 36);
      cairo_curve_to(cr, cx + 20, cy - 36, cx + 40, cy - 20, cx + 36, cy + 26);
      cairo_curve_to(cr, cx + 12, cy + 32, cx - 12, cy + 32, cx - 36, cy + 26);
      cairo_close_path(cr);
      c.shadeRound(col);
      c.outline(5);
      cairo_new_path(cr);
      for (int k = 0; k < 10; ++k) {
        c.roundRect(cx - 22 + (k * 13) % 44, cy - 20 + (k * 17) % 40, 5, 5, 1);
        c.fill(Color{1, 1, 1, 0.7});
        cairo_new_path(cr);
      }
      break;
    case 5:  // sprinkles
      for (int k = 0; k < 3; ++k) {
        cairo_save(cr);
        cairo_translate(cr, cx - 18 + k * 18, cy - 8 + (k % 2) * 16);
        cairo_rotate(cr, (k - 1) * 0.7);
        c.roundRect(-26, -7, 52, 14, 7);
        c.cartoon(kCandyColors[((i - 1) / 8 + k) % 5], 4);
        cairo_restore(cr);
      }
      break;
    case 6: {  // wrapped sweet
      for (int s = -1; s <= 1; s += 2) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx + s * 20, cy);
        cairo_line_to(cr, cx + s * 48, cy - 18);
        cairo_line_to(cr, cx + s * 48, cy + 18);
        cairo_close_path(cr);
        c.cartoon(col.lighter(0.3), 4);
      }
      c.ellipse(cx, cy, 26, 22);
      c.shadeRound(col);
      c.outline(5);
      c.gloss(cx - 8, cy - 8, 10, 5, 0.7);
      break;
    }
    default: {  // swirl disc
      c.circle(cx, cy, 36);
      c.shadeRound(kWhite);
      c.outline(5);
      cairo_new_path(cr);
      for (int t = 0; t <= 60; ++t) {
        double a = t * 0.3, r = t * 0.55;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
      }
      cairo_set_line_width(cr, 8);
      cairo_set_source_rgb(cr, col.r, col.g, col.b);
      cairo_stroke(cr);
      c.circle(cx, cy, 36);
      c.gloss(cx - 12, cy - 14, 12, 6, 0.6);
      break;
    }
  }
}

void inkLine(Canvas& c, double w) {
  cairo_set_line_width(c.cr(), w);
  Color k = Canvas::ink();
  cairo_set_source_rgb(c.cr(), k.r, k.g, k.b);
  cairo_stroke(c.cr());
}

void eye(Canvas& c, double x, double y, int style) {
  cairo_t* cr = c.cr();
  switch (style) {
    case 0:  // round
      c.ellipse(x, y, 22, 28);
      c.fill(kWhite);
      c.outline(5);
      cairo_new_path(cr);
      c.circle(x + 3, y + 4, 13);
      c.fill(Canvas::ink());
      cairo_new_path(cr);
      c.circle(x - 1, y - 1, 5);
      c.fill(kWhite);
      cairo_new_path(cr);
      break;
    case 1:  // happy arcs
      cairo_new_path(cr);
      cairo_arc(cr, x, y + 10, 20, M_PI * 1.15, M_PI * 1.85);
      inkLine(c, 8);
      break;
    case 2:  // big sparkly
      c.circle(x, y, 28);
      c.fill(Canvas::ink());
      cairo_new_path(cr);
      c.circle(x - 9, y - 9, 9);
      c.fill(kWhite);
      cairo_new_path(cr);
      c.circle(x + 9, y + 9, 4);
      c.fill(kWhite);
      cairo_new_path(cr);
      break;
    case 3:  // sleepy
      cairo_new_path(cr);
      cairo_arc_negative(cr, x, y - 4, 20, M_PI * 0.9, M_PI * 0.1);
      inkLine(c, 7);
      break;
    case 4:  // googly
      c.circle(x, y, 28);
      c.fill(kWhite);
      c.outline(5);
      cairo_new_path(cr);
      c.circle(x + 8, y + 10, 12);
      c.fill(Canvas::ink());
      cairo_new_path(cr);
      break;
    case 5:  // heart
      c.heart(x, y, 50);
      c.shadeRound(berry);
      c.outline(4);
      cairo_new_path(cr);
      break;
    case 6:  // star
      c.star(x, y, 28, 12, 5);
      c.shadeRound(lemon);
      c.outline(4);
      cairo_new_path(cr);
      break;
    default:  // dot
      c.circle(x, y, 12);
      c.fill(Canvas::ink());
      cairo_new_path(cr);
      break;
  }
}

void mouth(Canvas& c, double cx, double cy, int style) {
  cairo_t* cr = c.cr();
  switch (style) {
    case 0:
      cairo_new_path(cr);
      cairo_arc(cr, cx, cy - 30, 50, M_PI * 0.2, M_PI * 0.8);
      inkLine(c, 9);
      break;
    case 1:
      cairo_new_path(cr);
      cairo_arc(cr, cx, cy - 14, 46, 0, M_PI);
      cairo_close_path(cr);
      c.fill(Color::hex(0x8a1f3d));
      c.outline(6);
      cairo_new_path(cr);
      c.ellipse(cx, cy + 18, 20, 10);
      c.fill(Color::hex(0xff7a9a));
      cairo_new_path(cr);
      break;
    case 2:  // tongue out
      cairo_new_path(cr);
      cairo_arc(cr, cx, cy - 30, 44, M_PI * 0.2, M_PI * 0.8);
      inkLine(c, 8);
      c.roundRect(cx - 4, cy + 2, 30, 30, 14);
      c.cartoon(Color::hex(0xff7a9a), 5);
      break;
    case 3:  // o
      c.ellipse(cx, cy, 20, 24);
      c.fill(Color::hex(0x8a1f3d));
      c.outline(6);
      cairo_new_path(cr);
      break;
    case 4:  // toothy grin
      c.roundRect(cx - 50, cy - 18, 100, 36, 18);
      c.fill(kWhite);
      c.outline(6);
      cairo_new_path(cr);
      cairo_move_to(cr, cx - 50, cy);
      cairo_line_to(cr, cx + 50, cy);
      for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, cx + i * 24, cy - 18);
        cairo_line_to(cr, cx + i * 24, cy + 18);
      }
      inkLine(c, 4);
      break;
    case 5:  // cat mouth
      cairo_new_path(cr);
      cairo_arc_negative(cr, cx - 18, cy - 4, 18, M_PI * 0.9, M_PI * 0.1);
      cairo_new_sub_path(cr);
      cairo_arc_negative(cr, cx + 18, cy - 4, 18, M_PI * 0.9, M_PI * 0.1);
      inkLine(c, 7);
      break;
    case 6:  // lopsided smile
      cairo_new_path(cr);
      cairo_move_to(cr, cx - 44, cy - 6);
      cairo_curve_to(cr, cx - 20, cy + 20, cx + 20, cy + 14, cx + 44, cy - 18);
      inkLine(c, 9);
      break;
    default:  // kiss
      c.heart(cx, cy, 60);
      c.shadeRound(Color::hex(0xff4d7a));
      c.outline(5);
      cairo_new_path(cr);
      break;
  }
}

void facePiece(Canvas& c, int i) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height(), cx = w / 2, cy = h / 2;
  if (i <= 8) {
    eye(c, cx - 50, cy, i - 1);
    eye(c, cx + 50, cy, i - 1);
    return;
  }
  if (i <= 16) {
    mouth(c, cx, cy, i - 9);
    return;
  }
  switch (i) {
    case 17:
      c.ellipse(cx, cy, 20, 15);
      c.cartoonRound(Color::hex(0xff8fa3), 5);
      break;
    case 18:
      c.circle(cx, cy, 28);
      c.cartoonRound(Color::hex(0xff3b3b), 5);
      break;
    case 19:
      cairo_new_path(cr);
      cairo_move_to(cr, cx - 20, cy - 12);
      cairo_line_to(cr, cx + 20, cy - 12);
      cairo_line_to(cr, cx, cy + 14);
      cairo_close_path(cr);
      c.cartoon(bubblegum, 5);
      break;
    case 20:
      c.ellipse(cx, cy, 30, 20);
      c.cartoonRound(Color::hex(0x8a5a34), 5);
      break;
    case 21:
      for (int s = -1; s <= 1; s += 2) {
        c.ellipse(cx + s * 60, cy, 28, 16);
        c.fill(Color{1, 0.45, 0.55, 0.6});
        cairo_new_path(cr);
      }
      break;
    case 22:
      for (int s = -1; s <= 1; s += 2)
        for (int k = 0; k < 3; ++k) {
          c.circle(cx + s * 60 + (k - 1) * 14, cy + (k % 2) * 8, 4);
          c.fill(Color::hex(0xb0704a));
          cairo_new_path(cr);
        }
      break;
    case 23:
    case 24:
      for (int s = -1; s <= 1; s += 2) {
        cairo_new_path(cr);
        if (i == 23) {
          cairo_arc(cr, cx + s * 50, cy + 16, 30, M_PI * 1.2, M_PI * 1.8);
        } else {
          cairo_move_to(cr, cx + s * 24, cy + 4 * s);
          cairo_line_to(cr, cx + s * 78, cy - 10 * s);
        }
        inkLine(c, 9);
      }
      break;
    case 25:  // moustache
      for (int s = -1; s <= 1; s += 2) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx, cy - 6);
        cairo_curve_to(cr, cx + s * 30, cy - 24, cx + s * 60, cy - 10, cx + s * 76, cy - 22);
        cairo_curve_to(cr, cx + s * 70, cy + 14, cx + s * 30, cy + 18, cx, cy + 6);
        cairo_close_path(cr);
        c.cartoon(Color::hex(0x6b4226), 4);
      }
      break;
    case 26:
    case 27:
    case 28:
    case 29:
    case 30: {  // glasses
      for (int s = -1; s <= 1; s += 2) {
        double x = cx + s * 50;
        if (i == 27)
          c.star(x, cy, 40, 20, 5);
        else if (i == 28)
          c.roundRect(x - 38, cy - 22, 76, 44, 16);
        else if (i == 29)
          c.heart(x, cy, 76);
        else if (i == 30)
          c.roundRect(x - 36, cy - 28, 72, 56, 6);
        else
          c.circle(x, cy, 32);
        Color lens = i == 28 ? Color::hex(0x2e2440, 0.9) : Color{0.85, 0.95, 1, 0.55};
        c.fill(lens);
        c.outline(8, i == 27 ? berry : (i == 29 ? Color::hex(0xff4d7a) : Canvas::ink()));
        cairo_new_path(cr);
      }
      cairo_new_path(cr);
      cairo_move_to(cr, cx - 16, cy - 4);
      cairo_line_to(cr, cx + 16, cy - 4);
      inkLine(c, 6);
      break;
    }
    case 31: {  // bow
      for (int s = -1; s <= 1; s += 2) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx, cy);
        cairo_curve_to(cr, cx + s * 30, cy - 50, cx + s * 70, cy - 30, cx + s * 64, cy);
        cairo_curve_to(cr, cx + s * 70, cy + 30, cx + s * 30, cy + 50, cx, cy);
        cairo_close_path(cr);
        c.cartoon(bubblegum, 5);
      }
      c.circle(cx, cy, 14);
      c.cartoonRound(berry, 5);
      break;
    }
    case 32: {  // crown
      cairo_new_path(cr);
      cairo_move_to(cr, cx - 60, cy + 30);
      cairo_line_to(cr, cx - 64, cy - 30);
      cairo_line_to(cr, cx - 32, cy);
      cairo_line_to(cr, cx, cy - 44);
      cairo_line_to(cr, cx + 32, cy);
      cairo_line_to(cr, cx + 64, cy - 30);
      cairo_line_to(cr, cx + 60, cy + 30);
      cairo_close_path(cr);
      c.cartoon(lemon, 5);
      for (int k = -1; k <= 1; ++k) {
        c.circle(cx + k * 34, cy + 16, 7);
        c.cartoonRound(k == 0 ? berry : sky, 3);
      }
      break;
    }
    case 33: {  // party hat
      cairo_new_path(cr);
      cairo_move_to(cr, cx - 40, cy + 50);
      cairo_line_to(cr, cx, cy - 50);
      cairo_line_to(cr, cx + 40, cy + 50);
      cairo_close_path(cr);
      c.cartoon(sky, 5);
      c.circle(cx, cy - 52, 12);
      c.cartoonRound(lemon, 4);
      for (int k = 0; k < 3; ++k) {
        c.circle(cx - 12 + k * 12, cy + 10 + k * 12, 5);
        c.fill(kWhite);
        cairo_new_path(cr);
      }
      break;
    }
    case 34: {  // flower
      for (int k = 0; k < 5; ++k) {
        double a = k * 2 * M_PI / 5;
        c.circle(cx + 26 * std::cos(a), cy + 26 * std::sin(a), 20);
        c.cartoonRound(kWhite.mix(bubblegum, 0.5), 4);
      }
      c.circle(cx, cy, 16);
      c.cartoonRound(lemon, 4);
      break;
    }
    case 35: {  // top hat
      c.roundRect(cx - 70, cy + 24, 140, 20, 10);
      c.cartoon(Color::hex(0x3a2d4a), 5);
      c.roundRect(cx - 44, cy - 50, 88, 80, 10);
      c.cartoon(Color::hex(0x3a2d4a), 5);
      c.roundRect(cx - 44, cy + 4, 88, 16, 0);
      c.fill(berry);
      cairo_new_path(cr);
      break;
    }
    case 36:
    case 37:
    case 38: {  // bunny, cat and bear ears
      for (int s = -1; s <= 1; s += 2) {
        double x = cx + s * 56;
        if (i == 36)
          c.ellipse(x, cy - 6, 20, 56);
        else if (i == 37) {
          cairo_new_path(cr);
          cairo_move_to(cr, x - 30, cy + 36);
          cairo_line_to(cr, x + s * 10, cy - 50);
          cairo_line_to(cr, x + 30, cy + 36);
          cairo_close_path(cr);
        } else
          c.circle(x, cy, 36);
        Color fur = i == 38 ? Color::hex(0xb07a4a) : (i == 37 ? Color::hex(0xffb347) : kWhite);
        c.cartoon(fur, 5);
        if (i == 36)
          c.ellipse(x, cy - 2, 9, 40);
        else if (i == 38)
          c.circle(x, cy, 18);
        else {
          cairo_new_path(cr);
          cairo_move_to(cr, x - 15, cy + 28);
          cairo_line_to(cr, x + s * 6, cy - 26);
          cairo_line_to(cr, x + 15, cy + 28);
          cairo_close_path(cr);
        }
        c.fill(Color::hex(0xffb3c6));
        cairo_new_path(cr);
      }
      break;
    }
    case 39: {  // halo
      c.ellipse(cx, cy, 70, 20);
      cairo_set_line_width(cr, 20);
      cairo_set_source_rgb(cr, Canvas::ink().r, Canvas::ink().g, Canvas::ink().b);
      cairo_stroke_preserve(cr);
      cairo_set_line_width(cr, 12);
      cairo_set_source_rgb(cr, lemon.r, lemon.g, lemon.b);
      cairo_stroke(cr);
      break;
    }
    case 40: {  // whiskers
      for (int s = -1; s <= 1; s += 2)
        for (int k = -1; k <= 1; ++k) {
          cairo_new_path(cr);
          cairo_move_to(cr, cx + s * 20, cy + k * 8);
          cairo_line_to(cr, cx + s * 90, cy + k * 22);
          inkLine(c, 5);
        }
      break;
    }
    case 41: {  // antennae
      for (int s = -1; s <= 1; s += 2) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx + s * 16, cy + 50);
        cairo_curve_to(cr, cx + s * 20, cy, cx + s * 50, cy - 10, cx + s * 56, cy - 34);
        inkLine(c, 7);
        c.circle(cx + s * 56, cy - 38, 16);
        c.cartoonRound(mint, 5);
      }
      break;
    }
    default: {  // a tear of joy
      cairo_new_path(cr);
      cairo_move_to(cr, cx, cy - 34);
      cairo_curve_to(cr, cx + 10, cy - 14, cx + 26, cy, cx + 26, cy + 14);
      cairo_curve_to(cr, cx + 26, cy + 36, cx - 26, cy + 36, cx - 26, cy + 14);
      cairo_curve_to(cr, cx - 26, cy, cx - 10, cy - 14, cx, cy - 34);
      cairo_close_path(cr);
      c.shadeRound(sky);
      c.outline(5);
      c.gloss(cx - 8, cy + 8, 8, 10, 0.7, 0);
      break;
    }
  }
}

// Size of face piece i: wide for pairs and mouths, smaller for single pieces.
void facePieceSize(int i, int* w, int* h) {
  if (i <= 8) {
    *w = 200;
    *h = 80;
  } else if (i <= 16) {
    *w = 130;
    *h = 80;
  } else if (i <= 20) {
    *w = 80;
    *h = 70;
  } else if (i <= 24 || i == 40) {
    *w = 220;
    *h = 80;
  } else if (i <= 30) {
    *w = 200;
    *h = 100;
  } else if (i == 36 || i == 37 || i == 38) {
    *w = 200;
    *h = 130;
  } else if (i == 42) {
    *w = 70;
    *h = 90;
  } else {
    *w = 160;
    *h = 130;
  }
}

void letter(Canvas& c, int i) {
  std::string s(1, i <= 26 ? static_cast<char>('A' + i - 1) : static_cast<char>('a' + i - 27));
  const Color cols[] = {berry, tangerine, lemon, mint, sky, grape, bubblegum};
  Color col = cols[(i - 1) % 7];
  cairo_save(c.cr());
  double size = 96, w = c.textWidth(s, size);
  if (w > 90) size *= 90 / w;
  c.text(s, c.width() / 2.0 + 3, c.height() / 2.0 + 5, size, Color{0.2, 0.05, 0.2, 0.3}, 14,
         Color{0.2, 0.05, 0.2, 0.3});
  c.text(s, c.width() / 2.0, c.height() / 2.0, size, col, 12);
  cairo_restore(c.cr());
}

void dispenser(Canvas& c, int n) {
  cairo_t* cr = c.cr();
  const Color cols[4] = {lemon, berry, sky, mint};
  Color col = cols[n - 1];
  double w = c.width(), h = c.height();
  // Tube with contents, from above the window's top edge.
  c.roundRect(18, -30, w - 36, h - 70, 30);
  c.fill(Color{0.92, 0.97, 1, 0.8});
  c.outline(6);
  cairo_new_path(cr);
  cairo_save(cr);
  c.roundRect(24, -30, w - 48, h - 78, 26);
  cairo_clip(cr);
  if (n == 1) crystals(c, w / 2, 120, 60, 120, 7, 55, 12);
  if (n == 2)
    for (int k = 0; k < 14; ++k) {
      c.circle(36 + (k % 3) * 34, 40 + (k / 3) * 34 + (k % 2) * 8, 15);
      c.cartoonRound(kCandyColors[k % 5], 3);
    }
  if (n == 3)
    for (int k = 0; k < 4; ++k) eye(c, w / 2 + ((k % 2) ? 18 : -18), 50 + k * 40, k % 2 ? 4 : 0);
  if (n == 4) {
    const char* abc[] = {"a", "B", "c", "D"};
    for (int k = 0; k < 4; ++k)
      c.text(abc[k], w / 2 + ((k % 2) ? 16 : -16), 40 + k * 40, 44, kCandyColors[k], 6);
  }
  cairo_restore(cr);
  c.roundRect(30, 0, 16, h - 100, 8);
  c.fill(Color{1, 1, 1, 0.45});
  cairo_new_path(cr);
  // Coloured cap and chute at the bottom.
  c.roundRect(10, h - 96, w - 20, 50, 22);
  c.cartoon(col, 6);
  c.roundRect(w / 2 - 22, h - 54, 44, 44, 14);
  c.cartoon(col.darker(0.15), 6);
  c.circle(w / 2, h - 71, 10);
  c.fill(kWhite.withAlpha(0.8));
  cairo_new_path(cr);
}

void panel(Canvas& c) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height();
  c.roundRect(8, 8, w - 16, h - 16, 50);
  c.shade(cream, 0.3, 0.08);
  c.outline(8);
  cairo_new_path(cr);
  c.roundRect(22, 22, w - 44, h - 44, 40);
  cairo_set_line_width(cr, 10);
  cairo_set_source_rgba(cr, bubblegum.r, bubblegum.g, bubblegum.b, 0.8);
  cairo_stroke(cr);
  // Faint shelf rows.
  for (int i = 1; i < 6; ++i) {
    c.roundRect(40, 40 + i * 125, w - 80, 6, 3);
    c.fill(Color{0.85, 0.75, 0.7, 0.35});
    cairo_new_path(cr);
  }
}

void biteStamp(Canvas& c) {
  cairo_t* cr = c.cr();
  // A rounded bite with tooth scallops along its edge, fully opaque where it erases.
  c.blob(70, 66, 54, 50, 0.1, 77, 10);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);
  for (int i = 0; i < 9; ++i) {
    double a = i * 2 * M_PI / 9 + 0.2, r = 50 + (i % 3) * 3;
    c.circle(70 + r * std::cos(a), 66 + r * 0.92 * std::sin(a), 13 + (i * 5) % 4);
    cairo_fill(cr);
  }
}

void particleStar(Canvas& c) {
  c.star(32, 34, 30, 13, 5);
  cairo_set_source_rgb(c.cr(), 1, 1, 1);
  cairo_fill(c.cr());
}

void softDot(Canvas& c, double hardness) {
  cairo_t* cr = c.cr();
  double r = c.width() / 2.0;
  cairo_pattern_t* p = cairo_pattern_create_radial(r, r, 0, r, r, r);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
  cairo_pattern_add_color_stop_rgba(p, hardness, 1, 1, 1, 1);
  cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
}

void particleDrop(Canvas& c) {
  cairo_t* cr = c.cr();
  cairo_new_path(cr);
  cairo_move_to(cr, 24, 2);
  cairo_curve_to(cr, 30, 14, 42, 22, 42, 32);
  cairo_curve_to(cr, 42, 44, 6, 44, 6, 32);
  cairo_curve_to(cr, 6, 22, 18, 14, 24, 2);
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);
}

void particleSparkle(Canvas& c) {
  softDot(c, 0.0);
  cairo_paint_with_alpha(c.cr(), 0);
  sparkle(c, 32, 32, 30, kWhite);
}

void particleCrumb(Canvas& c) {
  c.blob(16, 16, 12, 10, 0.25, 5, 6);
  cairo_set_source_rgb(c.cr(), 1, 1, 1);
  cairo_fill(c.cr());
}

}  // namespace

void addDecorArt(Catalog& k) {
  for (int n = 1; n <= 4; ++n)
    k.frame(kAtlasFinish, "dis" + std::to_string(n) + ".png", 140, 260, [n](Canvas& c) { dispenser(c, n); });
  k.frame(kAtlasFinish, "topping.png", 640, 780, panel);
  for (int i = 1; i <= 8; ++i) {
    k.frame(kAtlasFinish, "tco" + std::to_string(i) + ".png", 200, 190,
            [i](Canvas& c) { sugarBowl(c, i - 1); });
    k.frame(kAtlasFinish, "sour" + std::to_string(i) + ".png", 170, 170,
            [i](Canvas& c) { crystals(c, 85, 85, 70, 60, i - 1, 300 + i, 13); });
  }
  for (int i = 1; i <= 40; ++i)
    k.frame(kAtlasToppings, "tc" + std::to_string(i) + ".png", 110, 110, [i](Canvas& c) { candy(c, i); });
  for (int i = 1; i <= 42; ++i) {
    int w, h;
    facePieceSize(i, &w, &h);
    k.frame(kAtlasToppings, "tf" + std::to_string(i) + ".png", w, h, [i](Canvas& c) { facePiece(c, i); });
  }
  for (int i = 1; i <= 52; ++i)
    k.frame(kAtlasToppings, "tl" + std::to_string(i) + ".png", 110, 120, [i](Canvas& c) { letter(c, i); });
  k.file("eat.png", 140, 132, biteStamp);
}

void addParticleArt(Catalog& k) {
  k.file("particle-star.png", 64, 64, particleStar);
  k.file("particle-splash.png", 48, 48, particleDrop);
  k.file("particle-juice.png", 48, 48, [](Canvas& c) { softDot(c, 0.55); });
  k.file("particle-stream.png", 40, 40, [](Canvas& c) { softDot(c, 0.6); });
  k.file("particle-sparkle.png", 64, 64, particleSparkle);
  k.file("particle-crumb.png", 32, 32, particleCrumb);
}

}  // namespace bake
