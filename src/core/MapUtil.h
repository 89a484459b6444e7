#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

// Helpers for text-to-text maps (the settings, the statistics, a family
// member's state): typed reading with defaults, typed writing, copying, and
// two text forms: an XML element of <entry key="..." val="..."/> children
// and a one-line form of key=value pairs.
//
// Values are written as: booleans "true"/"false", integers in decimal,
// floats in "%.15g", lists joined by ";".
class MapUtil {
 public:
  using TextMap = std::map<std::string, std::string>;

  // A present key is always converted, whatever its text; only an absent
  // key gives the default.
  static bool getBool(const TextMap& map, const std::string& key, bool defaultValue = false);
  static int32_t getInt(const TextMap& map, const std::string& key, int32_t defaultValue = 0);
  static double getFloat(const TextMap& map, const std::string& key, double defaultValue = 0);
  static std::string getString(const TextMap& map, const std::string& key,
                               const std::string& defaultValue = "");
  // The stored text split at the separator (pieces untrimmed, empty ones
  // kept); an empty list for an absent key or an empty text.
  static std::vector<std::string> getStringArray(const TextMap& map, const std::string& key,
                                                 std::string_view separator = ";");

  static TextMap& setBool(TextMap& map, const std::string& key, bool value);
  static TextMap& setInt(TextMap& map, const std::string& key, int32_t value);
  static TextMap& setFloat(TextMap& map, const std::string& key, double value);
  static void setStringArray(TextMap& map, const std::string& key, const std::vector<std::string>& items,
                             std::string_view separator = ";");

  static TextMap clone(const TextMap& map) { return map; }
  // A copy of the first with every entry of the second written over it.
  static TextMap combine(const TextMap& first, const TextMap& second);

  // Appends to `parent` a new element named `name` holding one <entry
  // key="..." val="..."/> per key, and returns it.
  static pugi::xml_node toXml(const TextMap& map, const std::string& name, pugi::xml_node parent);
  // The map of the element's <entry> children (a later key wins); other
  // children are ignored. Absent for a null element. An entry without a
  // "key" or a "val" attribute throws, naming the entry.
  static std::optional<TextMap> fromXml(pugi::xml_node element);

  // key=value pairs in the map's order, joined by the separator; nothing
  // is escaped.
  static std::string toSimpleString(const TextMap& map, std::string_view separator);
  // Pieces between separators, each split at its first "="; pieces without
  // "=" are skipped, a later key wins. Absent or empty text: an empty map.
  static TextMap fromSimpleString(const std::optional<std::string>& text, std::string_view separator);

  // The prefix and the field name, its first letter upper-cased (ASCII)
  // when `capitalize` is set: ("opt", true, "volume") gives "optVolume".
  static std::string getSerializeKey(const std::string& prefix, bool capitalize, const std::string& field);
};
