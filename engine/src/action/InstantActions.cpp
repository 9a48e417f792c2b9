#include "gd/action/InstantActions.h"

#include "gd/scene/Node.h"

namespace gd {

Ref<Show> Show::create() { return Ref<Show>(new Show()); }

void Show::update(float) {
  if (target_) target_->setVisible(true);
}

Ref<Hide> Hide::create() { return Ref<Hide>(new Hide()); }

void Hide::update(float) {
  if (target_) target_->setVisible(false);
}

Ref<CallFunc> CallFunc::create(std::function<void()> callback) {
  return Ref<CallFunc>(new CallFunc(std::move(callback)));
}

void CallFunc::update(float) {
  if (callback_) callback_();
}

Ref<CallFuncN> CallFuncN::create(std::function<void(Node*)> callback) {
  return Ref<CallFuncN>(new CallFuncN(std::move(callback)));
}

void CallFuncN::update(float) {
  if (callback_ && target_) callback_(target_);
}

}  // namespace gd
