// Row drawing: a prepared quad's spans filtered, tinted and blended onto the rows of a target,
// and the jobs that share a target's rows out among the worker threads.
#pragma once

#include <cstddef>

#include "render/DrawCmd.h"

namespace gd::render {

// Columns [xs, xe) of row y, or false when the row misses the quad.
bool rowSpan(const DrawCmd& c, int y, int* xs, int* xe);

// Where a row's span begins, with its texel coordinates. Texel coordinates always step from the
// span's start, so a pixel gets the same bytes however the span is cut.
struct SpanStart {
  int xs;
  int32_t u, v;
};

inline SpanStart spanStart(const DrawCmd& c, int y, int xs) {
  double px = xs + 0.5, yc = y + 0.5;
  return {xs, toFixed(c.ia * px + c.ic * yc + c.itx - 0.5), toFixed(c.ib * px + c.id * yc + c.ity - 0.5)};
}

// Draws the quad's pixels in rows [yBegin, yEnd) inside `window`. Spans and texel coordinates
// come from the quad alone, so a pixel gets the same bytes whatever band or window draws it.
void drawRows(const DrawCmd& c, const Surface& dst, int yBegin, int yEnd, const raster::Kernels& k,
              const ClipBox& window);

// Rows per strip; band b draws strips b, b + bands, b + 2 * bands, ... so that work crowded into
// one part of the frame is still shared out.
constexpr int kStripRows = 16;

// Quads drawn whole, in order, by the worker pool.
struct BandJob {
  const DrawCmd* cmds;
  size_t count;
  Surface target;
  const raster::Kernels* kernels;
};
void drawBand(void* context, int band, int bands);

// A target filled with one pixel by the worker pool.
struct FillJob {
  Surface target;
  uint32_t pixel;
  const raster::Kernels* kernels;
};
void fillBand(void* context, int band, int bands);

}  // namespace gd::render
