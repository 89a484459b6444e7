#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "media/LangFixed.h"
#include "media/LangReplProxy.h"
#include "media/LangTextProxy.h"
#include "media/Repl.h"

namespace pugi {
class xml_document;
}

// The user-interface texts by id, from "assets/data/Text.xml": the loaded
// language pack's copy first, then the built-in English copy for every id
// the pack lacks. A static database.
//
// Text.xml: only the root's direct children named "item" are read, in
// order; each has the attribute "id" and a child "t" whose character data
// (plain or CDATA) is the text. The first text of an id wins. Leading white
// space is dropped, trailing white space stays, and the markup of
// htmlEnts() is turned into plain characters.
//
// To add a text: add an item to content/assets/data/Text.xml and read it
// with Lang::text.get("id") (plain) or Lang::repl.get("id").get(...)
// (with tokens); a test checks that every id used in src/ is in the file.
class Lang {
 public:
  static constexpr const char* kTextPath = "assets/data/Text.xml";
  // The language's own name, which the settings show. A language pack
  // whose Text.xml lacks it is named by its code (its file's name).
  static constexpr const char* kLanguageNameId = "language_name";

  // The texts by id; an id without a text resolves to nothing.
  static inline LangTextProxy text;
  // The replaceable texts by id.
  static inline LangReplProxy repl;
  static inline LangFixed fixed;
  static inline std::unordered_map<std::string, std::string> textHash;
  static inline std::unordered_map<std::string, std::shared_ptr<const Repl>> replHash;

  // The markup sequences of the texts and their plain replacements, in the
  // order they are applied ("&amp;" last, so that "&amp;lt;" reads "&lt;").
  static const std::vector<std::pair<std::string, std::string>>& htmlEnts();

  // Builds every table from the language pack's Text.xml, then the
  // built-in one, and registers itself to run again after a change of
  // language. On failure (a missing file, text that is not XML, an item
  // without id or t, markup inside t) the error names the file and the
  // item, and the tables stay as they were.
  static void load();
  // Adds the items of one parsed document to textHash and replHash,
  // keeping ids already present. `source` names the document in errors.
  static void loadFromXml(const pugi::xml_document& xml, const std::string& source = kTextPath);

  // The text with every htmlEnts() sequence replaced.
  static std::string cleanHtml(std::string_view s);

  // Fills "$0", "$1", "$2" from a, b, c; a value not given leaves its token.
  static std::string getReplaced(std::string_view s, const std::optional<Repl::Value>& a = std::nullopt,
                                 const std::optional<Repl::Value>& b = std::nullopt,
                                 const std::optional<Repl::Value>& c = std::nullopt);
  // Fills "$" + key for every key of the map.
  static std::string getReplaced(std::string_view s, const Repl::Map& values);
  // Fills "$" + position for every element of the list.
  static std::string getReplaced(std::string_view s, const Repl::List& values);

  // Empties every table (for tests).
  static void reset();
};
