#pragma once

#include <deque>
#include <memory>
#include <utility>

#include "core/Random.h"

// The general random source answering from a list while the object lives
// (0 once the list is used up); the built-in source comes back after.
class Draws {
 public:
  explicit Draws(std::deque<double> values)
      : values_(std::make_shared<std::deque<double>>(std::move(values))),
        taken_(std::make_shared<size_t>(0)) {
    auto values_ptr = values_;
    auto taken_ptr = taken_;
    Random::setSource([values_ptr, taken_ptr] {
      ++*taken_ptr;
      if (values_ptr->empty()) return 0.0;
      const double v = values_ptr->front();
      values_ptr->pop_front();
      return v;
    });
  }
  ~Draws() { Random::reset(); }
  Draws(const Draws&) = delete;
  Draws& operator=(const Draws&) = delete;

  // How many values have not been drawn yet.
  size_t left() const { return values_->size(); }
  // How many draws were made, past the end of the list too.
  size_t taken() const { return *taken_; }

 private:
  std::shared_ptr<std::deque<double>> values_;
  std::shared_ptr<size_t> taken_;
};
