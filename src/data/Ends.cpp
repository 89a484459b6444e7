/*
 * Reads the story's endings from XML into a shared table and serves them, and the pages they play,
 * by id. A load builds a whole new table, then checks the page references between its endings, and
 * only then replaces the shared one. The queries load on demand. A separate check compares the ids
 * fixed in the code with those in the table, and bitIndex folds an ending's number into the range
 * 0 to 31.
 */
#include "data/Ends.h"

#include <pugixml.hpp>
#include <stdexcept>
#include <utility>

#include "core/Num.h"
#include "core/XmlAccess.h"
#include "media/loc/Importer.h"

namespace data {

namespace {

struct EndsTable {
  bool loaded = false;
  // The file as its load named it, for errors.
  std::string fileName = Ends::kPath;
  std::vector<std::shared_ptr<const EndDef>> ends;
};

EndsTable& endsTable() {
  static EndsTable instance;
  return instance;
}

// The table is a parameter because the reader also searches one that is not yet the shared table.
std::shared_ptr<const EndDef> findEndIn(const EndsTable& table, const std::string& id) {
  for (const auto& end : table.ends) {
    if (end->id == id) return end;
  }
  return nullptr;
}

EndsTable readEndsDocument(const XmlSource& source) {
  EndsTable next;
  next.loaded = true;
  next.fileName = source.fileName;
  // Kept outside the try block because the reference check below needs the nodes for its errors.
  // Each element either adds one ending or throws, so elements[i] always belongs to next.ends[i].
  std::vector<pugi::xml_node> elements;
  try {
    elements = XmlAccess::children(XmlAccess::root(*source.document), "end");
    for (const pugi::xml_node& element : elements) {
      auto end = std::make_shared<EndDef>();
      end->id = XmlAccess::att(element, "id");
      end->music = XmlAccess::att(element, "music");
      end->num = XmlAccess::att(element, "num");
      end->goCredits = XmlAccess::flag(element, "gocredits", false);
      end->pagesFrom = XmlAccess::optAtt(element, "pages");
      end->achieve = XmlAccess::optAtt(element, "achieve");
      // The offset counts into the parsed text, so source.text must be the text the document was
      // made from, or the line comes out wrong.
      end->line = XmlAccess::lineAt(source.text, element.offset_debug());
      end->pages = StoryPages::read(source, element);
      next.ends.push_back(std::move(end));
    }
  } catch (const XmlAccess::Error& e) {
    throw source.error(e);
  }
  // Each "pages" names an ending of this file, so the end screen never
  // meets one that is missing.
  for (size_t i = 0; i < next.ends.size(); ++i) {
    // A second pass, so that an ending may name one that stands later in the file.
    const EndDef& end = *next.ends[i];
    if (end.pagesFrom && !findEndIn(next, *end.pagesFrom)) {
      throw source.error("end " + end.id + " takes its pages from " + *end.pagesFrom + ", which is no ending",
                         elements[i]);
    }
  }
  return next;
}

}  // namespace

int32_t EndDef::getNumber() const { return Num::parseInt(num); }

int32_t EndDef::bitIndex(int32_t number) {
  // Wide, so that the lowest number has a predecessor too.
  const int64_t index = (static_cast<int64_t>(number) - 1) % 32;
  // The remainder keeps the sign of the dividend, so a negative one is lifted by 32: number 0
  // gives -1 and so 31, number -40 gives -9 and so 23. Number 33 gives 0 without the lift.
  return static_cast<int32_t>(index < 0 ? index + 32 : index);
}

void Ends::load() {
  XmlSource source;
  source.fileName = loc::Importer::describePath(kPath);
  source.document = loc::Importer::getXml(kPath, &Ends::load);
  // The text again, for the lines of errors.
  source.text = loc::Importer::getText(kPath);
  endsTable() = readEndsDocument(source);
}

void Ends::loadText(const std::string& text, const std::string& fileName) {
  const std::shared_ptr<XmlSource> source = XmlSource::fromText(text, fileName);
  endsTable() = readEndsDocument(*source);
}

void Ends::loadIfNeeded() {
  if (!endsTable().loaded) load();
}

// Gives copies, which stay valid when the table is replaced.
std::vector<std::string> Ends::getEndIds() {
  loadIfNeeded();
  std::vector<std::string> ids;
  ids.reserve(endsTable().ends.size());
  for (const auto& end : endsTable().ends) ids.push_back(end->id);
  return ids;
}

std::shared_ptr<const EndDef> Ends::getEnd(const std::string& id) {
  loadIfNeeded();
  std::shared_ptr<const EndDef> end = findEndIn(endsTable(), id);
  if (!end) throw std::runtime_error(endsTable().fileName + ": End not found: " + id);
  return end;
}

bool Ends::hasEnd(const std::string& id) {
  loadIfNeeded();
  return findEndIn(endsTable(), id) != nullptr;
}

// Follows one reference only: if A names B and B names C, A plays B's own pages, not C's. The load
// makes sure that the name exists in its own table, but an ending kept from before a reload is
// looked up in the present table, where getEnd throws if the id is gone.
std::vector<StoryPage> Ends::getPages(const EndDef& end) {
  if (!end.pagesFrom) return end.pages;
  return getEnd(*end.pagesFrom)->pages;
}

void Ends::reset() { endsTable() = EndsTable(); }

// Built once and kept until the program ends, so the reference stays valid. Each text starts with
// "when" because getMissingNamedEnds puts it straight after "the game ends with it".
const std::vector<Ends::NamedEnd>& Ends::endsTheGameNames() {
  static const std::vector<NamedEnd> ends = {
      {kInDebt, "when the night leaves the family in debt"},
      {kFamilyDead, "when nobody of the family is left alive"},
      {kEscape, "when the whole family flees"},
      {kFlee, "when the family flees without some of its members"},
      {kTranqedInnocent, "when the rifle's dart hits an innocent"},
      {kKilledInnocent, "when the rifle kills an innocent"},
      {kTranqedGuard, "when the rifle's dart hits a guard"},
      {kKilledGuard, "when the rifle kills a guard"},
      {kTranqedTarget, "when the rifle's dart hits the marked man"},
      {kKilledTarget, "when the rifle kills the marked man"},
  };
  return ends;
}

// Gathers all the missing ids instead of stopping at the first. The first hasEnd may load the
// file, so a broken file throws here rather than giving a list.
std::vector<std::string> Ends::getMissingNamedEnds() {
  std::vector<std::string> out;
  for (const NamedEnd& named : endsTheGameNames()) {
    if (!hasEnd(named.id)) {
      out.push_back(loc::Importer::describePath(kPath) + ": End not found: " + named.id +
                    " (the game ends with it " + named.when + ")");
    }
  }
  return out;
}

}  // namespace data
