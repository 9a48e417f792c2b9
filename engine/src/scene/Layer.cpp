#include "gd/scene/Layer.h"

#include "gd/runtime/Context.h"
#include "gd/runtime/Director.h"
#include "runtime/Stage.h"

namespace gd {

Layer::Layer() {
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint({0.5f, 0.5f});
}

Layer::~Layer() { unregisterFromTouchDispatcher(); }

bool Layer::init() {
  setContentSize(director().winSize());
  return true;
}

void Layer::setTouchEnabled(bool enabled) {
  if (enabled == touchEnabled_) return;
  touchEnabled_ = enabled;
  if (!isRunning()) return;
  if (enabled)
    registerWithTouchDispatcher();
  else
    unregisterFromTouchDispatcher();
}

void Layer::setTouchPriority(int priority) {
  if (priority == touchPriority_) return;
  touchPriority_ = priority;
  if (registered_) {
    unregisterFromTouchDispatcher();
    registerWithTouchDispatcher();
  }
}

void Layer::setSwallowsTouches(bool swallows) {
  if (swallows == swallows_) return;
  swallows_ = swallows;
  if (registered_) {
    unregisterFromTouchDispatcher();
    registerWithTouchDispatcher();
  }
}

void Layer::setOneTouchAtATime(bool one) {
  if (one == oneTouch_) return;
  oneTouch_ = one;
  if (registered_) {
    unregisterFromTouchDispatcher();
    registerWithTouchDispatcher();
  }
}

void Layer::registerWithTouchDispatcher() {
  if (registered_) return;
  director().touchDispatcher().addHandler(this, touchPriority_, swallows_, this, oneTouch_);
  registered_ = true;
}

void Layer::unregisterFromTouchDispatcher() {
  if (!registered_) return;
  registered_ = false;
  if (Director* d = liveDirector()) d->touchDispatcher().removeHandler(this);
}

void Layer::onEnter() {
  if (touchEnabled_) registerWithTouchDispatcher();
  Node::onEnter();
}

void Layer::onExit() {
  unregisterFromTouchDispatcher();
  Node::onExit();
}

}  // namespace gd
