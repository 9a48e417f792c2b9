#include "gd/scene/Node.h"

#include <algorithm>
#include <atomic>

#include "gd/action/ActionManager.h"
#include "gd/base/Log.h"
#include "gd/render/Renderer.h"
#include "runtime/Stage.h"

namespace gd {

Ref<Node> Node::create() {
  Ref<Node> n(new Node());
  n->init();
  return n;
}

Node::Node() {
  static std::atomic<uint64_t> made{0};
  serial_ = ++made;
}

Node::~Node() {
  for (auto& c : children_) c->parent_ = nullptr;
  if (hasTimers_) {
    if (Director* d = liveDirector()) d->scheduler().unscheduleAllForTarget(this);
  }
}

void Node::setPosition(Vec2 p) { position_ = p; }
void Node::setAnchorPoint(Vec2 a) { anchor_ = a; }
void Node::setContentSize(Size s) { size_ = s; }
void Node::setScale(float sx, float sy) {
  scaleX_ = sx;
  scaleY_ = sy;
}
void Node::setRotation(float degrees) { rotation_ = degrees; }
void Node::setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchor_ = ignore; }

const std::vector<Ref<Node>>& Node::children() const {
  sortChildren();
  return children_;
}

void Node::sortChildren() const {
  if (!childrenDirty_) return;
  std::sort(children_.begin(), children_.end(), [](const Ref<Node>& a, const Ref<Node>& b) {
    return a->z_ != b->z_ ? a->z_ < b->z_ : a->arrival_ < b->arrival_;
  });
  childrenDirty_ = false;
}

void Node::addChild(Ref<Node> child, int z, int tag) {
  if (!child) return;
  if (child->parent_) {
    log("scene: addChild of a node that already has a parent");
    return;
  }
  for (const Node* n = this; n; n = n->parent_) {
    if (n == child.get()) {
      log("scene: addChild of a node to its own subtree");
      return;
    }
  }
  child->parent_ = this;
  child->z_ = z;
  child->tag_ = tag;
  child->arrival_ = nextArrival_++;
  if (!children_.empty() && !childrenDirty_ && children_.back()->z_ > z) childrenDirty_ = true;
  children_.push_back(child);
  if (running_) child->onEnter();
}

void Node::detachChild(size_t index, bool cleanup) {
  Ref<Node> child = children_[index];
  if (child->running_) child->onExit();
  if (cleanup) child->cleanup();
  // onExit or cleanup may have changed the list.
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  child->parent_ = nullptr;
  children_.erase(it);
}

void Node::removeChild(Node* child, bool cleanup) {
  if (!child) return;
  for (size_t i = 0; i < children_.size(); ++i) {
    if (children_[i].get() == child) {
      detachChild(i, cleanup);
      return;
    }
  }
}

void Node::removeChildByTag(int tag, bool cleanup) {
  if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeFromParent(bool cleanup) {
  if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
  std::vector<Ref<Node>> old;
  old.swap(children_);
  childrenDirty_ = false;
  for (auto& c : old) {
    if (c->running_) c->onExit();
    if (cleanup) c->cleanup();
    c->parent_ = nullptr;
  }
}

Node* Node::getChildByTag(int tag) const {
  for (auto& c : children()) {
    if (c->tag_ == tag) return c.get();
  }
  return nullptr;
}

Node* Node::getChildByName(std::string_view name) const {
  for (auto& c : children()) {
    if (c->name_ == name) return c.get();
  }
  return nullptr;
}

void Node::reorderChild(Node* child, int z) {
  if (!child || child->parent_ != this) return;
  if (child->z_ == z) return;
  child->z_ = z;
  child->arrival_ = nextArrival_++;
  childrenDirty_ = true;
}

void Node::onEnter() {
  running_ = true;
  std::vector<Ref<Node>> list = children();
  for (auto& c : list) {
    if (c->parent_ == this && !c->running_) c->onEnter();
  }
  if (Director* d = liveDirector()) {
    if (hasTimers_) d->scheduler().resumeTarget(this);
    d->actionManager().resumeTarget(this);
  }
}

void Node::onExit() {
  if (Director* d = liveDirector()) {
    if (hasTimers_) d->scheduler().pauseTarget(this);
    d->actionManager().pauseTarget(this);
  }
  running_ = false;
  std::vector<Ref<Node>> list = children();
  for (auto& c : list) {
    if (c->parent_ == this && c->running_) c->onExit();
  }
}

void Node::cleanup() {
  stopAllActions();
  unscheduleAllCallbacks();
  std::vector<Ref<Node>> list = children_;
  for (auto& c : list) c->cleanup();
}

Affine Node::nodeToParentTransform() const {
  Vec2 ap = anchorPointInPoints();
  Vec2 pos = ignoreAnchor_ ? position_ + ap : position_;
  Affine m = Affine::translation(pos.x, pos.y);
  if (rotation_ != 0) m = m * Affine::rotation(rotation_);
  if (scaleX_ != 1 || scaleY_ != 1) m = m * Affine::scaling(scaleX_, scaleY_);
  if (ap.x != 0 || ap.y != 0) m = m * Affine::translation(-ap.x, -ap.y);
  return m;
}

Affine Node::nodeToWorldTransform() const {
  Affine m = nodeToParentTransform();
  for (const Node* p = parent_; p; p = p->parent_) m = p->nodeToParentTransform() * m;
  return m;
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const { return worldToNodeTransform().apply(worldPoint); }
Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const { return nodeToWorldTransform().apply(nodePoint); }

Rect Node::boundingBox() const {
  return nodeToParentTransform().applyRect(Rect(0, 0, size_.width, size_.height));
}

void Node::visit(Renderer& renderer, const Affine& parentToTarget) {
  if (!visible_) return;
  Affine m = parentToTarget * nodeToParentTransform();
  sortChildren();
  size_t i = 0, n = children_.size();
  for (; i < n && children_[i]->z_ < 0; ++i) children_[i]->visit(renderer, m);
  draw(renderer, m);
  for (; i < n; ++i) children_[i]->visit(renderer, m);
}

void Node::visit() {
  if (Renderer* r = context().renderer.get()) visit(*r, Affine::identity());
}

void Node::draw(Renderer&, const Affine&) {}

Color4B Node::modulation() const {
  auto mul = [](unsigned c, unsigned o) { return uint8_t((c * o + 127) / 255); };
  return {mul(color_.r, opacity_), mul(color_.g, opacity_), mul(color_.b, opacity_), opacity_};
}

Action* Node::runAction(Ref<Action> action) {
  if (!action) return nullptr;
  Action* a = action.get();
  director().actionManager().addAction(std::move(action), this, !running_);
  return a;
}

void Node::stopAllActions() {
  if (Director* d = liveDirector()) d->actionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
  if (!action) return;
  if (Director* d = liveDirector()) d->actionManager().removeAction(action);
}

int Node::numberOfRunningActions() const {
  Director* d = liveDirector();
  return d ? d->actionManager().numberOfRunningActionsInTarget(const_cast<Node*>(this)) : 0;
}

void Node::schedule(std::string key, ScheduleCallback fn, float interval, unsigned repeat, float delay) {
  hasTimers_ = true;
  director().scheduler().schedule(this, std::move(key), std::move(fn), interval, repeat, delay, !running_);
}

void Node::scheduleOnce(std::string key, ScheduleCallback fn, float delay) {
  schedule(std::move(key), std::move(fn), 0, 0, delay);
}

void Node::unschedule(std::string_view key) {
  if (!hasTimers_) return;
  if (Director* d = liveDirector()) d->scheduler().unschedule(this, key);
}

bool Node::isScheduled(std::string_view key) const {
  if (!hasTimers_) return false;
  Director* d = liveDirector();
  return d && d->scheduler().isScheduled(const_cast<Node*>(this), key);
}

void Node::unscheduleAllCallbacks() {
  if (!hasTimers_) return;
  if (Director* d = liveDirector()) d->scheduler().unscheduleAllForTarget(this);
}

namespace {
constexpr const char* kUpdateKey = "\x02update";
}

void Node::scheduleUpdate() {
  schedule(kUpdateKey, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() { unschedule(kUpdateKey); }

}  // namespace gd
