#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace endless {

class Course;
class Style;

// What a finished run leaves for the endless screen: its style and course,
// the score it recorded and how long it ran.
class Result {
 public:
  Result(std::shared_ptr<const Style> style, std::shared_ptr<const Course> course, int32_t score,
         double time);

  std::shared_ptr<const Style> style;
  std::shared_ptr<const Course> course;
  int32_t score = 0;
  // Seconds of the run's clock, not rounded.
  double time = 0;

  // "endless_complete" with $style, $course, $time (mm:ss) and $score.
  std::string getDescription() const;
};

}  // namespace endless
