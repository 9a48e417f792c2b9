// Targeted single-touch dispatch. Handlers register with a priority (lower numbers see touches
// first; menus use kMenuPriority, scene layers 0) and a swallow flag. A touch begin goes to the
// handlers in priority order (ties in order of registration) until one that swallows claims it
// by returning true; moves, ends and cancels go only to the handlers that claimed it.
// A handler registered one touch at a time is not offered a begin while it holds a touch it
// claimed, so a second finger passes it by to the handlers below until the first lifts or is
// cancelled. Registering during a dispatch takes effect after it; a handler removed during a
// dispatch receives nothing more, and the list itself changes after the dispatch.
#pragma once

#include <vector>

#include "gd/base/RefCounted.h"
#include "gd/runtime/Touch.h"

namespace gd {

class TouchHandler {
 public:
  virtual ~TouchHandler() = default;
  // true claims the touch: its moves, end or cancel will follow.
  virtual bool touchBegan(Touch*) { return false; }
  virtual void touchMoved(Touch*) {}
  virtual void touchEnded(Touch*) {}
  virtual void touchCancelled(Touch*) {}
};

class TouchDispatcher {
 public:
  static constexpr int kMenuPriority = -128;

  TouchDispatcher();
  ~TouchDispatcher();

  // keepAlive (usually the handler's node) is retained while the handler's callbacks run.
  void addHandler(TouchHandler* handler, int priority, bool swallows, RefCounted* keepAlive = nullptr,
                  bool oneTouchAtATime = false);
  void removeHandler(TouchHandler* handler);
  void removeAllHandlers();
  bool hasHandler(TouchHandler* handler) const;
  size_t handlerCount() const;

  // viewPoint has its origin at the top-left; worldPoint at the bottom-left.
  void touchBegan(int id, Vec2 viewPoint, Vec2 worldPoint);
  void touchMoved(int id, Vec2 viewPoint, Vec2 worldPoint);
  void touchEnded(int id, Vec2 viewPoint, Vec2 worldPoint);
  void touchCancelled(int id, Vec2 viewPoint, Vec2 worldPoint);

 private:
  struct Entry {
    TouchHandler* handler;
    int priority;
    bool swallows;
    RefCounted* keepAlive;
    bool oneTouchAtATime;
    unsigned order;
    bool removed;
  };
  struct Active {
    Touch touch;
    std::vector<TouchHandler*> claimers;
  };
  enum class Phase { Moved, Ended, Cancelled };

  void follow(Phase phase, int id, Vec2 viewPoint, Vec2 worldPoint);
  bool isLive(TouchHandler* h) const;
  bool holdsATouch(TouchHandler* h) const;
  void applyChanges();

  std::vector<Entry> entries_;
  std::vector<Entry> pendingAdds_;
  std::vector<Active> active_;
  std::vector<Entry> snapshot_;
  int dispatching_ = 0;
  bool removedDuring_ = false;
  unsigned nextOrder_ = 0;
};

}  // namespace gd
