/*
 * Holds one pair of date patterns for the whole process and passes the long one, or on request the
 * short one, to Tools::format.
 */
#include "calendar/DateSettings.h"

#include <utility>

#include "calendar/Tools.h"

namespace altdate {

namespace {

struct Patterns {
  std::string shortPattern = "%y.%m.%d";
  std::string longPattern = "%Y.%m.%d";
};

// Created on first use, so it is ready even when another file's static initialiser asks for a
// pattern.
Patterns& patterns() {
  static Patterns instance;
  return instance;
}

}  // namespace

const std::string& DateSettings::shortPattern() { return patterns().shortPattern; }

const std::string& DateSettings::longPattern() { return patterns().longPattern; }

void DateSettings::set(std::string shortPattern, std::string longPattern) {
  patterns().shortPattern = std::move(shortPattern);
  patterns().longPattern = std::move(longPattern);
}

std::string DateSettings::format(const Gregorian& date, bool useShort) {
  return Tools::format(date, useShort ? shortPattern() : longPattern());
}

void DateSettings::reset() { patterns() = Patterns(); }

}  // namespace altdate
