#include "art/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace bake {

namespace {

void setSource(cairo_t* cr, Color c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void addStop(cairo_pattern_t* p, double at, Color c) {
  cairo_pattern_add_color_stop_rgba(p, at, c.r, c.g, c.b, c.a);
}

uint32_t nextRandom(uint32_t& s) {
  s ^= s << 13;
  s ^= s >> 17;
  s ^= s << 5;
  return s;
}

}  // namespace

Canvas::Canvas(int width, int height, const FontFace& font) : width_(width), height_(height), font_(font) {
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cr_ = cairo_create(surface_);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
  if (font_.ok()) cairo_set_font_face(cr_, font_.face());
}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

void Canvas::roundRect(double x, double y, double w, double h, double r) {
  r = std::min(r, std::min(w, h) / 2);
  cairo_new_path(cr_);
  cairo_new_sub_path(cr_);
  cairo_arc(cr_, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr_, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr_, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr_, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr_);
}

void Canvas::circle(double cx, double cy, double r) {
  cairo_new_path(cr_);
  cairo_new_sub_path(cr_);
  cairo_arc(cr_, cx, cy, r, 0, 2 * M_PI);
  cairo_close_path(cr_);
}

void Canvas::ellipse(double cx, double cy, double rx, double ry) {
  cairo_new_path(cr_);
  cairo_save(cr_);
  cairo_translate(cr_, cx, cy);
  cairo_scale(cr_, rx, ry);
  cairo_new_sub_path(cr_);
  cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
  cairo_close_path(cr_);
  cairo_restore(cr_);
}

void Canvas::star(double cx, double cy, double rOuter, double rInner, int points, double turnDeg) {
  // Rounded tips: a smooth curve through alternating outer and inner points.
  std::vector<double> xy;
  for (int i = 0; i < points * 2; ++i) {
    double a = (turnDeg - 90) * M_PI / 180 + i * M_PI / points;
    double r = (i % 2 == 0) ? rOuter : rInner;
    xy.push_back(cx + r * std::cos(a));
    xy.push_back(cy + r * std::sin(a));
  }
  cairo_new_path(cr_);
  int n = static_cast<int>(xy.size() / 2);
  for (int i = 0; i < n; ++i) {
    double x = xy[2 * i], y = xy[2 * i + 1];
    if (i == 0)
      cairo_move_to(cr_, x, y);
    else
      cairo_line_to(cr_, x, y);
  }
  cairo_close_path(cr_);
}

void Canvas::heart(double cx, double cy, double s) {
  cairo_new_path(cr_);
  cairo_move_to(cr_, cx, cy + 0.42 * s);
  cairo_curve_to(cr_, cx - 0.2 * s, cy + 0.25 * s, cx - 0.5 * s, cy + 0.05 * s, cx - 0.5 * s, cy - 0.17 * s);
  cairo_curve_to(cr_, cx - 0.5 * s, cy - 0.42 * s, cx - 0.22 * s, cy - 0.52 * s, cx, cy - 0.28 * s);
  cairo_curve_to(cr_, cx + 0.22 * s, cy - 0.52 * s, cx + 0.5 * s, cy - 0.42 * s, cx + 0.5 * s, cy - 0.17 * s);
  cairo_curve_to(cr_, cx + 0.5 * s, cy + 0.05 * s, cx + 0.2 * s, cy + 0.25 * s, cx, cy + 0.42 * s);
  cairo_close_path(cr_);
}

void Canvas::smoothClosed(const std::vector<double>& xy) {
  // Catmull-Rom through the points, as cubic curves.
  int n = static_cast<int>(xy.size() / 2);
  cairo_new_path(cr_);
  if (n < 3) return;
  auto px = [&](int i) { return xy[2 * ((i % n + n) % n)]; };
  auto py = [&](int i) { return xy[2 * ((i % n + n) % n) + 1]; };
  cairo_move_to(cr_, px(0), py(0));
  for (int i = 0; i < n; ++i) {
    double c1x = px(i) + (px(i + 1) - px(i - 1)) / 6, c1y = py(i) + (py(i + 1) - py(i - 1)) / 6;
    double c2x = px(i + 1) - (px(i + 2) - px(i)) / 6, c2y = py(i + 1) - (py(i + 2) - py(i)) / 6;
    cairo_curve_to(cr_, c1x, c1y, c2x, c2y, px(i + 1), py(i + 1));
  }
  cairo_close_path(cr_);
}

void Canvas::blob(double cx, double cy, double rx, double ry, double wobble, uint32_t seed, int n) {
  uint32_t s = seed * 2654435761u + 12345u;
  if (s == 0) s = 1;
  std::vector<double> xy;
  for (int i = 0; i < n; ++i) {
    double a = i * 2 * M_PI / n;
    double k = 1 + wobble * ((nextRandom(s) % 1000) / 500.0 - 1);
    xy.push_back(cx + rx * k * std::cos(a));
    xy.push_back(cy + ry * k * std::sin(a));
  }
  smoothClosed(xy);
}

void Canvas::fill(Color c) {
  setSource(cr_, c);
  cairo_fill_preserve(cr_);
}

void Canvas::shade(Color base, double light, double dark) {
  double x1, y1, x2, y2;
  cairo_fill_extents(cr_, &x1, &y1, &x2, &y2);
  cairo_pattern_t* p = cairo_pattern_create_linear(x1, y1, x1 + (x2 - x1) * 0.35, y2);
  addStop(p, 0, base.lighter(light));
  addStop(p, 0.45, base);
  addStop(p, 1, base.darker(dark));
  cairo_set_source(cr_, p);
  cairo_fill_preserve(cr_);
  cairo_pattern_destroy(p);
}

void Canvas::shadeRound(Color base, double light, double dark) {
  double x1, y1, x2, y2;
  cairo_fill_extents(cr_, &x1, &y1, &x2, &y2);
  double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2, r = std::max(x2 - x1, y2 - y1) / 2;
  cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.05, cx, cy, r * 1.05);
  addStop(p, 0, base.lighter(light));
  addStop(p, 0.55, base);
  addStop(p, 1, base.darker(dark));
  cairo_set_source(cr_, p);
  cairo_fill_preserve(cr_);
  cairo_pattern_destroy(p);
}

void Canvas::outline(double width, Color c) {
  setSource(cr_, c);
  cairo_set_line_width(cr_, width);
  cairo_stroke_preserve(cr_);
}

void Canvas::outerOutline(double width, Color c) {
  cairo_path_t* path = cairo_copy_path(cr_);
  cairo_push_group(cr_);
  cairo_new_path(cr_);
  cairo_append_path(cr_, path);
  setSource(cr_, c.withAlpha(1));
  cairo_set_line_width(cr_, 2 * width);
  cairo_stroke_preserve(cr_);
  cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
  cairo_fill(cr_);
  cairo_pop_group_to_source(cr_);
  cairo_paint_with_alpha(cr_, c.a);
  cairo_new_path(cr_);
  cairo_append_path(cr_, path);
  cairo_path_destroy(path);
}

void Canvas::distanceShade(Color edge, Color centre, double depth) {
  cairo_surface_flush(surface_);
  unsigned char* data = cairo_image_surface_get_data(surface_);
  int stride = cairo_image_surface_get_stride(surface_);
  const int w = width_, h = height_;
  auto px = [&](int x, int y) { return reinterpret_cast<uint32_t*>(data + y * stride) + x; };
  // Two-pass chamfer distance (steps 3 and 4, so units are a third of a pixel).
  const int far = 1 << 29;
  std::vector<int> d(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) d[y * w + x] = (*px(x, y) >> 24) >= 128 ? far : 0;
  auto at = [&](int x, int y) { return (x < 0 || y < 0 || x >= w || y >= h) ? 0 : d[y * w + x]; };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int& v = d[y * w + x];
      if (v == 0) continue;
      v = std::min({v, at(x - 1, y) + 3, at(x, y - 1) + 3, at(x - 1, y - 1) + 4, at(x + 1, y - 1) + 4});
    }
  for (int y = h - 1; y >= 0; --y)
    for (int x = w - 1; x >= 0; --x) {
      int& v = d[y * w + x];
      if (v == 0) continue;
      v = std::min({v, at(x + 1, y) + 3, at(x, y + 1) + 3, at(x + 1, y + 1) + 4, at(x - 1, y + 1) + 4});
    }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t* p = px(x, y);
      uint32_t a = *p >> 24;
      if (a == 0) continue;
      double t = std::min(1.0, d[y * w + x] / 3.0 / depth);
      t = t * t * (3 - 2 * t);
      Color c = edge.mix(centre, t);
      auto ch = [&](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * a)); };
      *p = (a << 24) | (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
    }
  cairo_surface_mark_dirty(surface_);
}

void Canvas::cartoon(Color base, double outlineWidth) {
  shade(base);
  if (outlineWidth > 0) outline(outlineWidth);
  cairo_new_path(cr_);
}

void Canvas::cartoonRound(Color base, double outlineWidth) {
  shadeRound(base);
  if (outlineWidth > 0) outline(outlineWidth);
  cairo_new_path(cr_);
}

void Canvas::gloss(double cx, double cy, double rx, double ry, double alpha, double turnDeg) {
  cairo_save(cr_);
  cairo_clip(cr_);
  cairo_translate(cr_, cx, cy);
  cairo_rotate(cr_, turnDeg * M_PI / 180);
  cairo_scale(cr_, rx, ry);
  cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
  addStop(p, 0, Color{1, 1, 1, alpha});
  addStop(p, 0.6, Color{1, 1, 1, alpha * 0.7});
  addStop(p, 1, Color{1, 1, 1, 0});
  cairo_set_source(cr_, p);
  cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
  cairo_fill(cr_);
  cairo_pattern_destroy(p);
  cairo_restore(cr_);
  cairo_new_path(cr_);
}

void Canvas::shadow(double dx, double dy, double alpha) {
  cairo_save(cr_);
  cairo_translate(cr_, dx, dy);
  cairo_path_t* path = cairo_copy_path(cr_);
  cairo_restore(cr_);
  cairo_save(cr_);
  cairo_new_path(cr_);
  cairo_translate(cr_, dx, dy);
  cairo_append_path(cr_, path);
  cairo_set_source_rgba(cr_, 0.2, 0.05, 0.2, alpha);
  cairo_fill(cr_);
  cairo_restore(cr_);
  cairo_new_path(cr_);
  cairo_append_path(cr_, path);
  cairo_path_destroy(path);
}

double Canvas::textWidth(const std::string& s, double size) {
  cairo_set_font_size(cr_, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr_, s.c_str(), &e);
  return e.x_advance;
}

void Canvas::text(const std::string& s, double cx, double cy, double size, Color fillColor,
                  double outlineWidth, Color outlineColor) {
  cairo_set_font_size(cr_, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr_, s.c_str(), &e);
  paintText(s, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing, fillColor, outlineWidth,
            outlineColor);
}

void Canvas::textOnBaseline(const std::string& s, double cx, double baseline, double size, Color fillColor,
                            double outlineWidth, Color outlineColor) {
  cairo_set_font_size(cr_, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr_, s.c_str(), &e);
  paintText(s, cx - e.width / 2 - e.x_bearing, baseline, fillColor, outlineWidth, outlineColor);
}

void Canvas::paintText(const std::string& s, double x, double baseline, Color fillColor, double outlineWidth,
                       Color outlineColor) {
  cairo_new_path(cr_);
  cairo_move_to(cr_, x, baseline);
  cairo_text_path(cr_, s.c_str());
  if (outlineWidth > 0) {
    setSource(cr_, outlineColor);
    cairo_set_line_width(cr_, outlineWidth);
    cairo_stroke_preserve(cr_);
  }
  shade(fillColor, 0.25, 0.12);
  cairo_new_path(cr_);
}

void Canvas::drawPicture(const Picture& p, double x, double y, double scale, cairo_operator_t op) {
  int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, p.width);
  cairo_surface_t* img = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(p.pixels.data())), CAIRO_FORMAT_ARGB32, p.width,
      p.height, stride);
  cairo_save(cr_);
  cairo_translate(cr_, x, y);
  cairo_scale(cr_, scale, scale);
  cairo_set_source_surface(cr_, img, 0, 0);
  cairo_set_operator(cr_, op);
  cairo_paint(cr_);
  cairo_restore(cr_);
  cairo_surface_destroy(img);
}

Picture Canvas::finish() {
  cairo_surface_flush(surface_);
  Picture p;
  p.width = width_;
  p.height = height_;
  p.pixels.resize(static_cast<size_t>(width_) * height_);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  int stride = cairo_image_surface_get_stride(surface_);
  for (int y = 0; y < height_; ++y)
    std::memcpy(&p.pixels[static_cast<size_t>(y) * width_], data + y * stride, width_ * 4);
  return p;
}

}  // namespace bake
