#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/EndlessCourse.h"
#include "data/EndlessStyle.h"

namespace data {

// The endless-mode file "assets/data/Endlesses.xml": below the root
// (whatever its name) one "style" element per scoring style and one
// "course" element per course, each list in file order; other children are
// ignored. A static database, read on the first query through the language
// packs (whose copy wins) and again after each change of language; styles
// and courses handed out earlier stay as they were.
//
// A run's default style and course are the second of each, so the file
// must hold at least two of each: fewer is a load error naming the file
// ("assets/data/Endlesses.xml: 1 course; endless mode needs at least 2").
class Endlesses {
 public:
  static constexpr const char* kPath = "assets/data/Endlesses.xml";
  static constexpr size_t kMinEntries = 2;

  using StyleList = std::vector<std::shared_ptr<const endless::Style>>;
  using CourseList = std::vector<std::shared_ptr<const endless::Course>>;

  // Reads the file and replaces both lists. A missing attribute ("<file>:
  // <line>: style is missing attribute icon"), a time that is no number,
  // text that is no XML or too few entries fail the whole load; the lists
  // stay as they were.
  static void load();
  // The same from a text; `fileName` names it in errors.
  static void loadText(const std::string& text, const std::string& fileName = kPath);

  // The first style or course of that id (compared exactly). Throw
  // "Endless style not found: " or "Endless course not found: " + id.
  static std::shared_ptr<const endless::Style> getStyle(const std::string& id);
  static std::shared_ptr<const endless::Course> getCourse(const std::string& id);
  static bool hasStyle(const std::string& id);
  static bool hasCourse(const std::string& id);
  // The lists themselves: the same objects on every call until a reload.
  static const StyleList& getStyles();
  static const CourseList& getCourses();

  // Forgets the lists (for tests); the next query reads the file again.
  static void reset();

 private:
  static void loadIfNeeded();
};

}  // namespace data
