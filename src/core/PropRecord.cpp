/*
 * Keeps the fields in a vector searched from the front, so a lookup takes time linear in their
 * number. Construction and writing both go through set, which keeps each name unique.
 */
#include "core/PropRecord.h"

PropRecord::PropRecord(std::initializer_list<Field> fields) {
  for (const Field& f : fields) set(f.first, f.second);
}

bool PropRecord::has(const std::string& name) const {
  for (const Field& f : fields_) {
    if (f.first == name) return true;
  }
  return false;
}

PropValue PropRecord::get(const std::string& name) const {
  for (const Field& f : fields_) {
    if (f.first == name) return f.second;
  }
  return {};
}

void PropRecord::set(const std::string& name, PropValue value) {
  for (Field& f : fields_) {
    if (f.first == name) {
      f.second = std::move(value);
      // Returning here is what prevents a second entry of the same name.
      return;
    }
  }
  fields_.emplace_back(name, std::move(value));
}
