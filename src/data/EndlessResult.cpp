/*
 * Keeps the outcome of a run and builds its sentence from the "endless_complete" text.
 */
#include "data/EndlessResult.h"

#include <utility>

#include "core/Util.h"
#include "data/EndlessCourse.h"
#include "data/EndlessStyle.h"
#include "media/Lang.h"

namespace endless {

Result::Result(std::shared_ptr<const Style> style_, std::shared_ptr<const Course> course_, int32_t score_,
               double time_)
    : style(std::move(style_)), course(std::move(course_)), score(score_), time(time_) {}

std::string Result::getDescription() const {
  // Text ids: endless_complete
  return Lang::repl.get("endless_complete")
      .get(Repl::Map{{"style", style ? style->name : std::string()},
                     {"course", course ? course->name : std::string()},
                     {"time", Util::formatTime(time)},
                     {"score", score}});
}

}  // namespace endless
