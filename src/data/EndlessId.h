#pragma once

#include <memory>
#include <optional>
#include <string>

namespace endless {

class Course;
class Style;

// One kind of endless run: a style and a course of
// "assets/data/Endlesses.xml". Text form "style:course" (the settings keep
// it); leaderboard form the style's and the course's leaderboard fragments
// joined by one space (the key of a best score).
class Id {
 public:
  // Names nothing; only for records that are filled in later.
  Id() = default;
  // A style or course that is none or names nothing in the file becomes
  // the file's second one (the file always holds two of each). Reads the
  // file.
  Id(const std::optional<std::string>& styleId, const std::optional<std::string>& courseId);

  std::string styleId;
  std::string courseId;

  std::shared_ptr<const Style> getStyle() const;
  std::shared_ptr<const Course> getCourse() const;
  bool isEqual(const Id& other) const { return styleId == other.styleId && courseId == other.courseId; }
  std::string toString() const;
  std::string toLeaderboardId() const;

  // The text form read back: the pieces before the first and second ":"
  // (further ones ignored); none gives the default style and course.
  static Id fromString(const std::optional<std::string>& text);
  // The first pair in file order whose leaderboard form is the text, or
  // none.
  static std::optional<Id> fromLeaderboardId(const std::string& leaderboardId);
};

}  // namespace endless
