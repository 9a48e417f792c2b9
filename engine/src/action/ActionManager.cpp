#include "gd/action/ActionManager.h"

#include <algorithm>
#include <utility>

#include "gd/base/Log.h"
#include "gd/scene/Node.h"

namespace gd {

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Entry* ActionManager::find(const Node* target) {
  auto it = index_.find(target);
  return it == index_.end() ? nullptr : &entries_[it->second];
}

const ActionManager::Entry* ActionManager::find(const Node* target) const {
  auto it = index_.find(target);
  return it == index_.end() ? nullptr : &entries_[it->second];
}

void ActionManager::addAction(Ref<Action> action, Node* target, bool paused) {
  if (!action || !target) return;
  Entry* entry = find(target);
  if (!entry) {
    index_.emplace(target, entries_.size());
    Entry& e = entries_.emplace_back();
    e.target = target;
    e.hold = Ref<RefCounted>(target);
    e.paused = paused;
    entry = &e;
  } else if (std::find(entry->actions.begin(), entry->actions.end(), action) != entry->actions.end()) {
    log("ActionManager: action %p already runs on node %p", static_cast<void*>(action.get()),
        static_cast<void*>(target));
    return;
  }
  entry->actions.push_back(action);
  ++entry->live;
  action->startWithTarget(target);
}

// Empties the slot first and stops the action afterwards, so that whatever stopping does sees
// the manager in a consistent state. During update() the action and the target are parked
// until the loop is over, because the loop or a call-back up the stack may still use them.
void ActionManager::removeAt(Entry& entry, size_t slot) {
  Ref<Action> action = std::move(entry.actions[slot]);
  --entry.live;
  if (updating_) {
    needsCompaction_ = true;
  } else {
    entry.actions.erase(entry.actions.begin() + static_cast<std::ptrdiff_t>(slot));
  }
  Ref<RefCounted> hold;
  if (entry.live == 0) {
    hold = std::move(entry.hold);
    retire(entry);
  }
  action->stop();
  if (updating_) {
    graveyard_.push_back(std::move(action));
    if (hold) graveyard_.push_back(std::move(hold));
  }
}

// The dead entry stays in place until the next update() tidies the list in one pass: removing
// the actions of every node of a scene one by one must not cost a pass per node.
void ActionManager::retire(Entry& entry) {
  index_.erase(entry.target);
  entry.target = nullptr;
  entry.actions.clear();
  needsCompaction_ = true;
}

void ActionManager::compact() {
  needsCompaction_ = false;
  size_t out = 0;
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (!e.target) continue;
    std::erase(e.actions, nullptr);
    if (out != i) {
      entries_[out] = std::move(e);
      index_[entries_[out].target] = out;
    }
    ++out;
  }
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(out), entries_.end());
}

void ActionManager::removeAllActions() {
  if (updating_) {
    for (size_t i = 0; i < entries_.size(); ++i) {
      if (entries_[i].target) removeAllActionsFromTarget(entries_[i].target);
    }
    return;
  }
  std::vector<Entry> old;
  old.swap(entries_);
  index_.clear();
  needsCompaction_ = false;
  for (auto& e : old) {
    for (auto& a : e.actions) {
      if (a) a->stop();
    }
  }
  // `old` releases the actions and targets here, after the manager is already empty.
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  Entry* entry = find(target);
  if (!entry) return;
  std::vector<Ref<Action>> removed = std::move(entry->actions);
  entry->actions.clear();
  entry->live = 0;
  Ref<RefCounted> hold = std::move(entry->hold);
  retire(*entry);
  for (auto& a : removed) {
    if (a) a->stop();
  }
  if (updating_) {
    for (auto& a : removed) {
      if (a) graveyard_.push_back(std::move(a));
    }
    graveyard_.push_back(std::move(hold));
  }
}

void ActionManager::removeAction(Action* action) {
  if (!action) return;
  auto removeFrom = [&](Entry& e) {
    auto it = std::find(e.actions.begin(), e.actions.end(), action);
    if (it == e.actions.end()) return false;
    removeAt(e, static_cast<size_t>(it - e.actions.begin()));
    return true;
  };
  if (Entry* e = find(action->target()); e && removeFrom(*e)) return;
  for (auto& e : entries_) {
    if (e.target && removeFrom(e)) return;
  }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
  Entry* entry = find(target);
  if (!entry || tag == Action::kInvalidTag) return;
  for (size_t i = 0; i < entry->actions.size(); ++i) {
    if (entry->actions[i] && entry->actions[i]->tag() == tag) {
      removeAt(*entry, i);
      return;
    }
  }
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
  const Entry* entry = find(target);
  if (!entry || tag == Action::kInvalidTag) return nullptr;
  for (auto& a : entry->actions) {
    if (a && a->tag() == tag) return a.get();
  }
  return nullptr;
}

void ActionManager::pauseTarget(Node* target) {
  if (Entry* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
  if (Entry* e = find(target)) e->paused = false;
}

bool ActionManager::isTargetPaused(Node* target) const {
  const Entry* e = find(target);
  return e && e->paused;
}

int ActionManager::numberOfRunningActionsInTarget(Node* target) const {
  const Entry* e = find(target);
  return e ? e->live : 0;
}

void ActionManager::update(float dt) {
  if (updating_) return;  // a nested tick from inside a call-back would step actions twice
  if (!(dt > 0)) dt = 0;  // also a NaN from a broken clock
  updating_ = true;
  // Entries and actions added during this loop lie beyond these bounds and wait for the next tick.
  // Nothing is released during the loop (see removeAt), so plain pointers stay valid.
  const size_t targets = entries_.size();
  for (size_t i = 0; i < targets; ++i) {
    if (!entries_[i].target || entries_[i].paused) continue;
    const size_t count = entries_[i].actions.size();
    for (size_t j = 0; j < count; ++j) {
      Action* action = entries_[i].actions[j].get();
      if (!action) continue;
      action->step(dt);
      Entry& e = entries_[i];  // the vector may have grown during the step
      if (!e.target) break;
      if (e.actions[j].get() == action && action->isDone()) removeAt(e, j);
      if (!entries_[i].target || entries_[i].paused) break;
    }
  }
  updating_ = false;
  if (needsCompaction_) compact();
  if (!graveyard_.empty()) {
    // Releasing may destroy nodes, whose clean-up may call back into the manager.
    std::vector<Ref<RefCounted>> dead;
    dead.swap(graveyard_);
    dead.clear();
    if (graveyard_.capacity() == 0) graveyard_.swap(dead);
  }
}

}  // namespace gd
