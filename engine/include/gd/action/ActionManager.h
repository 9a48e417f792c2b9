// Runs the actions of all nodes. The Director owns one and calls update(dt) first in every
// scheduler tick; Node::runAction and friends delegate to it. Targets are stepped in the order
// their first action was added, and each target's actions in the order they were added.
//
// While a target has actions the manager holds a reference to it. An action's call-back may
// remove its own node, stop its node's actions or add new actions: removed actions stop at
// once; actions added during update() start stepping in the next update().
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "gd/action/Action.h"

namespace gd {

class ActionManager {
 public:
  ActionManager() = default;
  ActionManager(const ActionManager&) = delete;
  ActionManager& operator=(const ActionManager&) = delete;
  ~ActionManager();

  // Starts the action on the target at once (capturing its starting values); it is stepped from
  // the next update(). `paused` applies only when the target has no actions yet; otherwise the
  // target keeps its paused state. Adding an action that already runs on the target does nothing.
  void addAction(Ref<Action> action, Node* target, bool paused);

  void removeAllActions();
  void removeAllActionsFromTarget(Node* target);
  void removeAction(Action* action);
  // Removes the first action of the target with this tag.
  void removeActionByTag(int tag, Node* target);
  Action* getActionByTag(int tag, Node* target) const;

  void pauseTarget(Node* target);
  void resumeTarget(Node* target);
  bool isTargetPaused(Node* target) const;

  int numberOfRunningActionsInTarget(Node* target) const;
  // Targets that have at least one action.
  size_t numberOfTargets() const { return index_.size(); }

  void update(float dt);

 private:
  struct Entry {
    Node* target = nullptr;  // null once the entry is dead, until it is compacted away
    Ref<RefCounted> hold;
    std::vector<Ref<Action>> actions;  // null slots are removed actions, until compaction
    int live = 0;
    bool paused = false;
  };

  Entry* find(const Node* target);
  const Entry* find(const Node* target) const;
  void removeAt(Entry& entry, size_t slot);
  void retire(Entry& entry);
  void compact();

  std::vector<Entry> entries_;
  std::unordered_map<const Node*, size_t> index_;
  std::vector<Ref<RefCounted>> graveyard_;  // removed during update(), released after it
  bool updating_ = false;
  bool needsCompaction_ = false;
};

}  // namespace gd
