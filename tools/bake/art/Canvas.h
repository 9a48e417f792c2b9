// Drawing surface for the baker's pictures: a cairo image surface plus the few shape and
// shading helpers that give every picture the same cartoon look (soft gradient lit from the
// top left, dark rounded outline, glossy highlight). Painters build a path, then call one of
// the fill helpers; text is drawn with the package font.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "art/Color.h"
#include "art/FontFace.h"

namespace bake {

// A finished picture: straight size, premultiplied ARGB32 pixels, rows top-down.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

class Canvas {
 public:
  Canvas(int width, int height, const FontFace& font);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* cr() const { return cr_; }
  int width() const { return width_; }
  int height() const { return height_; }
  const FontFace& font() const { return font_; }

  // Words drawn on a picture, in the canvas's language (xgettext --keyword=tr): the English
  // text is the key. Painting a picture that asks for words marks it as one baked per language.
  void setWords(const std::map<std::string, std::string>* words) { words_ = words; }
  std::string tr(const char* english) {
    usedWords_ = true;
    if (words_)
      if (auto it = words_->find(english); it != words_->end()) return it->second;
    return english;
  }
  bool usedWords() const { return usedWords_; }

  // Paths (each starts a new path).
  void roundRect(double x, double y, double w, double h, double r);
  void circle(double cx, double cy, double r);
  void ellipse(double cx, double cy, double rx, double ry);
  void star(double cx, double cy, double rOuter, double rInner, int points, double turnDeg = 0);
  void heart(double cx, double cy, double size);
  // A closed wobbly outline through n points around (cx, cy), smoothed with curves.
  void blob(double cx, double cy, double rx, double ry, double wobble, uint32_t seed, int n = 9);
  // A closed smooth curve through the given points (x0, y0, x1, y1, ...).
  void smoothClosed(const std::vector<double>& xy);

  // Fills. All keep the current path so an outline can follow.
  void fill(Color c);
  // Linear gradient lit from the top left across the path's extents.
  void shade(Color base, double light = 0.35, double dark = 0.25);
  // Radial gradient whose bright spot sits up and left of the path's centre.
  void shadeRound(Color base, double light = 0.4, double dark = 0.3);
  void outline(double width, Color c = ink());
  // An outline of the path's outside only: for shapes made of overlapping parts, whose own
  // edges inside the shape must not show. The band is `width` wide, outside the shape.
  void outerOutline(double width, Color c = ink());
  // Re-shades every opaque pixel of the canvas by its distance to the nearest transparent one:
  // `edge` at the rim, `centre` from `depth` pixels inwards. Alpha is kept.
  void distanceShade(Color edge, Color centre, double depth);
  // shade + outline + clear path: the common cartoon shape.
  void cartoon(Color base, double outlineWidth = 6);
  void cartoonRound(Color base, double outlineWidth = 6);
  // A soft white highlight ellipse, clipped to the current path; clears the path.
  void gloss(double cx, double cy, double rx, double ry, double alpha = 0.5, double turnDeg = -25);

  // Text centred on (cx, cy) in the package font.
  void text(const std::string& s, double cx, double cy, double size, Color fillColor, double outlineWidth,
            Color outlineColor = ink());
  // Text centred across cx with its baseline at y, for lines that must line up with each other.
  void textOnBaseline(const std::string& s, double cx, double baseline, double size, Color fillColor,
                      double outlineWidth, Color outlineColor = ink());
  double textWidth(const std::string& s, double size);

  // A soft drop shadow of the current path, offset down-right; keeps the path.
  void shadow(double dx = 4, double dy = 6, double alpha = 0.25);

  // Draws a finished picture with its top-left corner at (x, y), scaled, with an operator
  // (CAIRO_OPERATOR_DEST_OVER puts it behind what is already drawn).
  void drawPicture(const Picture& p, double x, double y, double scale = 1,
                   cairo_operator_t op = CAIRO_OPERATOR_OVER);

  // The outline colour shared by every picture.
  static Color ink() { return Color::hex(0x4a2545); }

  Picture finish();

 private:
  // The text's outline and shaded face, from its origin; the font size is set.
  void paintText(const std::string& s, double x, double baseline, Color fillColor, double outlineWidth,
                 Color outlineColor);

  int width_, height_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
  const FontFace& font_;
  const std::map<std::string, std::string>* words_ = nullptr;
  bool usedWords_ = false;
};

}  // namespace bake
