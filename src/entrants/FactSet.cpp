/*
 * Keeps facts as text in one sorted map, integers included, and converts them on the way in and
 * out. Setting an integer files its decimal text, and reading one parses whatever text is there,
 * so a fact can be written in one form and read in the other. The two XML methods must agree on
 * element and attribute names, as one reads what the other writes.
 */
#include "entrants/FactSet.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace booth {

bool FactSet::has(const std::string& path) const { return facts_.count(path) != 0; }

std::optional<std::string> FactSet::getValueText(const std::string& path,
                                                 const std::optional<std::string>& defaultValue) const {
  const auto it = facts_.find(path);
  if (it == facts_.end()) return defaultValue;
  return it->second;
}

int32_t FactSet::getValueInt(const std::string& path, int32_t defaultValue) const {
  const auto it = facts_.find(path);
  if (it == facts_.end()) return defaultValue;
  return parseValueInt(it->second);
}

void FactSet::setValueText(const std::string& path, const std::string& text) { facts_[path] = text; }

void FactSet::setValueInt(const std::string& path, int32_t value) { facts_[path] = std::to_string(value); }

std::shared_ptr<FactSet> FactSet::clone() const {
  auto copy = std::make_shared<FactSet>();
  // The map holds its strings by value, so later changes to either set leave the other alone.
  copy->facts_ = facts_;
  return copy;
}

std::unique_ptr<pugi::xml_document> FactSet::toXmlDoc() const {
  auto document = std::make_unique<pugi::xml_document>();
  pugi::xml_node root = document->append_child("facts");
  for (const auto& [path, text] : facts_) {
    pugi::xml_node fact = root.append_child("f");
    fact.append_attribute("p").set_value(path.c_str());
    fact.append_attribute("v").set_value(text.c_str());
  }
  return document;
}

std::shared_ptr<FactSet> FactSet::fromXmlDoc(const pugi::xml_document& document) {
  const pugi::xml_node root = document.child("facts");
  if (!root) throw std::runtime_error("Facts document has no \"facts\" element");
  auto facts = std::make_shared<FactSet>();
  for (pugi::xml_node fact = root.child("f"); fact; fact = fact.next_sibling("f")) {
    const pugi::xml_attribute path = fact.attribute("p");
    const pugi::xml_attribute value = fact.attribute("v");
    // Tested before the value, so that the next message can name the path.
    if (!path) throw std::runtime_error("Fact element without \"p\" in the facts document");
    if (!value) throw std::runtime_error(std::string("Fact element without \"v\" for ") + path.value());
    facts->facts_[path.value()] = value.value();
  }
  return facts;
}

int32_t FactSet::parseValueInt(const std::string& text) {
  // The prefix counts only at the very start: "-0x10" goes the decimal way and stops at the x,
  // giving 0.
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    uint64_t value = 0;
    for (size_t i = 2; i < text.size(); ++i) {
      const char c = text[i];
      int digit = -1;
      if (c >= '0' && c <= '9') digit = c - '0';
      if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
      if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
      if (digit < 0) break;
      // Capping at every digit keeps the 64-bit product from overflowing on long texts.
      // "0xFFFFFFFF" and anything larger end as -1.
      value = std::min<uint64_t>(value * 16 + static_cast<uint64_t>(digit), 0xFFFFFFFFull);
    }
    return static_cast<int32_t>(static_cast<uint32_t>(value));
  }
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= 9 && text[i] <= 13))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int64_t value = 0;
  // The negative limit is one larger, 2147483648, which is why the sum is kept in 64 bits until
  // the sign is applied.
  const int64_t limit = negative ? -static_cast<int64_t>(std::numeric_limits<int32_t>::min())
                                 : std::numeric_limits<int32_t>::max();
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = std::min<int64_t>(value * 10 + (text[i] - '0'), limit);
  }
  return static_cast<int32_t>(negative ? -value : value);
}

}  // namespace booth
