#pragma once

#include <cstdint>
#include <memory>

#include "kit/Sprite.h"

class Day;

namespace pxBitmapFont {
class PxTextField;
}

namespace test {

// The fast booth's bottom bar: the day's number and its running counters,
// entrants processed within the shift (green) and after it (red), the
// day's citations and its earnings. Its owner places it and calls update;
// the counters start at "0" and the earnings at "$0".
class FastBoothStatus : public kit::Sprite {
 public:
  // Salary of one entrant processed within the shift, as the night pays it.
  static constexpr int32_t kSalaryPerEntrant = 5;

  explicit FastBoothStatus(std::shared_ptr<Day> day);

  std::shared_ptr<Day> day;
  std::shared_ptr<pxBitmapFont::PxTextField> processedPaidTextField;
  std::shared_ptr<pxBitmapFont::PxTextField> processedUnpaidTextField;
  std::shared_ptr<pxBitmapFont::PxTextField> citationsTextField;
  std::shared_ptr<pxBitmapFont::PxTextField> salaryTextField;

  // Rewrites the four counters from the day, each as plain digits (the
  // earnings without "$", negative when penalties exceed the rest).
  void update();

  // paid x kSalaryPerEntrant + bribes - penalties.
  static int64_t earnings(const Day& day);
};

}  // namespace test
