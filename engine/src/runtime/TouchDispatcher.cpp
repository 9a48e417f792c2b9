#include "gd/runtime/TouchDispatcher.h"

#include <algorithm>

namespace gd {

TouchDispatcher::TouchDispatcher() = default;
TouchDispatcher::~TouchDispatcher() = default;

void TouchDispatcher::addHandler(TouchHandler* handler, int priority, bool swallows, RefCounted* keepAlive,
                                 bool oneTouchAtATime) {
  if (!handler || isLive(handler)) return;
  for (auto& e : pendingAdds_) {
    if (e.handler == handler) return;
  }
  Entry e{handler, priority, swallows, keepAlive, oneTouchAtATime, nextOrder_++, false};
  if (dispatching_) {
    pendingAdds_.push_back(e);
    return;
  }
  auto at = std::upper_bound(entries_.begin(), entries_.end(), e,
                             [](const Entry& a, const Entry& b) { return a.priority < b.priority; });
  entries_.insert(at, e);
}

void TouchDispatcher::removeHandler(TouchHandler* handler) {
  std::erase_if(pendingAdds_, [&](const Entry& e) { return e.handler == handler; });
  for (auto& a : active_) std::erase(a.claimers, handler);
  for (auto& e : entries_) {
    if (e.handler == handler) e.removed = true;
  }
  if (dispatching_) {
    removedDuring_ = true;
  } else {
    std::erase_if(entries_, [](const Entry& e) { return e.removed; });
  }
}

void TouchDispatcher::removeAllHandlers() {
  pendingAdds_.clear();
  for (auto& a : active_) a.claimers.clear();
  for (auto& e : entries_) e.removed = true;
  if (dispatching_) {
    removedDuring_ = true;
  } else {
    entries_.clear();
    active_.clear();
  }
}

bool TouchDispatcher::hasHandler(TouchHandler* handler) const {
  if (isLive(handler)) return true;
  for (auto& e : pendingAdds_) {
    if (e.handler == handler) return true;
  }
  return false;
}

size_t TouchDispatcher::handlerCount() const {
  size_t n = pendingAdds_.size();
  for (auto& e : entries_) n += !e.removed;
  return n;
}

bool TouchDispatcher::isLive(TouchHandler* h) const {
  for (auto& e : entries_) {
    if (e.handler == h && !e.removed) return true;
  }
  return false;
}

bool TouchDispatcher::holdsATouch(TouchHandler* h) const {
  for (auto& a : active_) {
    if (std::find(a.claimers.begin(), a.claimers.end(), h) != a.claimers.end()) return true;
  }
  return false;
}

void TouchDispatcher::applyChanges() {
  if (dispatching_) return;
  if (removedDuring_) {
    std::erase_if(entries_, [](const Entry& e) { return e.removed; });
    removedDuring_ = false;
  }
  if (!pendingAdds_.empty()) {
    std::vector<Entry> adds;
    adds.swap(pendingAdds_);
    for (auto& e : adds) {
      auto at = std::upper_bound(entries_.begin(), entries_.end(), e,
                                 [](const Entry& a, const Entry& b) { return a.priority < b.priority; });
      entries_.insert(at, e);
    }
  }
}

void TouchDispatcher::touchBegan(int id, Vec2 viewPoint, Vec2 worldPoint) {
  // A begin for a finger still down means its end was lost: the old touch is cancelled where
  // it was last seen, so that whoever holds it (a spoon, a chooser) lets go before the new one.
  auto old =
      std::find_if(active_.begin(), active_.end(), [&](const Active& a) { return a.touch.id() == id; });
  if (old != active_.end()) follow(Phase::Cancelled, id, old->touch.locationInView(), old->touch.location());
  Touch touch(id, viewPoint, worldPoint);
  std::vector<TouchHandler*> claimers;
  ++dispatching_;
  // entries_ does not change during the dispatch: additions wait, removals only mark.
  for (size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    if (e.removed || (e.oneTouchAtATime && holdsATouch(e.handler))) continue;
    Ref<RefCounted> hold(e.keepAlive);
    bool claimed = e.handler->touchBegan(&touch);
    if (!claimed) continue;
    // A handler that unregisters while claiming hears no more of the touch, but its claim
    // still hides the touch from the handlers below.
    if (!e.removed) claimers.push_back(e.handler);
    if (e.swallows) break;
  }
  --dispatching_;
  if (!claimers.empty()) active_.push_back(Active{touch, std::move(claimers)});
  applyChanges();
}

void TouchDispatcher::follow(Phase phase, int id, Vec2 viewPoint, Vec2 worldPoint) {
  auto it = std::find_if(active_.begin(), active_.end(), [&](const Active& a) { return a.touch.id() == id; });
  if (it == active_.end()) return;
  it->touch.moveTo(viewPoint, worldPoint);
  Touch touch = it->touch;
  std::vector<TouchHandler*> claimers = it->claimers;
  if (phase != Phase::Moved) active_.erase(it);
  ++dispatching_;
  for (TouchHandler* h : claimers) {
    // A claimer removed by an earlier callback of this dispatch hears nothing more.
    auto e = std::find_if(entries_.begin(), entries_.end(),
                          [&](const Entry& x) { return x.handler == h && !x.removed; });
    if (e == entries_.end()) continue;
    Ref<RefCounted> hold(e->keepAlive);
    switch (phase) {
      case Phase::Moved:
        h->touchMoved(&touch);
        break;
      case Phase::Ended:
        h->touchEnded(&touch);
        break;
      case Phase::Cancelled:
        h->touchCancelled(&touch);
        break;
    }
  }
  --dispatching_;
  applyChanges();
}

void TouchDispatcher::touchMoved(int id, Vec2 viewPoint, Vec2 worldPoint) {
  follow(Phase::Moved, id, viewPoint, worldPoint);
}
void TouchDispatcher::touchEnded(int id, Vec2 viewPoint, Vec2 worldPoint) {
  follow(Phase::Ended, id, viewPoint, worldPoint);
}
void TouchDispatcher::touchCancelled(int id, Vec2 viewPoint, Vec2 worldPoint) {
  follow(Phase::Cancelled, id, viewPoint, worldPoint);
}

}  // namespace gd
