// Actions that act once and take no time: showing, hiding and calling back. Inside a sequence
// they act when the sequence reaches them. A call-back may remove its own node or stop its
// node's actions; the ActionManager keeps both alive until the call-back returns.
#pragma once

#include <functional>

#include "gd/action/Action.h"

namespace gd {

class Show : public ActionInstant {
 public:
  static Ref<Show> create();
  void update(float t) override;

 private:
  Show() = default;
};

class Hide : public ActionInstant {
 public:
  static Ref<Hide> create();
  void update(float t) override;

 private:
  Hide() = default;
};

class CallFunc : public ActionInstant {
 public:
  static Ref<CallFunc> create(std::function<void()> callback);
  void update(float t) override;

 private:
  explicit CallFunc(std::function<void()> callback) : callback_(std::move(callback)) {}

  std::function<void()> callback_;
};

// Calls back with the node the action runs on.
class CallFuncN : public ActionInstant {
 public:
  static Ref<CallFuncN> create(std::function<void(Node*)> callback);
  void update(float t) override;

 private:
  explicit CallFuncN(std::function<void(Node*)> callback) : callback_(std::move(callback)) {}

  std::function<void(Node*)> callback_;
};

}  // namespace gd
