#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

class SerialRecord;

// The closed set of record classes and enumerations that a text may name.
// The code that owns each type registers it; the reader refuses every other
// name, so a text can never make an object of a class chosen by the text.
class SerialRegistry {
 public:
  using Factory = std::function<std::shared_ptr<SerialRecord>()>;
  struct Constructor {
    std::string name;
    int32_t argCount = 0;
  };

  // Throws when the name is registered already.
  void addClass(const std::string& name, Factory make);
  template <class T>
  void addClass(const std::string& name) {
    addClass(name, [] { return std::make_shared<T>(); });
  }
  // Constructors in declaration order (their index is their position).
  void addEnum(const std::string& name, std::vector<Constructor> constructors);

  const Factory* findClass(std::string_view name) const;
  const std::vector<Constructor>* findEnum(std::string_view name) const;

 private:
  std::map<std::string, Factory, std::less<>> classes_;
  std::map<std::string, std::vector<Constructor>, std::less<>> enums_;
};

}  // namespace kit
