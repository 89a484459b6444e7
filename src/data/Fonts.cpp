/*
 * Keeps the font definitions in one static table, read on the first query and replaced as a whole
 * by each successful load.
 */
#include "data/Fonts.h"

#include <map>
#include <pugixml.hpp>
#include <stdexcept>

#include "data/FontDef.h"
#include "data/XmlSource.h"
#include "media/loc/Importer.h"

namespace data {

namespace {

struct FontsTable {
  bool loaded = false;
  std::map<std::string, Fonts::FontDefPtr> fontDefs;
};

FontsTable& fontsTable() {
  static FontsTable instance;
  return instance;
}

}  // namespace

// The callback makes a change of language run this again.
void Fonts::load() { loadText(loc::Importer::getText(kPath, &Fonts::load), kPath); }

void Fonts::loadText(const std::string& text, const std::string& fileName) {
  // The file and its document live until the definitions are made.
  const std::shared_ptr<XmlSource> source = XmlSource::fromText(text, fileName);
  // Filled aside, so an error in any element leaves the current definitions in place.
  FontsTable next;
  try {
    for (const pugi::xml_node& element : XmlAccess::root(*source->document).children("font")) {
      auto def = std::make_shared<FontDef>(element);
      // A later definition of an id replaces the earlier one.
      next.fontDefs[def->id] = def;
    }
  } catch (const XmlAccess::Error& e) {
    // An error that knows its place in the document is reported with its line; the handler below
    // can add only the file name.
    throw source->error(e);
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(fileName + ": " + e.what());
  }
  next.loaded = true;
  fontsTable() = std::move(next);
}

Fonts::FontDefPtr Fonts::get(const std::string& id) {
  if (!fontsTable().loaded) load();
  const auto it = fontsTable().fontDefs.find(id);
  // An unknown id is an error here, not a default, so callers need no null check.
  if (it == fontsTable().fontDefs.end()) throw std::runtime_error("Font not found: " + id);
  return it->second;
}

std::vector<Fonts::FontDefPtr> Fonts::getAll() {
  if (!fontsTable().loaded) load();
  std::vector<FontDefPtr> all;
  for (const auto& [id, def] : fontsTable().fontDefs) all.push_back(def);
  return all;
}

void Fonts::reset() { fontsTable() = FontsTable(); }

}  // namespace data
