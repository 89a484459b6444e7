/*
 * Keeps one table set in a function-local static, which the first getter call fills and a getter
 * call after a reset fills again.
 */
#include "calendar/tz/zones/etc/UTC.h"

namespace tz::zones::etc {

namespace {

struct Tables {
  std::vector<std::string> abbrev;
  std::vector<ChangeRecord> changes;
  bool initialized = false;
};

Tables& tables() {
  static Tables shared;
  return shared;
}

}  // namespace

UTC::UTC() : Zone("Etc/UTC") {}

void UTC::initialize() {
  Tables& t = tables();
  t.abbrev = {"UTC"};
  // Emptied first because inits_0 appends: a repeated initialize would otherwise leave two
  // records.
  t.changes.clear();
  inits_0();
  t.initialized = true;
}

// Looking up a day before -100000 finds no record and throws.
void UTC::inits_0() { tables().changes.emplace_back(0, -100000.0, 0, 0); }

bool UTC::isInitialized() { return tables().initialized; }

void UTC::reset() {
  Tables& t = tables();
  t.abbrev.clear();
  t.changes.clear();
  t.initialized = false;
}

const std::vector<std::string>& UTC::getAbbrev() const {
  if (!tables().initialized) initialize();
  return tables().abbrev;
}

const std::vector<ChangeRecord>& UTC::getChanges() const {
  if (!tables().initialized) initialize();
  return tables().changes;
}

}  // namespace tz::zones::etc
