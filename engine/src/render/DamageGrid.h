// Tile damage: where a frame can differ from the last one, in square tiles of the frame buffer,
// which of those tiles an opaque quad hides, and the boxes of tiles that are drawn again.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "render/DrawCmd.h"

namespace gd::render {

struct DamageGrid {
  static constexpr int kTile = 32;
  int width = 0, height = 0, cols = 0, rows = 0;
  std::vector<uint8_t> marked;
  // Per marked tile, the first quad to draw there: the last one that hides everything before
  // it (the clear too) within the tile, or -1 for the clear and every quad.
  std::vector<int32_t> first;
  // Per marked tile, the box of its pixels that were marked, from the tile's corner: the boxes
  // drawn again end there rather than at the tiles' edges.
  struct Extent {
    uint8_t x0 = kTile, y0 = kTile, x1 = 0, y1 = 0;
  };
  std::vector<Extent> extents;

  void reset(int w, int h);
  void markAll();

  // The tiles a quad's pixels can reach: those its non-zero texels reach when its blocks are
  // known, else per row of tiles the quad's extent across it.
  void mark(const FrameQuad& q);
  void markBox(const ClipBox& b);

  // The pixels the marked tiles hold.
  int64_t area() const;
  // Tiles where quads after the first hide all before them.
  int64_t hidden() const;

  ClipBox tile(int c, int r) const {
    return {c * kTile, r * kTile, std::min(width, (c + 1) * kTile), std::min(height, (r + 1) * kTile)};
  }

  // Works out `first` for the marked tiles, of a frame drawing these quads.
  void occlude(const std::vector<FrameQuad>& quads);

  // The marked tiles as boxes that do not overlap, each with one first quad: runs along each
  // row of tiles, with the same run on the rows below it joined.
  void boxes(std::vector<ClipBox>& out, std::vector<int32_t>& firsts) const;

 private:
  std::vector<std::pair<int, int>> rowSpans;  // occlude's, kept for the next frame

  static bool rowExtent(const Edge* edges, int edgeCount, const ClipBox& b, int r, int* x0, int* x1);
  void markEdges(const Edge* edges, int edgeCount, const ClipBox& b);
  // Pixels [x0, x1) x [y0, y1) of row of tiles `r`, the rows within it.
  void markPixels(int r, int x0, int x1, int y0, int y1);
  void markContent(const FrameQuad& q);
};

}  // namespace gd::render
