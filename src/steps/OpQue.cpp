/*
 * Keeps steps in push order, timing each from the one before it. pop records the caller's time,
 * which push uses as the due time when the queue is empty.
 */
#include "steps/OpQue.h"

#include <utility>

#include "steps/Helper.h"

namespace booth {

OpQue::OpQue(std::optional<double> defaultDelay) : defaultDelay_(defaultDelay.value_or(0)) {}

void OpQue::push(OpPtr op, std::optional<double> delay) {
  double due = curTime_;
  const double pause = delay.value_or(defaultDelay_);
  if (!items_.empty()) {
    const Item& last = items_.back();
    // With a pause of 2, a step after a speech due at 10 is due at 12; after a non-speech it would
    // be due at 10.001.
    due = last.timeToPop + (Helper::isSay(last.op) ? pause : kStepGap);
  }
  items_.push_back(Item{due, std::move(op)});
}

OpPtr OpQue::pop(double time) {
  curTime_ = time;
  for (auto it = items_.begin(); it != items_.end(); ++it) {
    if (time == 0 || curTime_ >= it->timeToPop) {
      // Taken out before erase destroys the item; returning at once avoids the invalidated
      // iterator.
      OpPtr op = std::move(it->op);
      items_.erase(it);
      return op;
    }
  }
  return nullptr;
}

void OpQue::delay(double seconds) {
  for (Item& item : items_) item.timeToPop += seconds;
}

void OpQue::clear() {
  items_.clear();
  curTime_ = 0;
}

bool OpQue::hasOnlySayOps() const {
  for (const Item& item : items_) {
    if (!Helper::isSay(item.op)) return false;
  }
  return true;
}

}  // namespace booth
