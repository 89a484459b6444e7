/*
 * Turns the endless-mode XML into a list of styles and a list of courses and answers lookups by
 * id. Both loaders hand a source to the same reader, which fills a fresh table that then replaces
 * the shared one. The queries go through loadIfNeeded first, so a mere lookup may read the file
 * and throw its load errors.
 */
#include "data/Endlesses.h"

#include <pugixml.hpp>
#include <stdexcept>
#include <utility>

#include "core/XmlAccess.h"
#include "data/XmlSource.h"
#include "media/loc/Importer.h"

namespace data {

namespace {

struct EndlessesTable {
  bool loaded = false;
  Endlesses::StyleList styles;
  Endlesses::CourseList courses;
};

// Built on the first call, so it is ready whatever the order in which other static objects are
// initialised.
EndlessesTable& endlessesTable() {
  static EndlessesTable instance;
  return instance;
}

std::string countOf(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

EndlessesTable readEndlessesDocument(const XmlSource& source) {
  EndlessesTable next;
  next.loaded = true;
  const pugi::xml_node root = XmlAccess::root(*source.document);
  try {
    // Every style before any course.
    for (const pugi::xml_node& element : XmlAccess::children(root, "style")) {
      next.styles.push_back(std::make_shared<const endless::Style>(element));
    }
    for (const pugi::xml_node& element : XmlAccess::children(root, "course")) {
      next.courses.push_back(std::make_shared<const endless::Course>(element));
    }
  } catch (const XmlAccess::Error& e) {
    throw source.error(e);
  }
  // With one style, 1 is below 2 and the load ends with "1 style; endless mode needs at least 2";
  // exactly two pass. Styles are tested first, so a file short of both reports only the styles.
  if (next.styles.size() < Endlesses::kMinEntries) {
    throw source.error(countOf(next.styles.size(), "style", "styles") + "; endless mode needs at least " +
                       std::to_string(Endlesses::kMinEntries));
  }
  if (next.courses.size() < Endlesses::kMinEntries) {
    throw source.error(countOf(next.courses.size(), "course", "courses") + "; endless mode needs at least " +
                       std::to_string(Endlesses::kMinEntries));
  }
  return next;
}

// Searches from the front, so the earlier of two equal ids wins. No match gives an empty pointer,
// which the get methods turn into an error and the has methods into false.
template <typename List>
typename List::value_type findIn(const List& list, const std::string& id) {
  for (const auto& entry : list) {
    if (entry->id == id) return entry;
  }
  return nullptr;
}

}  // namespace

void Endlesses::load() {
  XmlSource source;
  source.fileName = loc::Importer::describePath(kPath);
  // load passes itself along as the function to run again when the language changes.
  source.document = loc::Importer::getXml(kPath, &Endlesses::load);
  // The text again, for the lines of errors.
  source.text = loc::Importer::getText(kPath);
  // The reader finishes before the assignment starts, so an exception from it leaves the old lists
  // and the old loaded flag in place.
  endlessesTable() = readEndlessesDocument(source);
}

void Endlesses::loadText(const std::string& text, const std::string& fileName) {
  const std::shared_ptr<XmlSource> source = XmlSource::fromText(text, fileName);
  endlessesTable() = readEndlessesDocument(*source);
}

void Endlesses::loadIfNeeded() {
  // A failed load never sets the flag, so the next query tries the file again.
  if (!endlessesTable().loaded) load();
}

std::shared_ptr<const endless::Style> Endlesses::getStyle(const std::string& id) {
  loadIfNeeded();
  auto style = findIn(endlessesTable().styles, id);
  if (!style) throw std::runtime_error("Endless style not found: " + id);
  return style;
}

std::shared_ptr<const endless::Course> Endlesses::getCourse(const std::string& id) {
  loadIfNeeded();
  auto course = findIn(endlessesTable().courses, id);
  if (!course) throw std::runtime_error("Endless course not found: " + id);
  return course;
}

bool Endlesses::hasStyle(const std::string& id) {
  loadIfNeeded();
  return findIn(endlessesTable().styles, id) != nullptr;
}

bool Endlesses::hasCourse(const std::string& id) {
  loadIfNeeded();
  return findIn(endlessesTable().courses, id) != nullptr;
}

// The reference leads into the shared table: a reload or reset changes the list behind it and ends
// its iterators. Copy the list to keep it across either.
const Endlesses::StyleList& Endlesses::getStyles() {
  loadIfNeeded();
  return endlessesTable().styles;
}

const Endlesses::CourseList& Endlesses::getCourses() {
  loadIfNeeded();
  return endlessesTable().courses;
}

void Endlesses::reset() { endlessesTable() = EndlessesTable(); }

}  // namespace data
