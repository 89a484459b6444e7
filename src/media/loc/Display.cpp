/*
 * Copies the four optional hints from another record, while the three makers ignore their text and
 * give null, so callers must check before dereferencing.
 */
#include "media/loc/Display.h"

namespace loc {

Display::Display(const Display* other) {
  if (other == nullptr) return;
  cssClass = other->cssClass;
  cssStyle = other->cssStyle;
  section = other->section;
  comment = other->comment;
}

std::shared_ptr<Display> Display::makeSection(const std::string&) { return nullptr; }
std::shared_ptr<Display> Display::makeClass(const std::string&) { return nullptr; }
std::shared_ptr<Display> Display::makeStyle(const std::string&) { return nullptr; }

}  // namespace loc
