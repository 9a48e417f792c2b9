// The software renderer: draws textured quads into the frame buffer or into render targets,
// with blend factors, modulation colour and the scissor test.
//
// Nodes turn themselves into Quads and hand them to the renderer of the engine context.
// Coordinates given to drawQuad are storage coordinates of the current target (column, stored
// row); pointsToTarget() gives the transform from target points (origin bottom left, y up) to
// those, so a caller never needs to know whether the target stores rows top-down (the frame
// buffer) or bottom-up (render textures).
#pragma once

#include <vector>

#include "gd/base/Color.h"
#include "gd/base/Geometry.h"
#include "gd/render/BlendFunc.h"
#include "gd/render/Image.h"

namespace gd {

struct Quad {
  const Image* image = nullptr;
  // Region of the image drawn, in texel storage coordinates (column, stored row).
  Rect texels;
  // Maps texel storage coordinates to the current target's storage coordinates.
  Affine texelToTarget;
  // Premultiplied modulation: tint times opacity in r, g, b and opacity in a.
  Color4B color{255, 255, 255, 255};
  BlendFunc blend;
};

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // The frame buffer: rows stored top-down; one point is `pixelsPerPoint` pixels. A caller that
  // keeps the frame buffer as this renderer left it says so with `keptSinceLastFrame`: a frame
  // then need only be drawn again where its quads differ from the last frame's. The frame
  // buffer's quads are drawn when the frame ends (or earlier, when they cannot wait), so an
  // image drawn on it must not change until then other than as a render target of this renderer.
  void beginFrame(Image& frameBuffer, float pixelsPerPoint, bool keptSinceLastFrame = false);
  void endFrame();

  // Render targets nest: pushing makes `target` current until the matching pop.
  void pushTarget(Image& target, bool rowsBottomUp, float pixelsPerPoint);
  void popTarget();
  bool hasTarget() const;

  // Fills the whole current target (ignoring the scissor test).
  void clear(Color4F color);

  // Target points (origin bottom left, y up) to current target storage coordinates.
  Affine pointsToTarget() const;
  float pixelsPerPoint() const;

  // Pixel centres inside the transformed texel region are drawn (centres on an upper or left edge
  // count, on a lower or right edge not), so quads sharing an edge neither overlap nor leave a
  // gap. Texels are filtered bilinearly, clamped to the region; a map that only moves by whole
  // pixels and flips copies them exactly. Degenerate, empty or non-finite quads draw nothing.
  void drawQuad(const Quad& quad);

  // Scissor test, as graphics libraries offer it: there is no nesting; disable switches it off.
  // The box is in pixels of the target current when a quad is drawn, with the origin at its
  // lower-left corner; it stays until set again (also while the test is off). A negative size
  // counts as zero, and a box never set is empty.
  void enableScissor();
  void setScissorBox(int x, int y, int width, int height);
  void disableScissor();
  bool scissorEnabled() const;

  // Worker threads for banded drawing; 1 draws on the calling thread only. With more, quads are
  // queued and drawn in interleaved row strips when the target changes or the frame ends, so a
  // queued quad's image must not change until then; the bytes are the same for any count.
  void setThreadCount(int threads);
  int threadCount() const;

  // Which span kernels draw. The default is the widest the CPU runs; every level gives the same
  // bytes, and a level the CPU lacks falls back to the widest it has.
  enum class SimdLevel { Scalar = 0, Sse2 = 1, Avx2 = 2, Avx512 = 4, Neon = 3 };
  void setSimdLevel(SimdLevel level);
  SimdLevel simdLevel() const;
  static bool simdLevelSupported(SimdLevel level);
  static SimdLevel bestSimdLevel();

  // Shortcuts that give the same bytes as drawing every quad through the general per-pixel
  // path: axis-aligned quads filtered along texel rows and then between them, a clear filled
  // row by row just before the next quad draws there, a kept frame drawn again only where it
  // changed, and large pictures drawn only where their texels are not zero. On by default;
  // tests and benchmarks switch them off to compare.
  void setFastPaths(bool on);
  bool fastPaths() const;

  struct Target;

 private:
  std::vector<Target*> targets_;
  struct State;
  State* state_;
};

}  // namespace gd
