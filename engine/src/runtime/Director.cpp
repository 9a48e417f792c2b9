#include "gd/runtime/Director.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "gd/action/ActionManager.h"
#include "gd/assets/Assets.h"
#include "gd/base/Log.h"
#include "gd/render/Renderer.h"
#include "gd/runtime/Context.h"
#include "gd/scene/Label.h"
#include "gd/scene/Layer.h"
#include "gd/scene/Scene.h"

namespace gd {

Director::Director() : actions_(std::make_unique<ActionManager>()) {
  scheduler_.setActionManager(actions_.get());
}

Director::~Director() { purge(); }

void Director::setFrameSize(int pixelsWide, int pixelsHigh) {
  frame_ = Size(float(std::max(pixelsWide, 1)), float(std::max(pixelsHigh, 1)));
  int w = int(frame_.width), h = int(frame_.height);
  if (frameBuffer_.width() != w || frameBuffer_.height() != h) nextFrameBuffer_.resize(w, h);
}

void Director::setContentScaleFactor(float csf) {
  if (csf > 0) csf_ = csf;
}

Size Director::winSize() const { return {frame_.width / csf_, frame_.height / csf_}; }

void Director::runWithScene(Ref<Scene> scene) {
  if (!scene) return;
  if (!stack_.empty()) {
    log("director: runWithScene while a scene runs; replacing it");
    replaceScene(std::move(scene));
    return;
  }
  ended_ = false;
  endPending_ = false;
  stack_.push_back(std::move(scene));
  changePending_ = true;
}

void Director::replaceScene(Ref<Scene> scene) {
  if (!scene) return;
  if (stack_.empty()) {
    runWithScene(std::move(scene));
    return;
  }
  discarded_.push_back(stack_.back());
  stack_.back() = std::move(scene);
  changePending_ = true;
}

void Director::pushScene(Ref<Scene> scene) {
  if (!scene) return;
  stack_.push_back(std::move(scene));
  changePending_ = true;
}

void Director::popScene() {
  if (stack_.empty()) return;
  discarded_.push_back(stack_.back());
  stack_.pop_back();
  changePending_ = true;
  if (stack_.empty()) endPending_ = true;
}

void Director::end() {
  if (endAllowed_) endPending_ = true;
}

void Director::pause() { paused_ = true; }

void Director::resume() {
  if (!paused_) return;
  paused_ = false;
  resumed_ = true;
}

Vec2 Director::convertToGL(Vec2 viewPoint) const { return {viewPoint.x, winSize().height - viewPoint.y}; }
Vec2 Director::convertToUI(Vec2 worldPoint) const { return {worldPoint.x, winSize().height - worldPoint.y}; }

namespace {
void refreshLabels(Node* n) {
  if (auto* l = dynamic_cast<Label*>(n)) l->refresh();
  for (auto& c : n->children()) refreshLabels(c.get());
}

// Drawing order: the last match is the one drawn on top.
void findBackKeyLayer(Node* n, Layer*& best) {
  const auto& ch = n->children();
  size_t i = 0;
  for (; i < ch.size() && ch[i]->zOrder() < 0; ++i) findBackKeyLayer(ch[i].get(), best);
  if (auto* l = dynamic_cast<Layer*>(n); l && l->isBackKeyEnabled() && l->isRunning()) best = l;
  for (; i < ch.size(); ++i) findBackKeyLayer(ch[i].get(), best);
}
}  // namespace

void Director::reloadGraphics() {
  if (context().assets) context().assets->reloadTextures();
  for (auto& s : stack_) refreshLabels(s.get());
}

void Director::mainLoop(float dt) {
  if (ended_) return;
  using Clock = std::chrono::steady_clock;
  Clock::time_point start = Clock::now();
  if (!paused_) {
    if (resumed_) {
      // Time spent paused does not count: the first frame back is at most one frame long.
      dt = std::min(dt, float(interval_));
      resumed_ = false;
    }
    dt_ = dt;
    scheduler_.tick(dt);
  }
  applySceneChange();
  Clock::time_point updated = Clock::now();
  timing_ = {std::chrono::duration<double>(updated - start).count(), 0};
  // While paused the last frame stays on show.
  if (!ended_ && !paused_) {
    drawScene();
    timing_.draw = std::chrono::duration<double>(Clock::now() - updated).count();
  }
  ++frames_;
}

void Director::applySceneChange() {
  if (endPending_) {
    purge();
    return;
  }
  if (!changePending_) return;
  changePending_ = false;
  auto inStack = [&](Scene* s) { return std::find(stack_.begin(), stack_.end(), s) != stack_.end(); };
  Ref<Scene> next = stack_.empty() ? nullptr : stack_.back();
  // The exit and clean-up steps below are game code: a scene change they ask for lands in a fresh
  // list and takes effect at the next boundary.
  std::vector<Ref<Scene>> gone;
  gone.swap(discarded_);
  if (next == running_) {
    for (auto& d : gone) {
      if (!inStack(d)) d->cleanup();
    }
    return;
  }
  Ref<Scene> old = running_;
  if (old) {
    old->onExit();
    if (!inStack(old)) old->cleanup();
  }
  running_ = next;
  for (auto& d : gone) {
    if (d != old && !inStack(d)) d->cleanup();
  }
  gone.clear();
  if (next) next->onEnter();
}

void Director::drawScene() {
  Renderer* r = context().renderer.get();
  if (!r) return;
  int w = int(frame_.width), h = int(frame_.height);
  if (frameBuffer_.width() != w || frameBuffer_.height() != h) {
    if (nextFrameBuffer_.width() == w && nextFrameBuffer_.height() == h) {
      frameBuffer_.swap(nextFrameBuffer_);
    } else {
      frameBuffer_.resize(w, h);
    }
    nextFrameBuffer_.resize(0, 0);
  }
  // Only the renderer writes the frame buffer.
  r->beginFrame(frameBuffer_, csf_, true);
  r->clear(Color4F{0, 0, 0, 1});
  if (running_) running_->visit(*r, Affine::identity());
  r->endFrame();
}

void Director::touchBegan(int id, Vec2 viewPoint) {
  if (!ended_) touches_.touchBegan(id, viewPoint, convertToGL(viewPoint));
}
void Director::touchMoved(int id, Vec2 viewPoint) {
  if (!ended_) touches_.touchMoved(id, viewPoint, convertToGL(viewPoint));
}
void Director::touchEnded(int id, Vec2 viewPoint) {
  if (!ended_) touches_.touchEnded(id, viewPoint, convertToGL(viewPoint));
}
void Director::touchCancelled(int id, Vec2 viewPoint) {
  if (!ended_) touches_.touchCancelled(id, viewPoint, convertToGL(viewPoint));
}

void Director::keyBack() {
  if (ended_ || !running_) return;
  Layer* best = nullptr;
  findBackKeyLayer(running_.get(), best);
  Ref<Layer> target(best);
  if (target) target->keyBackClicked();
}

void Director::purge() {
  endPending_ = false;
  changePending_ = false;
  if (running_) running_->onExit();
  std::vector<Ref<Scene>> all;
  all.swap(stack_);
  for (auto& d : discarded_) all.push_back(d);
  discarded_.clear();
  for (auto& s : all) s->cleanup();
  running_.reset();
  all.clear();
  actions_->removeAllActions();
  scheduler_.unscheduleAll();
  touches_.removeAllHandlers();
  ended_ = true;
}

}  // namespace gd
