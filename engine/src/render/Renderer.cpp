#include "gd/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "render/DrawCmd.h"
#include "render/DrawRows.h"
#include "render/FrameDiff.h"
#include "render/FrameDrawer.h"
#include "render/FramePlan.h"
#include "render/PictureContent.h"
#include "render/PixelCache.h"
#include "render/Raster.h"
#include "render/WorkerPool.h"

namespace gd {

using namespace render;

struct Renderer::Target {
  Image* image = nullptr;
  bool rowsBottomUp = false;
  float pixelsPerPoint = 1;
  // A render target's version when pushed, and the pixels drawn on it since.
  uint64_t startVersion = 0;
  bool cleared = false;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

namespace {

const raster::Kernels* kernelsFor(Renderer::SimdLevel level) {
  switch (level) {
    case Renderer::SimdLevel::Scalar:
      return &raster::scalarKernels();
    case Renderer::SimdLevel::Sse2:
#if defined(__wasm_simd128__)
      // The SSE2 kernels compile here too, but through emulated instructions.
      return raster::wasmKernels();
#else
      return raster::sse2Kernels();
#endif
    case Renderer::SimdLevel::Avx2:
      return raster::avx2Kernels();
    case Renderer::SimdLevel::Avx512:
      return raster::avx512Kernels();
    case Renderer::SimdLevel::Neon:
      return raster::neonKernels();
  }
  return nullptr;
}

uint8_t unitToByte(float v) {
  if (!(v > 0)) return 0;
  if (v >= 1) return 255;
  return uint8_t(std::lround(v * 255.0f));
}

}  // namespace

struct Renderer::State {
  bool scissorOn = false;
  int boxX = 0, boxY = 0, boxW = 0, boxH = 0;
  int threads = 1;
  WorkerPool pool;
  SimdLevel level = SimdLevel::Scalar;
  const raster::Kernels* kernels = &raster::scalarKernels();
  std::vector<DrawCmd> queue;
  Image* queueTarget = nullptr;
  // The shortcuts taken, decided with the kernels (see choose).
  bool fastPaths = true;
  Passes passes;
  // A clear not yet filled: the next quad drawn on its target fills it row by row.
  Image* clearTarget = nullptr;
  uint32_t clearPixel = 0;

  // The frame buffer's quads since its clear. While `deferring`, they are only noted in `cmds`
  // and drawn when the frame ends, where they differ from the last frame's; once the frame
  // cannot wait (a render target they read is drawn, an image nobody holds by reference), they
  // are drawn in full and the rest at once.
  struct FrameList {
    Image* frameBuffer = nullptr;
    bool kept = false;
    bool cleared = false, deferring = false;
    uint32_t clearPixel = 0;
    std::vector<DrawCmd> cmds;
    std::vector<FrameQuad> quads;
    // The last frame as it is on the frame buffer, while `lastValid`.
    bool lastValid = false;
    int lastWidth = 0, lastHeight = 0;
    uint32_t lastClear = 0;
    uint64_t lastVersion = 0;
    std::vector<FrameQuad> last;
  } frame;
  // What this renderer drew on the render targets read by the last frame's quads.
  TargetChanges changes;
  // What is known of the pictures drawn large lately; frames counted by beginFrame.
  PictureContent content;
  uint64_t frameNumber = 0;
  PixelCaches pixelCaches;
  FramePlan plan;
  FrameDrawer drawer;

  // The kernels and the shortcuts, chosen together.
  void choose(SimdLevel wanted, bool shortcuts) {
    flush();
    level = wanted;
    kernels = kernelsFor(wanted);
    fastPaths = shortcuts;
    passes = shortcuts ? Passes::all() : Passes::none();
  }

  // A quad prepared for drawing, with the blocks of its picture's region where they are known
  // (see PictureContent::limit), and a large quad's pixels limited to what its content can
  // reach.
  bool prepareLimited(const Quad& quad, const ClipBox& clip, DrawCmd& cmd) {
    if (!prepare(quad, clip, passes, cmd)) return false;
    return !passes.pictureContent || content.limit(quad, cmd, frameNumber);
  }

  void flush() {
    if (queue.empty()) return;
    BandJob job{queue.data(), queue.size(), surfaceOf(*queueTarget), kernels};
    int64_t pixels = 0;
    for (const DrawCmd& c : queue)
      pixels += c.clearFirst ? int64_t(queueTarget->width()) * queueTarget->height()
                             : int64_t(c.x1 - c.x0) * (c.y1 - c.y0);
    pool.runFor(drawBand, &job, pixels);
    queue.clear();
    queueTarget = nullptr;
  }

  void takeClear(Image& dst, DrawCmd& cmd) {
    if (clearTarget != &dst) return;
    cmd.clearFirst = true;
    cmd.clearPixel = clearPixel;
    clearTarget = nullptr;
  }

  // Draws a prepared quad on `dst`, or queues it for the bands.
  void drawCmd(Image& dst, DrawCmd&& cmd, const Image* image) {
    takeClear(dst, cmd);
    if (threads == 1) {
      drawRows(cmd, surfaceOf(dst), 0, dst.height(), *kernels, {0, 0, dst.width(), dst.height()});
      return;
    }
    if (queueTarget != &dst) flush();
    // An image nobody owns through a reference may be gone before the queue is drawn.
    if (image->refCount() > 0) cmd.hold = image;
    queue.push_back(std::move(cmd));
    queueTarget = &dst;
    if (!queue.back().hold) flush();
  }

  void drawNow(Image& dst, const Quad& quad, const ClipBox& clip, Renderer::Target* target = nullptr) {
    DrawCmd cmd;
    if (!prepareLimited(quad, clip, cmd)) return;
    if (target) {
      target->x0 = std::min(target->x0, cmd.x0);
      target->y0 = std::min(target->y0, cmd.y0);
      target->x1 = std::max(target->x1, cmd.x1);
      target->y1 = std::max(target->y1, cmd.y1);
    }
    drawCmd(dst, std::move(cmd), quad.image);
  }

  // The frame buffer cleared: its quads are compared with the last frame's from here on.
  void startFrameList(Image& dst, uint32_t pixel) {
    FrameList& f = frame;
    if (f.cleared && !f.deferring) {
      // Drawn in full already this frame: the rest is drawn at once too.
      f.quads.clear();
      clearTarget = &dst;
      clearPixel = pixel;
      f.clearPixel = pixel;
      return;
    }
    f.cleared = f.deferring = true;
    f.clearPixel = pixel;
    f.cmds.clear();
    f.quads.clear();
  }

  // A quad on the frame buffer after its clear.
  void frameQuad(Image& dst, const Quad& quad, const ClipBox& clip) {
    FrameList& f = frame;
    DrawCmd cmd;
    if (!prepareLimited(quad, clip, cmd)) return;
    f.quads.emplace_back(quad, clip, cmd);
    if (f.deferring && quad.image->refCount() == 0) drawInFull();
    if (!f.deferring) {
      drawCmd(dst, std::move(cmd), quad.image);
      return;
    }
    takeClear(dst, cmd);
    cmd.hold = quad.image;
    f.cmds.push_back(std::move(cmd));
  }

  // The quads put off so far drawn over the clear, every pixel; the frame goes on drawing at once.
  void drawInFull() {
    FrameList& f = frame;
    f.deferring = false;
    Image& dst = *f.frameBuffer;
    if (f.cmds.empty()) {
      clearTarget = &dst;
      clearPixel = f.clearPixel;
      return;
    }
    flush();
    FrameDrawer::drawWhole(f.cmds, surfaceOf(dst), f.clearPixel, *kernels, pool);
    f.cmds.clear();
  }

  // A render target about to be drawn: quads put off that read it must be drawn first.
  void targetComing(const Image& target) {
    FrameList& f = frame;
    if (!f.deferring) return;
    bool read = &target == f.frameBuffer;
    for (const DrawCmd& c : f.cmds) read = read || c.hold.get() == &target;
    if (read) drawInFull();
  }

  // The end of the frame: what was put off is drawn where the frame differs from the last one.
  void endFrameList() {
    FrameList& f = frame;
    if (!f.frameBuffer) return;
    Image& dst = *f.frameBuffer;
    if (f.deferring) {
      flush();
      bool held = f.kept && f.lastValid && f.lastWidth == dst.width() && f.lastHeight == dst.height() &&
                  f.lastClear == f.clearPixel && f.lastVersion == dst.version();
      planFrame({dst.width(), dst.height(), held ? &f.last : nullptr, f.quads, changes, pixelCaches}, plan);
      drawer.draw(plan, f.cmds, f.quads, pixelCaches, surfaceOf(dst), f.clearPixel, *kernels, pool);
      f.cmds.clear();
      f.deferring = false;
    } else {
      // Drawn as it went: no cache served this frame, and caches go with a frame that lacks them.
      pixelCaches.clear();
    }
    settleTargets();
    f.lastValid = f.cleared;
    f.last.swap(f.quads);
    f.quads.clear();
    f.lastWidth = dst.width();
    f.lastHeight = dst.height();
    f.lastClear = f.clearPixel;
    f.lastVersion = dst.version();
    f.frameBuffer = nullptr;
    for (auto it = changes.begin(); it != changes.end();) {
      bool read = false;
      for (const FrameQuad& q : f.last) read = read || q.quad.image == it->first;
      if (!read) {
        it = changes.erase(it);
        continue;
      }
      // From here on, changes are counted from the texels this frame showed.
      it->second = {it->second.to, it->second.to, false, {0, 0, 0, 0}};
      ++it;
    }
    content.keepSeenIn(frameNumber);
  }

  // A render target's drawing done: what it changed is noted, joined to what came just before.
  void noteTargetDrawn(const Renderer::Target& t) {
    uint64_t end = t.image->version();
    if (end == t.startVersion || t.image == frame.frameBuffer) return;
    content.noteDrawn(t.image, frameNumber);
    TargetChange& c = changes[t.image];
    if (c.to == t.startVersion && !t.cleared) {
      c.to = end;
      if (t.x0 < t.x1 && t.y0 < t.y1) {
        if (c.box.x0 < c.box.x1 && c.box.y0 < c.box.y1) {
          c.box = {std::min(c.box.x0, t.x0), std::min(c.box.y0, t.y0), std::max(c.box.x1, t.x1),
                   std::max(c.box.y1, t.y1)};
        } else {
          c.box = {t.x0, t.y0, t.x1, t.y1};
        }
      }
      return;
    }
    c = {t.startVersion, end, t.cleared, {t.x0, t.y0, t.x1, t.y1}};
  }

  // Queued quads drawn and a pending clear filled: the targets hold their final bytes.
  void settleTargets() {
    flush();
    if (!clearTarget) return;
    FillJob job{surfaceOf(*clearTarget), clearPixel, kernels};
    pool.runFor(fillBand, &job, int64_t(clearTarget->width()) * clearTarget->height());
    clearTarget = nullptr;
  }

  void settle() {
    endFrameList();
    settleTargets();
  }
};

Renderer::Renderer() : state_(new State) { setSimdLevel(bestSimdLevel()); }

Renderer::~Renderer() {
  // Queued quads are dropped, not drawn: their target may already be gone.
  state_->queue.clear();
  for (Target* t : targets_) delete t;
  delete state_;
}

bool Renderer::simdLevelSupported(SimdLevel level) { return kernelsFor(level) != nullptr; }

Renderer::SimdLevel Renderer::bestSimdLevel() {
  for (SimdLevel level : {SimdLevel::Avx512, SimdLevel::Avx2, SimdLevel::Sse2, SimdLevel::Neon})
    if (simdLevelSupported(level)) return level;
  return SimdLevel::Scalar;
}

void Renderer::setSimdLevel(SimdLevel level) {
  if (!simdLevelSupported(level)) level = bestSimdLevel();
  if (level == state_->level && state_->kernels == kernelsFor(level)) return;
  state_->choose(level, state_->fastPaths);
}

Renderer::SimdLevel Renderer::simdLevel() const { return state_->level; }

void Renderer::beginFrame(Image& frameBuffer, float pixelsPerPoint, bool keptSinceLastFrame) {
  state_->settle();
  State::FrameList& f = state_->frame;
  ++state_->frameNumber;
  f.frameBuffer = &frameBuffer;
  f.kept = keptSinceLastFrame;
  f.cleared = f.deferring = false;
  for (Target* t : targets_) delete t;
  targets_.clear();
  targets_.push_back(new Target{&frameBuffer, false, pixelsPerPoint});
}

void Renderer::endFrame() {
  state_->settle();
  for (Target* t : targets_) delete t;
  targets_.clear();
}

void Renderer::pushTarget(Image& target, bool rowsBottomUp, float pixelsPerPoint) {
  state_->targetComing(target);
  state_->settleTargets();
  targets_.push_back(new Target{&target, rowsBottomUp, pixelsPerPoint, target.version(), false,
                                target.width(), target.height(), 0, 0});
}

void Renderer::popTarget() {
  if (targets_.empty()) return;
  if (targets_.size() == 1) state_->endFrameList();
  state_->settleTargets();
  if (targets_.back()->startVersion) state_->noteTargetDrawn(*targets_.back());  // pushed, not the frame
  delete targets_.back();
  targets_.pop_back();
}

bool Renderer::hasTarget() const { return !targets_.empty(); }

void Renderer::clear(Color4F color) {
  if (targets_.empty()) return;
  state_->flush();
  uint8_t a = unitToByte(color.a);
  auto premultiplied = [a](float v) { return uint8_t(raster::mul255(unitToByte(v), a)); };
  Image& dst = *targets_.back()->image;
  uint32_t pixel = Image::pack(premultiplied(color.r), premultiplied(color.g), premultiplied(color.b), a);
  if (state_->passes.frameDiff && targets_.size() == 1 && &dst == state_->frame.frameBuffer) {
    state_->startFrameList(dst, pixel);
    return;
  }
  targets_.back()->cleared = true;
  state_->clearTarget = &dst;
  state_->clearPixel = pixel;
  // Folded into the next quad's rows, so that the frame is written once instead of twice.
  if (!state_->passes.foldedClears) state_->settleTargets();
}

Affine Renderer::pointsToTarget() const {
  if (targets_.empty()) return Affine::identity();
  const Target& t = *targets_.back();
  float s = t.pixelsPerPoint;
  if (t.rowsBottomUp) return Affine::scaling(s, s);
  return {s, 0, 0, -s, 0, float(t.image->height())};
}

float Renderer::pixelsPerPoint() const { return targets_.empty() ? 1.0f : targets_.back()->pixelsPerPoint; }

void Renderer::drawQuad(const Quad& quad) {
  if (targets_.empty()) return;
  const Target& target = *targets_.back();
  Image& dst = *target.image;
  ClipBox clip{0, 0, dst.width(), dst.height()};
  if (state_->scissorOn) {
    int64_t bx0 = state_->boxX, bx1 = bx0 + state_->boxW;
    int64_t by0 = state_->boxY, by1 = by0 + state_->boxH;
    if (!target.rowsBottomUp) {
      int64_t h = dst.height();
      std::swap(by0, by1);
      by0 = h - by0;
      by1 = h - by1;
    }
    clip.x0 = int(std::clamp<int64_t>(bx0, 0, dst.width()));
    clip.x1 = int(std::clamp<int64_t>(bx1, 0, dst.width()));
    clip.y0 = int(std::clamp<int64_t>(by0, 0, dst.height()));
    clip.y1 = int(std::clamp<int64_t>(by1, 0, dst.height()));
  }
  State& st = *state_;
  if (targets_.size() == 1 && &dst == st.frame.frameBuffer) {
    if (st.frame.cleared) {
      st.frameQuad(dst, quad, clip);
      return;
    }
    // Drawn over whatever the frame buffer held: the next frame cannot build on this one.
    st.frame.lastValid = false;
  }
  st.drawNow(dst, quad, clip, targets_.back());
}

void Renderer::enableScissor() { state_->scissorOn = true; }

void Renderer::setScissorBox(int x, int y, int width, int height) {
  state_->boxX = x;
  state_->boxY = y;
  state_->boxW = std::max(0, width);
  state_->boxH = std::max(0, height);
}

void Renderer::disableScissor() { state_->scissorOn = false; }

bool Renderer::scissorEnabled() const { return state_->scissorOn; }

void Renderer::setThreadCount(int threads) {
  threads = std::clamp(threads, 1, 64);
  if (threads == state_->threads) return;
  state_->flush();
  state_->threads = threads;
  state_->pool.resize(threads);
}

int Renderer::threadCount() const { return state_->threads; }

void Renderer::setFastPaths(bool on) {
  state_->settle();
  state_->choose(state_->level, on);
}

bool Renderer::fastPaths() const { return state_->fastPaths; }

}  // namespace gd
