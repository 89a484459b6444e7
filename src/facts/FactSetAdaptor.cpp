/*
 * Each accessor puts the prefix straight in front of the key, adding no separator, and hands the
 * joined path to the store's typed getter or setter. Nothing is cached, so a read gives the value
 * last filed, whichever holder of the store filed it.
 */
#include "facts/FactSetAdaptor.h"

namespace booth {

std::string FactSetAdaptor::getStr(const std::string& key, const std::string& defaultValue) const {
  return facts->getValueText(prefix + key, defaultValue).value_or(defaultValue);
}

std::shared_ptr<Fact> FactSetAdaptor::setStr(const std::string& key, const std::string& value) {
  return facts->setValueText(prefix + key, value);
}

int32_t FactSetAdaptor::getInt(const std::string& key, int32_t defaultValue) const {
  return facts->getValueInt(prefix + key, defaultValue);
}

std::shared_ptr<Fact> FactSetAdaptor::setInt(const std::string& key, int32_t value) {
  return facts->setValueInt(prefix + key, value);
}

double FactSetAdaptor::getFloat(const std::string& key, double defaultValue) const {
  return facts->getValueFloat(prefix + key, defaultValue);
}

std::shared_ptr<Fact> FactSetAdaptor::setFloat(const std::string& key, double value) {
  return facts->setValueFloat(prefix + key, value);
}

}  // namespace booth
