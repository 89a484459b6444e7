#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/IPropTarget.h"
#include "core/PropValue.h"

// Named values that keep the order in which their fields were first set: the
// goals of a state's target, or the values a snapshot read. A record is also
// a target of its own, whose fields are plain data.
class PropRecord : public IPropTarget {
 public:
  using Field = std::pair<std::string, PropValue>;

  PropRecord() = default;
  // A name given twice keeps its first place and its last value.
  PropRecord(std::initializer_list<Field> fields);

  const std::vector<Field>& fields() const { return fields_; }
  size_t size() const { return fields_.size(); }
  bool has(const std::string& name) const;
  // The value of the field, or null when there is none.
  PropValue get(const std::string& name) const;
  // Replaces the value of an existing field in place, or appends a new one.
  void set(const std::string& name, PropValue value);

  // A record's fields are plain data: reading a missing one gives null,
  // writing one creates it.
  PropValue getProp(const std::string& name) const override { return get(name); }
  void setProp(const std::string& name, const PropValue& value) override { set(name, value); }

 private:
  std::vector<Field> fields_;
};
