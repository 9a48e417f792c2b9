// The scene graph's base object: a transform (position, anchor, size, scale, rotation), tint,
// opacity, visibility, z-order and tag, a list of owned children, actions and scheduled callbacks.
// Game classes derive from Node (usually through Layer or Sprite), build themselves in init(),
// are created through a static create() returning Ref<T>, and override the virtual steps
// onEnter/onExit/cleanup/visit/draw where they need to.
#pragma once

#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "gd/base/Color.h"
#include "gd/base/Geometry.h"
#include "gd/base/RefCounted.h"

namespace gd {

class Action;
class Renderer;

// Game classes name themselves for the driver's introspection: GD_CLASS_NAME(LayerStir).
#define GD_CLASS_NAME(name) \
  const char* className() const override { return #name; }

// A static create() that runs init() and returns nullptr when it fails.
#define GD_CREATE_FUNC(T)             \
  static ::gd::Ref<T> create() {      \
    ::gd::Ref<T> obj(new T());        \
    if (!obj->init()) return nullptr; \
    return obj;                       \
  }

// Callbacks scheduled on a node receive the time since their last run, in seconds.
using ScheduleCallback = std::function<void(float dt)>;
inline constexpr unsigned kRepeatForever = UINT_MAX;

class Node : public RefCounted {
 public:
  static Ref<Node> create();
  Node();
  ~Node() override;

  // Runs once after construction from create(); false makes create() return nullptr.
  virtual bool init() { return true; }

  // Introspection: the engine kind, the game's class ("" for engine classes), for nodes that
  // clip their drawing the clip rectangle as it was last set, and the nodes this node holds
  // outside the tree (a picture carried on to the next screen), which are never drawn.
  virtual const char* typeName() const { return "Node"; }
  virtual const char* className() const { return ""; }
  virtual bool clipRect(Rect*) const { return false; }
  virtual std::vector<Node*> heldNodes() const { return {}; }

  // Geometry, in the parent's space.
  Vec2 position() const { return position_; }
  virtual void setPosition(Vec2 p);
  void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
  Vec2 anchorPoint() const { return anchor_; }
  virtual void setAnchorPoint(Vec2 a);
  Vec2 anchorPointInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }
  const Size& contentSize() const { return size_; }
  virtual void setContentSize(Size s);
  float scaleX() const { return scaleX_; }
  float scaleY() const { return scaleY_; }
  // The x scale; meaningful when both are equal.
  float scale() const { return scaleX_; }
  void setScale(float s) { setScale(s, s); }
  virtual void setScale(float sx, float sy);
  void setScaleX(float sx) { setScale(sx, scaleY_); }
  void setScaleY(float sy) { setScale(scaleX_, sy); }
  // Degrees, positive clockwise.
  float rotation() const { return rotation_; }
  virtual void setRotation(float degrees);
  // When true the node is placed by its lower-left corner (layers and scenes), while still
  // scaling and rotating about its anchor point.
  bool ignoresAnchorPointForPosition() const { return ignoreAnchor_; }
  void setIgnoreAnchorPointForPosition(bool ignore);

  bool isVisible() const { return visible_; }
  virtual void setVisible(bool v) { visible_ = v; }
  uint8_t opacity() const { return opacity_; }
  virtual void setOpacity(uint8_t o) { opacity_ = o; }
  Color3B color() const { return color_; }
  virtual void setColor(Color3B c) { color_ = c; }

  int tag() const { return tag_; }
  void setTag(int t) { tag_ = t; }
  // A number no other node of this process has had: tools that follow a node from frame to
  // frame without holding it compare this, since a freed node's address may be reused.
  uint64_t serial() const { return serial_; }
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  // Local z-order among siblings; change it through the parent's reorderChild.
  int zOrder() const { return z_; }

  // The tree. A parent owns its children; children() lists them in drawing order
  // (z-order, ties in order of arrival).
  Node* parent() const { return parent_; }
  const std::vector<Ref<Node>>& children() const;
  size_t childCount() const { return children_.size(); }
  static constexpr int kNoTag = -1;
  void addChild(Ref<Node> child) {
    int z = child ? child->z_ : 0;
    addChild(std::move(child), z);
  }
  void addChild(Ref<Node> child, int z) {
    int tag = child ? child->tag_ : kNoTag;
    addChild(std::move(child), z, tag);
  }
  virtual void addChild(Ref<Node> child, int z, int tag);
  // cleanup stops the child's actions and timers (and those of its subtree).
  virtual void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  void removeFromParent(bool cleanup = true);
  void removeFromParentAndCleanup(bool cleanup) { removeFromParent(cleanup); }
  virtual void removeAllChildren(bool cleanup = true);
  Node* getChildByTag(int tag) const;
  Node* getChildByName(std::string_view name) const;
  virtual void reorderChild(Node* child, int z);

  // The stage: a node is running between onEnter and onExit (its scene is the running one).
  bool isRunning() const { return running_; }
  // Enter and exit run over the whole subtree; overrides must call the base.
  virtual void onEnter();
  virtual void onExit();
  // Stops actions and timers of the subtree; runs when a node is removed with cleanup or its
  // scene is replaced.
  virtual void cleanup();

  // Transforms. nodeToParent = translate(position) * rotate * scale * translate(-anchor * size).
  Affine nodeToParentTransform() const;
  Affine parentToNodeTransform() const { return nodeToParentTransform().inverse(); }
  Affine nodeToWorldTransform() const;
  Affine worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
  Vec2 convertToNodeSpace(Vec2 worldPoint) const;
  Vec2 convertToWorldSpace(Vec2 nodePoint) const;
  // (0, 0, width, height) in the parent's space.
  Rect boundingBox() const;

  // Drawing. visit draws the node and its children (z < 0 before the node, the others after);
  // parentToTarget maps the parent's space to the current target's points (origin bottom
  // left). An invisible node is skipped with its children. Drawing never changes state.
  virtual void visit(Renderer& renderer, const Affine& parentToTarget);
  // Draws the node into the renderer's current target with only its own transform, relative
  // to the target's lower-left corner (between RenderTexture::begin and end). A class that
  // overrides visit(Renderer&, const Affine&) adds `using Node::visit;` to keep this one.
  void visit();
  // The node itself; nodeToTarget maps the node's space to target points.
  virtual void draw(Renderer& renderer, const Affine& nodeToTarget);

  // Actions (ticked by the director's action manager; paused while the node is off stage).
  Action* runAction(Ref<Action> action);
  void stopAllActions();
  void stopAction(Action* action);
  int numberOfRunningActions() const;

  // Scheduling. key names the callback for unschedule(); scheduling an existing key updates it.
  // interval 0 runs every frame; repeat counts the runs after the first; delay holds the first.
  void schedule(std::string key, ScheduleCallback fn, float interval = 0, unsigned repeat = kRepeatForever,
                float delay = 0);
  void scheduleOnce(std::string key, ScheduleCallback fn, float delay);
  void unschedule(std::string_view key);
  bool isScheduled(std::string_view key) const;
  void unscheduleAllCallbacks();
  // A per-frame call of update(dt).
  void scheduleUpdate();
  void unscheduleUpdate();
  virtual void update(float) {}

  // Member-function forms, as game classes write them: schedule(&LayerStir::updateStuff).
  template <class T>
  void schedule(void (T::*fn)(float), float interval = 0, unsigned repeat = kRepeatForever, float delay = 0) {
    T* self = static_cast<T*>(this);
    schedule(
        memberKey(fn), [self, fn](float dt) { (self->*fn)(dt); }, interval, repeat, delay);
  }
  template <class T>
  void schedule(void (T::*fn)(), float interval = 0, unsigned repeat = kRepeatForever, float delay = 0) {
    T* self = static_cast<T*>(this);
    schedule(
        memberKey(fn), [self, fn](float) { (self->*fn)(); }, interval, repeat, delay);
  }
  template <class T>
  void scheduleOnce(void (T::*fn)(float), float delay) {
    schedule(fn, 0, 0, delay);
  }
  template <class T>
  void scheduleOnce(void (T::*fn)(), float delay) {
    schedule(fn, 0, 0, delay);
  }
  template <class M>
  requires std::is_member_function_pointer_v<M>
  void unschedule(M fn) { unschedule(memberKey(fn)); }
  template <class M>
  requires std::is_member_function_pointer_v<M>
  bool isScheduled(M fn) const { return isScheduled(memberKey(fn)); }

  template <class M>
  static std::string memberKey(M fn) {
    std::string key(1 + sizeof(M), '\x01');
    std::memcpy(key.data() + 1, &fn, sizeof(M));
    return key;
  }

 protected:
  // Tints and opacity as a premultiplied modulation colour.
  Color4B modulation() const;
  // Drawing-order sort of children, run only after a change.
  void sortChildren() const;

 private:
  void detachChild(size_t index, bool cleanup);

  Vec2 position_;
  Vec2 anchor_;
  Size size_;
  float scaleX_ = 1, scaleY_ = 1;
  float rotation_ = 0;
  bool ignoreAnchor_ = false;
  bool visible_ = true;
  bool running_ = false;
  uint8_t opacity_ = 255;
  Color3B color_ = colors::white;
  int tag_ = kNoTag;
  int z_ = 0;
  unsigned arrival_ = 0;
  std::string name_;
  Node* parent_ = nullptr;
  mutable std::vector<Ref<Node>> children_;
  mutable bool childrenDirty_ = false;
  unsigned nextArrival_ = 0;
  bool hasTimers_ = false;  // spares the scheduler a search for nodes that never scheduled
  uint64_t serial_;
};

}  // namespace gd
