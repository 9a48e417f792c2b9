/*
 * Turns a quad, its image region and its affine map into the command that the row drawing works
 * from. Preparation clamps the region to the image, inverts the map so that pixels lead back to
 * texels, clips the covered pixels, and then picks the shortcuts the map's shape allows. Quads
 * that cannot draw are turned down along the way, so the command is complete only on success. A
 * separate helper bounds a mapped texel box loosely, without inverting anything.
 */
#include "render/DrawCmd.h"

#include <algorithm>
#include <cmath>

namespace gd::render {

namespace {

bool finite(const Affine& m) {
  return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
         std::isfinite(m.tx) && std::isfinite(m.ty);
}

// Offset of a nearly whole translation, or false when it is not whole.
bool wholeOffset(double t, int* out) {
  // 12.003 counts as 12, while 12.01 is refused. The size limit keeps the conversion to int, and
  // the later negation, in range.
  double r = std::round(t);
  if (std::fabs(t - r) > 1.0 / 256 || std::fabs(r) > 1e8) return false;
  *out = int(r);
  return true;
}

BlendMode modeFor(const BlendFunc& f) {
  if (f == BlendFunc::premultiplied()) return BlendMode::Over;
  if (f == BlendFunc::alpha()) return BlendMode::AlphaOver;
  if (f == BlendFunc::additive()) return BlendMode::Add;
  if (f == BlendFunc::erase()) return BlendMode::Erase;
  return BlendMode::General;
}

// The edges of a quadrilateral, its horizontal ones left out; returns their number.
int edgesOf(const double vx[4], const double vy[4], Edge* edges) {
  int count = 0;
  for (int i = 0; i < 4; ++i) {
    int j = (i + 1) % 4;
    // A horizontal edge would divide by zero in the slope, and no row's crossing needs it.
    if (vy[i] == vy[j]) continue;
    int t = vy[i] < vy[j] ? i : j, u = t == i ? j : i;
    edges[count++] = {vx[t], vy[t], vy[u], (vx[u] - vx[t]) / (vy[u] - vy[t])};
  }
  return count;
}

}  // namespace

bool prepare(const Quad& q, const ClipBox& clip, const Passes& passes, DrawCmd& cmd) {
  if (!q.image || q.image->empty() || clip.x0 >= clip.x1 || clip.y0 >= clip.y1) return false;
  const Affine& m = q.texelToTarget;
  if (!finite(m)) return false;
  double rx0 = std::min(q.texels.minX(), q.texels.maxX()), rx1 = std::max(q.texels.minX(), q.texels.maxX());
  double ry0 = std::min(q.texels.minY(), q.texels.maxY()), ry1 = std::max(q.texels.minY(), q.texels.maxY());
  // Written as a negated test so that NaN bounds fail it too.
  if (!(rx1 > rx0 && ry1 > ry0) || !std::isfinite(rx1 - rx0) || !std::isfinite(ry1 - ry0)) return false;
  cmd.texU0 = rx0;
  cmd.texU1 = rx1;
  cmd.texV0 = ry0;
  cmd.texV1 = ry1;
  cmd.blocks = nullptr;

  const Image& img = *q.image;
  raster::Sampler& s = cmd.sampler;
  s.left = int(std::max(0.0, std::floor(rx0)));
  s.top = int(std::max(0.0, std::floor(ry0)));
  // right and bottom are the last texels, inclusive: a region from 2.5 to 6.25 in a wide enough
  // image gives left 2 and right 6.
  s.right = int(std::min(double(img.width()), std::ceil(rx1))) - 1;
  s.bottom = int(std::min(double(img.height()), std::ceil(ry1))) - 1;
  if (s.right < s.left || s.bottom < s.top) return false;
  s.texels = img.data();
  s.stride = img.width();
  s.minU = s.left << raster::kFixedShift;
  s.maxU = s.right << raster::kFixedShift;
  s.minV = s.top << raster::kFixedShift;
  s.maxV = s.bottom << raster::kFixedShift;

  double a = m.a, b = m.b, c = m.c, d = m.d, tx = m.tx, ty = m.ty;
  double det = a * d - b * c;
  if (det == 0 || !std::isfinite(det)) return false;
  // The inverse map: u = ia * x + ic * y + itx and v = ib * x + id * y + ity.
  cmd.ia = d / det;
  cmd.ib = -b / det;
  cmd.ic = -c / det;
  cmd.id = a / det;
  cmd.itx = (c * ty - d * tx) / det;
  cmd.ity = (b * tx - a * ty) / det;
  if (!std::isfinite(cmd.itx) || !std::isfinite(cmd.ity)) return false;
  // The texel step for one pixel to the right, in 16.16 fixed point: a quad drawn at twice its
  // size has ia 0.5 and du 32768.
  cmd.du = toFixed(cmd.ia);
  cmd.dv = toFixed(cmd.ib);

  double corner[4][2] = {{rx0, ry0}, {rx1, ry0}, {rx1, ry1}, {rx0, ry1}};
  double vx[4], vy[4];
  for (int i = 0; i < 4; ++i) {
    vx[i] = a * corner[i][0] + c * corner[i][1] + tx;
    vy[i] = b * corner[i][0] + d * corner[i][1] + ty;
    if (!std::isfinite(vx[i]) || !std::isfinite(vy[i])) return false;
  }
  cmd.edgeCount = edgesOf(vx, vy, cmd.edges);
  double xmin = *std::min_element(vx, vx + 4), xmax = *std::max_element(vx, vx + 4);
  double ymin = *std::min_element(vy, vy + 4), ymax = *std::max_element(vy, vy + 4);
  // Pixel centres on the upper and left edges are inside, on the lower and right ones outside.
  cmd.x0 = int(std::clamp(std::ceil(xmin - 0.5), double(clip.x0), double(clip.x1)));
  // x1 is exclusive: a right edge at 20.5 gives 20, leaving out pixel 20, whose centre lies on it.
  // Clamping as doubles first keeps huge coordinates from overflowing the int.
  cmd.x1 = int(std::clamp(std::ceil(xmax - 0.5), double(clip.x0), double(clip.x1)));
  cmd.y0 = int(std::clamp(std::ceil(ymin - 0.5), double(clip.y0), double(clip.y1)));
  cmd.y1 = int(std::clamp(std::ceil(ymax - 0.5), double(clip.y0), double(clip.y1)));
  if (cmd.x0 >= cmd.x1 || cmd.y0 >= cmd.y1) return false;
  cmd.reachX0 = cmd.x0;
  cmd.reachY0 = cmd.y0;
  cmd.reachX1 = cmd.x1;
  cmd.reachY1 = cmd.y1;

  cmd.color = Image::pack(q.color.r, q.color.g, q.color.b, q.color.a);
  cmd.modulate = cmd.color != 0xffffffffu;
  cmd.mode = modeFor(q.blend);
  cmd.srcFactor = q.blend.src;
  cmd.dstFactor = q.blend.dst;
  // A fully transparent modulation leaves the target unchanged under every fixed pair.
  if (cmd.color == 0 && cmd.mode != BlendMode::General) return false;

  cmd.copy = false;
  if (b == 0 && c == 0 && std::fabs(a) == 1 && std::fabs(d) == 1) {
    int ox, oy;
    if (wholeOffset(tx, &ox) && wholeOffset(ty, &oy)) {
      cmd.copy = true;
      cmd.copyDirX = a > 0 ? 1 : -1;
      // Mirrored, pixel centre x + 0.5 maps to ox - x - 0.5, which lies in texel ox - 1 - x: with
      // ox 10, pixel 0 takes texel 9 and pixel 9 takes texel 0.
      cmd.copyOffX = a > 0 ? -ox : ox - 1;
      cmd.copyDirY = d > 0 ? 1 : -1;
      cmd.copyOffY = d > 0 ? -oy : oy - 1;
    }
  }
  // Line filtering reads a texel line and the one after it, so the region needs two each way.
  bool pairs = s.right > s.left && s.bottom > s.top;
  cmd.separable = passes.rowFiltering && pairs && cmd.dv == 0;
  cmd.transposed = passes.rowFiltering && pairs && cmd.du == 0 && !cmd.separable;
  // Tested on the exact matrix, not the rounded steps: a tilt too slight for dv still shifts the
  // span from row to row.
  cmd.straight = passes.rowFiltering && ((b == 0 && c == 0) || (a == 0 && d == 0));
  cmd.clearFirst = false;
  // The sampler points straight into the image's texels, so with no reference held here the image
  // must outlive the command unless the caller sets one.
  cmd.hold = nullptr;
  return true;
}

// An affine map takes its extremes at the corners, so four points suffice. An x range of 10.2 to
// 20.7 becomes 9 to 22 before clamping, and a box wholly outside `within` comes out empty.
ClipBox mappedBox(const Affine& m, double u0, double u1, double v0, double v1, const ClipBox& within) {
  double xmin = 1e300, xmax = -1e300, ymin = 1e300, ymax = -1e300;
  for (double u : {u0, u1})
    for (double v : {v0, v1}) {
      double x = double(m.a) * u + double(m.c) * v + m.tx, y = double(m.b) * u + double(m.d) * v + m.ty;
      xmin = std::min(xmin, x);
      xmax = std::max(xmax, x);
      ymin = std::min(ymin, y);
      ymax = std::max(ymax, y);
    }
  auto clampTo = [](double t, int lo, int hi) { return int(std::clamp(t, double(lo), double(hi))); };
  return {clampTo(std::floor(xmin) - 1, within.x0, within.x1),
          clampTo(std::floor(ymin) - 1, within.y0, within.y1),
          clampTo(std::ceil(xmax) + 1, within.x0, within.x1),
          clampTo(std::ceil(ymax) + 1, within.y0, within.y1)};
}

}  // namespace gd::render
