#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace endless {

// An endless-mode course: which column of "assets/data/Endless.csv" its
// days are built from. Only what the day record reads so far; the endless
// styles file fills the rest when the endless mode comes.
struct Course {
  std::string id;
  std::string name;
  // The day number whose column of the endless table the course's days
  // are built from.
  int32_t dayId = 0;
};

// An endless-mode scoring style; the day record reads its bulletin text.
struct Style {
  std::string id;
  std::string name;
  // The style's line on the endless bulletin ("bulletin_endless" $style).
  std::string bulletin;
};

// One endless-mode run: its course and style. The day of a run keeps the
// run, shared with the endless mode that plays it. This is the least the
// day needs; the endless mode will grow it (score, clock, actions).
class Endless {
 public:
  Endless() = default;
  Endless(std::shared_ptr<const Course> course_, std::shared_ptr<const Style> style_)
      : course(std::move(course_)), style(std::move(style_)) {}

  std::shared_ptr<const Course> course;
  std::shared_ptr<const Style> style;
};

}  // namespace endless
