/*
 * Reads and writes typed values in a text map and converts whole maps to and from XML and a
 * one-line form. The typed getters share one look-up and leave the parsing to Num and StringUtil;
 * the setters write the text form that the matching getter reads. The functions keep no state, and
 * only the setters change the map they are given.
 */
#include "core/MapUtil.h"

#include <stdexcept>

#include "core/Num.h"
#include "core/StringUtil.h"

namespace {

// Null means an absent key, which keeps it apart from a key with an empty text. The pointer leads
// into the map and holds only as long as the entry does.
const std::string* find(const MapUtil::TextMap& map, const std::string& key) {
  const auto found = map.find(key);
  return found == map.end() ? nullptr : &found->second;
}

}  // namespace

bool MapUtil::getBool(const TextMap& map, const std::string& key, bool defaultValue) {
  const std::string* value = find(map, key);
  // Only the exact text "true" counts: "TRUE" or "1" gives false, even when the default is true.
  return value == nullptr ? defaultValue : *value == "true";
}

int32_t MapUtil::getInt(const TextMap& map, const std::string& key, int32_t defaultValue) {
  const std::string* value = find(map, key);
  return value == nullptr ? defaultValue : Num::parseInt(*value);
}

double MapUtil::getFloat(const TextMap& map, const std::string& key, double defaultValue) {
  const std::string* value = find(map, key);
  return value == nullptr ? defaultValue : Num::parseFloat(*value);
}

std::string MapUtil::getString(const TextMap& map, const std::string& key, const std::string& defaultValue) {
  const std::string* value = find(map, key);
  return value == nullptr ? defaultValue : *value;
}

std::vector<std::string> MapUtil::getStringArray(const TextMap& map, const std::string& key,
                                                 std::string_view separator) {
  const std::string* value = find(map, key);
  // setStringArray stores an empty list as an empty text, so this gives the empty list back rather
  // than one empty piece. A list holding a single empty text also comes back empty.
  if (value == nullptr || value->empty()) return {};
  return StringUtil::split(*value, separator);
}

MapUtil::TextMap& MapUtil::setBool(TextMap& map, const std::string& key, bool value) {
  map[key] = value ? "true" : "false";
  return map;
}

MapUtil::TextMap& MapUtil::setInt(TextMap& map, const std::string& key, int32_t value) {
  map[key] = Num::formatInt(value);
  return map;
}

MapUtil::TextMap& MapUtil::setFloat(TextMap& map, const std::string& key, double value) {
  // Fifteen significant digits are kept, so 0.1 + 0.2 is stored as "0.3" and may not read back as
  // the identical double.
  map[key] = Num::formatFloat(value);
  return map;
}

void MapUtil::setStringArray(TextMap& map, const std::string& key, const std::vector<std::string>& items,
                             std::string_view separator) {
  // Items are not escaped: one that contains the separator reads back as several.
  map[key] = StringUtil::join(items, separator);
}

MapUtil::TextMap MapUtil::combine(const TextMap& first, const TextMap& second) {
  TextMap out = first;
  // The second map wins: a=1, b=2 combined with b=3 gives a=1, b=3.
  for (const auto& [key, value] : second) out[key] = value;
  return out;
}

pugi::xml_node MapUtil::toXml(const TextMap& map, const std::string& name, pugi::xml_node parent) {
  pugi::xml_node element = parent.append_child(name.c_str());
  for (const auto& [key, value] : map) {
    pugi::xml_node entry = element.append_child("entry");
    entry.append_attribute("key").set_value(key.c_str());
    entry.append_attribute("val").set_value(value.c_str());
  }
  return element;
}

std::optional<MapUtil::TextMap> MapUtil::fromXml(pugi::xml_node element) {
  // A missing element gives no map, while an element without entries gives an empty one; callers
  // can tell the two apart.
  if (!element) return std::nullopt;
  TextMap map;
  for (pugi::xml_node entry : element.children("entry")) {
    const pugi::xml_attribute key = entry.attribute("key");
    const pugi::xml_attribute val = entry.attribute("val");
    // An attribute that is present but empty passes. When both are missing, the message names
    // "key".
    if (!key || !val) {
      std::string where = "<entry";
      for (const pugi::xml_attribute& a : entry.attributes()) {
        where += std::string(" ") + a.name() + "=\"" + a.value() + "\"";
      }
      where += ">";
      throw std::runtime_error(std::string("Missing attribute \"") + (key ? "val" : "key") + "\" on " +
                               where + " in <" + element.name() + ">");
    }
    map[key.value()] = val.value();
  }
  return map;
}

std::string MapUtil::toSimpleString(const TextMap& map, std::string_view separator) {
  std::string out;
  bool first = true;
  for (const auto& [key, value] : map) {
    if (!first) out += separator;
    first = false;
    out += key;
    out += '=';
    out += value;
  }
  return out;
}

MapUtil::TextMap MapUtil::fromSimpleString(const std::optional<std::string>& text,
                                           std::string_view separator) {
  TextMap map;
  if (!text || text->empty()) return map;
  for (const std::string& piece : StringUtil::split(*text, separator)) {
    // Cutting at the first "=" lets a value contain more of them: "a=1=2" gives the key "a" with
    // "1=2". A key containing "=" does not survive the round trip.
    const size_t equals = piece.find('=');
    if (equals == std::string::npos) continue;
    map[piece.substr(0, equals)] = piece.substr(equals + 1);
  }
  return map;
}

std::string MapUtil::getSerializeKey(const std::string& prefix, bool capitalize, const std::string& field) {
  std::string name = field;
  // An empty field gives the prefix alone; a first character outside a-z stays as it is.
  if (capitalize && !name.empty() && name[0] >= 'a' && name[0] <= 'z') {
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
  }
  return prefix + name;
}
