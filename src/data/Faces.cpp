#include "data/Faces.h"

#include <map>
#include <memory>
#include <pugixml.hpp>
#include <stdexcept>
#include <utility>

#include "core/Num.h"
#include "media/loc/Importer.h"

namespace data {

namespace {

struct Table {
  bool loaded = false;
  std::map<std::string, face::Metadata> metadatas;
};

Table& table() {
  static Table instance;
  return instance;
}

// The line of a byte offset of the text, counted from 1.
int32_t lineOf(const std::string& text, ptrdiff_t offset) {
  int32_t line = 1;
  for (ptrdiff_t i = 0; i < offset && i < static_cast<ptrdiff_t>(text.size()); ++i) {
    if (text[static_cast<size_t>(i)] == '\n') ++line;
  }
  return line;
}

// Reads the document, which was parsed from `text`, into a new table.
Table readDocument(const pugi::xml_document& doc, const std::string& text, const std::string& fileName) {
  const auto fail = [&](const pugi::xml_node& node, const std::string& message) {
    return std::runtime_error(fileName + " line " + std::to_string(lineOf(text, node.offset_debug())) + ": " +
                              message);
  };
  const auto required = [&](const pugi::xml_node& node, const char* name, const std::string& where) {
    const pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) throw fail(node, std::string(node.name()) + " is missing attribute " + name + where);
    return std::string(attribute.value());
  };

  Table next;
  next.loaded = true;
  for (const pugi::xml_node& sheet : doc.document_element().children("sheet")) {
    const std::string sheetId = required(sheet, "id", "");
    int32_t position = 0;
    for (const pugi::xml_node& element : sheet.children("face")) {
      const std::string where = " (sheet " + sheetId + ", face " + Num::formatInt(position) + ")";
      face::Metadata meta;
      meta.age = Num::parseInt(required(element, "age", where));
      meta.bmi = Num::parseInt(required(element, "bmi", where));
      meta.hairHeightInPixels = Num::parseInt(required(element, "hairheight", where));
      const std::string confusing = element.attribute("canbeconfusing").value();
      meta.canBeConfusingHead = confusing.find("head") != std::string::npos;
      meta.canBeConfusingEyes = confusing.find("eyes") != std::string::npos;
      meta.canBeConfusingNoseMouth = confusing.find("mouth") != std::string::npos;
      for (const char* key : {"head", "shoulders", "mouth", "eyes"}) {
        if (const pugi::xml_attribute yes = element.attribute(key)) meta.decorationYes[key] = yes.value();
      }
      for (const char* key : {"head", "shoulders", "mouth", "eyes"}) {
        if (const pugi::xml_attribute no = element.attribute((std::string("n") + key).c_str()))
          meta.decorationNo[key] = no.value();
      }
      next.metadatas[sheetId + ":" + Num::formatInt(position)] = std::move(meta);
      ++position;
    }
  }
  return next;
}

}  // namespace

void Faces::load() {
  // The text again beside the translated document, for the line numbers
  // of errors.
  const std::string text = loc::Importer::getText(kPath, &Faces::load);
  const std::unique_ptr<pugi::xml_document> doc = loc::Importer::getXml(kPath, &Faces::load);
  table() = readDocument(*doc, text, loc::Importer::describePath(kPath));
}

void Faces::loadText(const std::string& text, const std::string& fileName) {
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
  if (!parsed) {
    throw std::runtime_error(fileName + " line " + std::to_string(lineOf(text, parsed.offset)) +
                             ": not well-formed XML (" + parsed.description() + ")");
  }
  table() = readDocument(doc, text, fileName);
}

void Faces::loadIfNeeded() {
  if (!table().loaded) load();
}

std::string Faces::makeId(bool male, int32_t faceIndex) {
  return face::Spec::getSheetId(male, faceIndex) + ":" +
         Num::formatInt(faceIndex % face::Spec::kNumFacesPerSheet);
}

const face::Metadata* Faces::find(const std::string& faceId) {
  loadIfNeeded();
  const auto found = table().metadatas.find(faceId);
  return found == table().metadatas.end() ? nullptr : &found->second;
}

face::Metadata Faces::getMetadata(const face::Spec& spec) {
  const auto part = [&spec](int32_t faceIndex) -> const face::Metadata& {
    const std::string id = makeId(spec.male, faceIndex);
    const face::Metadata* meta = find(id);
    if (meta == nullptr) throw std::runtime_error("Face not found: " + id);
    return *meta;
  };
  const face::Metadata& mS = part(spec.shoulders);
  const face::Metadata& mH = part(spec.head);
  const face::Metadata& mE = part(spec.eyes);
  const face::Metadata& mN = part(spec.noseMouth);

  face::Metadata out;
  out.age = (0.3 * mH.age + 0.5 * mE.age) + 0.2 * mN.age;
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
  const auto found = from.find(key);
  if (found != from.end()) to[key] = found->second;
}

void Faces::reset() { table() = Table(); }

}  // namespace data
