#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "facts/FactSet.h"

namespace booth {

// A family of facts under one prefix as typed variables: with the prefix
// "Night/" the key "Savings" addresses "Night/Savings". It holds the store
// itself and keeps nothing else.
class FactSetAdaptor {
 public:
  FactSetAdaptor(std::shared_ptr<FactSet> facts, std::string prefix)
      : facts(std::move(facts)), prefix(std::move(prefix)) {}

  // The text, or the default while the fact is absent.
  std::string getStr(const std::string& key, const std::string& defaultValue = std::string()) const;
  std::shared_ptr<Fact> setStr(const std::string& key, const std::string& value);
  int32_t getInt(const std::string& key, int32_t defaultValue = 0) const;
  std::shared_ptr<Fact> setInt(const std::string& key, int32_t value);
  double getFloat(const std::string& key, double defaultValue = 0) const;
  std::shared_ptr<Fact> setFloat(const std::string& key, double value);

  std::shared_ptr<FactSet> facts;
  std::string prefix;
};

}  // namespace booth
