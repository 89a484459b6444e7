#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <pugixml.hpp>

namespace booth {

// A fact store: text values filed under slash-separated paths ("Game/Day").
// This holds the part of the store that saving and loading games use: text
// and integer values, copies and the XML save form.
class FactSet {
 public:
  FactSet() = default;

  bool has(const std::string& path) const;
  // The value's text, or `defaultValue` when the path is absent.
  std::optional<std::string> getValueText(const std::string& path,
                                          const std::optional<std::string>& defaultValue = std::nullopt) const;
  // The value read as an integer (text without a number gives 0), or
  // `defaultValue` when the path is absent.
  int32_t getValueInt(const std::string& path, int32_t defaultValue = 0) const;
  void setValueText(const std::string& path, const std::string& text);
  void setValueInt(const std::string& path, int32_t value);

  std::shared_ptr<FactSet> clone() const;

  // The save form: a "facts" element holding one "f" element per fact with
  // the attributes "p" (path) and "v" (value text).
  std::unique_ptr<pugi::xml_document> toXmlDoc() const;
  // Reads the save form: the first top-level "facts" element; a later "f" of
  // the same path replaces an earlier one. Throws naming what is missing.
  static std::shared_ptr<FactSet> fromXmlDoc(const pugi::xml_document& document);

  // The integer reading of a value text: "0x" and hexadecimal digits as an
  // unsigned 32-bit number (saturating) taken as signed; otherwise white
  // space, a sign and decimal digits, saturating at the 32-bit limits; 0
  // when the text does not start with a number.
  static int32_t parseValueInt(const std::string& text);

  size_t size() const { return facts_.size(); }

 private:
  std::map<std::string, std::string> facts_;
};

}  // namespace booth
