/*
 * Reads document looks, sound sets and inks from XML into one table and answers lookups by id. The
 * table queries go through loadedPaperDefs, which loads the file on first use. Both loaders build
 * a complete new table with buildPaperDefsTable and assign it only on success. The portrait choice
 * lives beside the table, not in it, and has to be set before a load to affect the looks.
 */
#include "data/PaperDefs.h"

#include <cmath>
#include <map>
#include <pugixml.hpp>
#include <utility>

#include "core/Num.h"
#include "core/Util.h"
#include "core/XmlAccess.h"
#include "data/Facts.h"
#include "data/XmlSource.h"
#include "media/loc/Importer.h"
#include "papers/InkDef.h"
#include "papers/PaperDef.h"
#include "papers/SoundsDef.h"

namespace data {

namespace {

struct PaperDefsTable {
  bool loaded = false;
  std::vector<PaperDefs::PaperDefPtr> defs;
  booth::PaperDef::SoundsDefs soundsDefs;
  std::map<std::string, PaperDefs::InkDefPtr> inkDefs;
};

// Loading replaces only the table, so the portrait choice survives a reload. Only reset clears
// both.
struct PaperDefsState {
  PaperDefsTable table;
  bool portrait = false;
};

PaperDefsState& paperDefsState() {
  static PaperDefsState instance;
  return instance;
}

PaperDefs::InkDefPtr readInk(const pugi::xml_node& element) {
  auto ink = std::make_shared<booth::InkDef>();
  ink->id = XmlAccess::att(element, "id");
  ink->dateFont = XmlAccess::att(element, "datefont");
  const std::string pos = XmlAccess::att(element, "datepos");
  ink->datePos = Util::parsePoint(pos);
  // Checked here so that a bad position fails the load with the element's offset, instead of
  // surfacing when a date is drawn.
  if (!std::isfinite(ink->datePos.x) || !std::isfinite(ink->datePos.y)) {
    throw XmlAccess::Error("ink has a bad number in datepos: \"" + pos + "\"", element.offset_debug());
  }
  ink->dateColor = Num::parseInt(XmlAccess::att(element, "datecolor"));
  return ink;
}

// Builds all three tables from a parsed file, aside: nothing is replaced
// until the whole file has been read.
PaperDefsTable buildPaperDefsTable(const XmlSource& source) {
  const pugi::xml_node root = XmlAccess::root(*source.document);
  if (!root) throw source.error("the file has no root element");
  PaperDefsTable next;
  next.loaded = true;
  try {
    for (const pugi::xml_node& element : XmlAccess::children(root, "sounds")) {
      auto sounds = std::make_shared<const booth::SoundsDef>(element);
      // The id is copied first because the pointer is moved away in the call that uses the id as
      // key.
      const std::string id = sounds->id;
      next.soundsDefs.insert_or_assign(id, std::move(sounds));
    }
    for (const pugi::xml_node& element : XmlAccess::children(root, "paper")) {
      // Each look receives the finished sound sets and the portrait choice of this moment, which
      // is why the sounds loop has to run before this one.
      next.defs.push_back(std::make_shared<const booth::PaperDef>(
          element, next.soundsDefs, paperDefsState().portrait, Facts::getRerivItay));
    }
    for (const pugi::xml_node& element : XmlAccess::children(root, "ink")) {
      auto ink = readInk(element);
      const std::string id = ink->id;
      next.inkDefs.insert_or_assign(id, std::move(ink));
    }
  } catch (const XmlAccess::Error& e) {
    // The caught error knows only an offset in the text; the source adds the file to it.
    throw source.error(e);
  }
  return next;
}

const PaperDefsTable& loadedPaperDefs() {
  // If loading throws, the flag stays false and the next query tries again.
  if (!paperDefsState().table.loaded) PaperDefs::loadAll();
  return paperDefsState().table;
}

}  // namespace

void PaperDefs::loadAll() {
  XmlSource source;
  source.fileName = loc::Importer::describePath(kPath);
  // Passing loadAll itself lets the importer run it again when the language changes.
  source.document = loc::Importer::getXml(kPath, &PaperDefs::loadAll);
  // The same text again, for the lines of errors.
  source.text = loc::Importer::getText(kPath);
  paperDefsState().table = buildPaperDefsTable(source);
}

void PaperDefs::loadText(const std::string& text, const std::string& fileName) {
  paperDefsState().table = buildPaperDefsTable(*XmlSource::fromText(text, fileName));
}

// The reference leads into the live table, so a reload or reset invalidates its iterators and
// elements. Copy the shared pointer to keep a look.
const std::vector<PaperDefs::PaperDefPtr>& PaperDefs::get_defs() { return loadedPaperDefs().defs; }

PaperDefs::PaperDefPtr PaperDefs::find(const std::string& id, const std::optional<std::string>& nation) {
  const bool anyNation = !nation || nation->empty();
  for (const auto& def : loadedPaperDefs().defs) {
    if (def->id != id) continue;
    // File order decides, not the closest match: if a look without a nation stands before one for
    // nation A, a query for A returns the first.
    if (anyNation || def->nation.empty() || def->nation == *nation) return def;
  }
  return nullptr;
}

PaperDefs::InkDefPtr PaperDefs::getInkDef(const std::string& id) {
  const auto& inks = loadedPaperDefs().inkDefs;
  const auto found = inks.find(id);
  return found == inks.end() ? nullptr : found->second;
}

PaperDefs::SoundsDefPtr PaperDefs::getSoundsDef(const std::string& id) {
  const auto& sounds = loadedPaperDefs().soundsDefs;
  const auto found = sounds.find(id);
  return found == sounds.end() ? nullptr : found->second;
}

std::vector<std::string> PaperDefs::getInkIds() {
  std::vector<std::string> ids;
  // The map iterates in key order, which gives the sorted result.
  for (const auto& [id, ink] : loadedPaperDefs().inkDefs) ids.push_back(id);
  return ids;
}

std::vector<std::string> PaperDefs::getSoundsIds() {
  std::vector<std::string> ids;
  for (const auto& [id, sounds] : loadedPaperDefs().soundsDefs) ids.push_back(id);
  return ids;
}

// Looks already loaded keep their pictures; the new choice counts from the next load.
void PaperDefs::setPortrait(bool portrait) { paperDefsState().portrait = portrait; }

bool PaperDefs::getPortrait() { return paperDefsState().portrait; }

void PaperDefs::reset() { paperDefsState() = PaperDefsState(); }

}  // namespace data
