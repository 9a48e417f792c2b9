// A window-sized node placed by its lower-left corner (scaled and rotated about its anchor,
// which defaults to the centre) that can receive targeted touches and the Back key.
// Game scenes derive from it: enable touches with setTouchEnabled(true) (registered while on
// stage, priority 0, swallowing claimed touches) and override touchBegan & co., enable the Back
// key with setBackKeyEnabled(true) and override keyBackClicked().
#pragma once

#include "gd/runtime/TouchDispatcher.h"
#include "gd/scene/Node.h"

namespace gd {

class Layer : public Node, public TouchHandler {
 public:
  GD_CREATE_FUNC(Layer)
  Layer();
  ~Layer() override;
  // Sets the content size to the window size.
  bool init() override;
  const char* typeName() const override { return "Layer"; }

  // Registration with the director's touch dispatcher while the layer is on stage.
  void setTouchEnabled(bool enabled);
  bool isTouchEnabled() const { return touchEnabled_; }
  // Takes effect at the next registration (or at once when already registered).
  void setTouchPriority(int priority);
  int touchPriority() const { return touchPriority_; }
  void setSwallowsTouches(bool swallows);
  bool swallowsTouches() const { return swallows_; }
  // While it holds a touch, further fingers pass it by (see TouchDispatcher).
  void setOneTouchAtATime(bool one);
  bool isOneTouchAtATime() const { return oneTouch_; }

  void setBackKeyEnabled(bool enabled) { backKey_ = enabled; }
  void setKeypadEnabled(bool enabled) { backKey_ = enabled; }
  bool isBackKeyEnabled() const { return backKey_; }
  virtual void keyBackClicked() {}

  void onEnter() override;
  void onExit() override;

 protected:
  // Registers this layer with the dispatcher; menus override the priority.
  virtual void registerWithTouchDispatcher();
  void unregisterFromTouchDispatcher();

 private:
  bool touchEnabled_ = false;
  bool registered_ = false;
  bool swallows_ = true;
  bool oneTouch_ = false;
  bool backKey_ = false;
  int touchPriority_ = 0;
};

}  // namespace gd
