#include "InputQueue.h"

namespace gumdrop::jvm {

void InputQueue::post(Event event) {
  if (std::this_thread::get_id() == renderer_.load() && !inFrame_) {
    deliver();
    event();
    return;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  events_.push_back(std::move(event));
}

void InputQueue::deliver() {
  std::vector<Event> due;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    due.swap(events_);
  }
  // An event may post more (a host calling back in): those wait for the next delivery.
  bool wasInFrame = inFrame_;
  inFrame_ = true;
  for (Event& event : due) event();
  inFrame_ = wasInFrame;
}

}  // namespace gumdrop::jvm
