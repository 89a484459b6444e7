/*
 * Turns style and course ids into a checked pair and converts that pair to and from its two text
 * forms. Each conversion back goes through the two-argument constructor, which replaces unknown
 * names with defaults, so getStyle and getCourse have entries to find. The entries themselves stay
 * in data::Endlesses and are looked up on each call.
 */
#include "data/EndlessId.h"

#include "core/StringUtil.h"
#include "data/Endlesses.h"

namespace endless {

namespace {

template <typename List>
bool namesEntry(const List& list, const std::optional<std::string>& id) {
  if (!id) return false;
  for (const auto& entry : list) {
    if (entry->id == *id) return true;
  }
  return false;
}

// The second entry; the load refuses a file with fewer than two, so the
// fallback below it only keeps a half-read table from crashing.
template <typename List>
std::string defaultOf(const List& list) {
  if (list.size() > 1) return list[1]->id;
  return list.empty() ? std::string() : list[0]->id;
}

}  // namespace

// Style and course are checked separately, so a bad course does not cost a valid style.
Id::Id(const std::optional<std::string>& styleId_, const std::optional<std::string>& courseId_) {
  const auto& styles = data::Endlesses::getStyles();
  const auto& courses = data::Endlesses::getCourses();
  styleId = namesEntry(styles, styleId_) ? *styleId_ : defaultOf(styles);
  courseId = namesEntry(courses, courseId_) ? *courseId_ : defaultOf(courses);
}

std::shared_ptr<const Style> Id::getStyle() const { return data::Endlesses::getStyle(styleId); }

std::shared_ptr<const Course> Id::getCourse() const { return data::Endlesses::getCourse(courseId); }

std::string Id::toString() const { return styleId + ":" + courseId; }

std::string Id::toLeaderboardId() const {
  return getStyle()->leaderboardIdFragment + " " + getCourse()->leaderboardIdFragment;
}

Id Id::fromString(const std::optional<std::string>& text) {
  if (!text) return Id(std::nullopt, std::nullopt);
  // "a:b:c" gives style a and course b; "a" alone leaves the course to the default.
  const std::vector<std::string> pieces = StringUtil::split(*text, ":");
  const std::optional<std::string> style = pieces.empty() ? std::nullopt : std::optional(pieces[0]);
  const std::optional<std::string> course = pieces.size() > 1 ? std::optional(pieces[1]) : std::nullopt;
  return Id(style, course);
}

std::optional<Id> Id::fromLeaderboardId(const std::string& leaderboardId) {
  for (const auto& style : data::Endlesses::getStyles()) {
    // A cheap first sieve only. One style's fragment may begin another's, so the search goes on
    // until a whole text matches.
    if (!leaderboardId.starts_with(style->leaderboardIdFragment)) continue;
    for (const auto& course : data::Endlesses::getCourses()) {
      Id id(style->id, course->id);
      if (id.toLeaderboardId() == leaderboardId) return id;
    }
  }
  return std::nullopt;
}

}  // namespace endless
