/*
 * Keeps one table of face descriptions, keyed by sheet and cell, and blends four of its entries
 * into the description of a composed face. Both load paths gather name, text and parsed document
 * in an XmlSource, have readDocument build a complete new table from it, and then assign that over
 * the live one. Lookups pass through find, which loads the file when nothing has been loaded yet.
 * The keys written while reading and those made by makeId must keep the same form, or faces in the
 * file would count as missing.
 */
#include "data/Faces.h"

#include <map>
#include <memory>
#include <pugixml.hpp>
#include <stdexcept>
#include <utility>

#include "core/FileError.h"
#include "core/Num.h"
#include "core/XmlAccess.h"
#include "data/XmlSource.h"
#include "media/loc/Importer.h"

namespace data {

namespace {

// The whole state of the database. The loaded flag tells a table that was read but is empty from
// one never read, so a file without faces is not read again on each query.
struct FacesTable {
  bool loaded = false;
  // The file as its load named it, for errors.
  std::string fileName = Faces::kPath;
  std::map<std::string, face::Metadata> metadatas;
};

FacesTable& facesTable() {
  static FacesTable instance;
  return instance;
}

// Reads a parsed faces file into a new table.
FacesTable readDocument(const XmlSource& source) {
  // Filled apart from the live table: an exception below leaves that one untouched, because the
  // callers assign the result after this function returns.
  FacesTable next;
  next.loaded = true;
  next.fileName = source.fileName;
  try {
    for (const pugi::xml_node& sheet : XmlAccess::children(XmlAccess::root(*source.document), "sheet")) {
      const std::string sheetId = XmlAccess::att(sheet, "id");
      // Counts the cells of this sheet from 0 and goes into both the key and the error texts. The
      // lambdas below capture it by reference, so it must not advance until the face is finished.
      int32_t position = 0;
      for (const pugi::xml_node& element : XmlAccess::children(sheet, "face")) {
        // The missing attribute's error, with the face it is missing from.
        const auto required = [&](const char* name) {
          try {
            return XmlAccess::att(element, name);
          } catch (const XmlAccess::Error& e) {
            throw XmlAccess::Error(
                std::string(e.what()) + " (sheet " + sheetId + ", face " + Num::formatInt(position) + ")",
                e.offset());
          }
        };
        // A whole number within what the game makes of it, else the
        // value as written and what it may be.
        const auto whole = [&](const char* name, int32_t low, int32_t high, const char* unit) {
          // Going through required means a missing attribute is reported with its sheet and face
          // before a number is parsed.
          const std::string text = required(name);
          const int32_t value = Num::parseInt(text);
          if (value < low || value > high) {
            throw XmlAccess::Error("face " + std::string(name) + " \"" + text + "\" is not " + unit +
                                       " from " + Num::formatInt(low) + " to " + Num::formatInt(high) +
                                       " (sheet " + sheetId + ", face " + Num::formatInt(position) + ")",
                                   element.offset_debug());
          }
          return value;
        };
        face::Metadata meta;
        meta.age = whole("age", 0, Faces::kMaxAge, "an age in years");
        meta.bmi = whole("bmi", 0, Faces::kMaxBmi, "a body-mass index");
        meta.hairHeightInPixels =
            whole("hairheight", -face::Spec::kSizeInSheetY, face::Spec::kSizeInSheetY, "a number of pixels");
        // The words are searched as plain substrings, so separators and order do not matter:
        // "eyes, head" sets two flags and leaves the mouth's false. Without the attribute all
        // three stay false.
        const std::string confusing = XmlAccess::optAtt(element, "canbeconfusing").value_or("");
        meta.canBeConfusingHead = confusing.find("head") != std::string::npos;
        meta.canBeConfusingEyes = confusing.find("eyes") != std::string::npos;
        meta.canBeConfusingNoseMouth = confusing.find("mouth") != std::string::npos;
        for (const char* key : {"head", "shoulders", "mouth", "eyes"}) {
          if (const auto yes = XmlAccess::optAtt(element, key)) meta.decorationYes[key] = *yes;
        }
        for (const char* key : {"head", "shoulders", "mouth", "eyes"}) {
          if (const auto no = XmlAccess::optAtt(element, (std::string("n") + key).c_str()))
            meta.decorationNo[key] = *no;
        }
        // The key looks like "M3:1". A later sheet with the same id overwrites the earlier entries
        // at the same positions.
        next.metadatas[sheetId + ":" + Num::formatInt(position)] = std::move(meta);
        ++position;
      }
    }
  } catch (const XmlAccess::Error& e) {
    throw source.error(e);
  }
  return next;
}

}  // namespace

void Faces::load() {
  XmlSource source;
  source.fileName = loc::Importer::describePath(kPath);
  source.document = loc::Importer::getXml(kPath, &Faces::load);
  // The text again, for the lines of errors.
  source.text = loc::Importer::getText(kPath);
  facesTable() = readDocument(source);
}

// The table counts as loaded afterwards, so queries answer from this text and do not open kPath
// until load or reset is called.
void Faces::loadText(const std::string& text, const std::string& fileName) {
  XmlSource source;
  source.fileName = fileName;
  source.text = text;
  source.document = std::make_shared<pugi::xml_document>();
  const pugi::xml_parse_result parsed = source.document->load_buffer(text.data(), text.size());
  if (!parsed) throw fileError(fileName, XmlAccess::parseError(text, parsed));
  facesTable() = readDocument(source);
}

void Faces::loadIfNeeded() {
  if (!facesTable().loaded) load();
}

std::string Faces::makeId(bool male, int32_t faceIndex) {
  return face::Spec::getSheetId(male, faceIndex) + ":" +
         Num::formatInt(faceIndex % face::Spec::kNumFacesPerSheet);
}

// The pointer leads into the live table and dangles once a load or reset replaces it, so it should
// be used at once and not kept.
const face::Metadata* Faces::find(const std::string& faceId) {
  loadIfNeeded();
  const auto found = facesTable().metadatas.find(faceId);
  return found == facesTable().metadatas.end() ? nullptr : &found->second;
}

face::Metadata Faces::getMetadata(const face::Spec& spec) {
  // The references stay valid across the four lookups: the first find may load the table, the
  // later ones see it loaded and leave it alone.
  const auto part = [&spec](int32_t faceIndex) -> const face::Metadata& {
    const std::string id = makeId(spec.male, faceIndex);
    const face::Metadata* meta = find(id);
    if (meta == nullptr) throw std::runtime_error(facesTable().fileName + ": Face not found: " + id);
    return *meta;
  };
  const face::Metadata& mS = part(spec.shoulders);
  const face::Metadata& mH = part(spec.head);
  const face::Metadata& mE = part(spec.eyes);
  const face::Metadata& mN = part(spec.noseMouth);

  face::Metadata out;
  // The weights add up to 1, so the age stays within the range of its parts: head 40, eyes 30 and
  // nose-mouth 50 give 12 + 15 + 10 = 37.
  out.age = (0.3 * mH.age + 0.5 * mE.age) + 0.2 * mN.age;
  // Shoulders 20 and head 27 give 4 + 21.6 = 25.6, cut to 25.
  out.bmi = Num::truncToInt(0.2 * mS.bmi + 0.8 * mH.bmi);
  out.hairHeightInPixels = mH.hairHeightInPixels;
  out.canBeConfusingHead = mH.canBeConfusingHead;
  out.canBeConfusingEyes = mE.canBeConfusingEyes;
  out.canBeConfusingNoseMouth = mN.canBeConfusingNoseMouth;
  copyDecoration(mS.decorationYes, out.decorationYes, "shoulders");
  copyDecoration(mH.decorationYes, out.decorationYes, "head");
  copyDecoration(mE.decorationYes, out.decorationYes, "eyes");
  copyDecoration(mN.decorationYes, out.decorationYes, "mouth");
  copyDecoration(mS.decorationNo, out.decorationNo, "shoulders");
  copyDecoration(mH.decorationNo, out.decorationNo, "head");
  copyDecoration(mE.decorationNo, out.decorationNo, "eyes");
  copyDecoration(mN.decorationNo, out.decorationNo, "mouth");
  return out;
}

void Faces::copyDecoration(const face::Metadata::Decorations& from, face::Metadata::Decorations& to,
                           const std::string& key) {
  // A missing key adds nothing to the target, so a part without a description differs from one
  // described by an empty text.
  const auto found = from.find(key);
  if (found != from.end()) to[key] = found->second;
}

// A fresh table has loaded false, which makes the next query read the file, and its file name is
// kPath again.
void Faces::reset() { facesTable() = FacesTable(); }

// The first find may load the file, and a load that fails throws from here instead of giving a
// list. With 20 faces a sex, the indexes run from cell 0 of sheet 0 to cell 3 of sheet 4.
std::vector<std::string> Faces::getMissingFaces() {
  std::vector<std::string> out;
  for (const bool male : {true, false}) {
    const int32_t count = male ? face::Spec::kPieceMaxMale : face::Spec::kPieceMaxFemale;
    for (int32_t index = 0; index < count; ++index) {
      const std::string id = makeId(male, index);
      if (find(id) != nullptr) continue;
      out.push_back(loc::Importer::describePath(kPath) + ": Face not found: " + id +
                    " (the game deals every face of " + makeId(male, 0) + " to " + makeId(male, count - 1) +
                    ")");
    }
  }
  return out;
}

}  // namespace data
