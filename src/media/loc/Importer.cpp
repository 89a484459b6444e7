#include "media/loc/Importer.h"

#include <pugixml.hpp>
#include <set>
#include <stdexcept>
#include <utility>

#include "core/FileError.h"
#include "core/Num.h"
#include "core/StringUtil.h"
#include "core/Trace.h"
#include "core/XmlAccess.h"
#include "kit/BitmapData.h"
#include "kit/Digest.h"
#include "kit/Files.h"
#include "kit/System.h"
#include "kit/Zip.h"
#include "media/Art.h"
#include "media/Lang.h"
#include "media/PxBitmapFont.h"
#include "media/loc/Extractors.h"

namespace loc {

namespace {

// Everything one language pack brings; a load builds a new one aside and
// swaps it in only when it is complete.
struct Pack {
  Importer::Files files;
  Importer::Strings strings;
  std::optional<std::string> code;
  int32_t version = 0;
  // The pack file, for messages; empty for the built-in English.
  std::string source;
  // Pictures of the pack that would not decode: the game's own stand in
  // for them (each was told once).
  std::set<std::string, std::less<>> unreadable;
  // What the pack's reading found to tell the player, once it is in use.
  std::vector<std::string> notices;
};

struct ImporterState {
  Pack pack;
  std::vector<ReloadFunc> loadFuncs;
  std::function<std::string()> systemLanguage;
  // Handed down by start-up; empty before.
  std::string locDir;
};

ImporterState& importerState() {
  static ImporterState s;
  return s;
}

// Counts every change of the pack in use, across resets too, so that a
// number once handed out never stands for another pack.
uint64_t& packChanges() {
  static uint64_t changes = 0;
  return changes;
}

// A pack file listed in the loc folder: its code and its real name.
struct PackFile {
  std::string code;
  std::string fileName;
};

bool endsWithZip(const std::string& name) {
  return name.size() > 4 &&
         StringUtil::toLowerAscii(std::string_view(name).substr(name.size() - 4)) == ".zip";
}

// The pack files in listing order; a later file of the same code replaces
// an earlier one. Only names ending in ".zip" (any case) count, so that
// "de.zip.old" is no language; the code is the name without that ending.
std::vector<PackFile> listPacks() {
  std::vector<PackFile> packs;
  std::vector<kit::Files::Entry> entries;
  try {
    entries = kit::Files::list(Importer::getLocDir());
  } catch (const std::exception&) {
    return packs;
  }
  for (const kit::Files::Entry& entry : entries) {
    if (entry.isFolder || !endsWithZip(entry.name)) continue;
    PackFile pack{entry.name.substr(0, entry.name.size() - 4), entry.name};
    bool replaced = false;
    for (PackFile& known : packs) {
      if (known.code == pack.code) {
        known = pack;
        replaced = true;
      }
    }
    if (!replaced) packs.push_back(std::move(pack));
  }
  return packs;
}

// The listed pack of a code: the exact code first, else the first whose
// code differs only in letter case.
const PackFile* findPack(const std::vector<PackFile>& packs, const std::string& code) {
  for (const PackFile& pack : packs)
    if (pack.code == code) return &pack;
  const std::string lower = StringUtil::toLowerAscii(code);
  for (const PackFile& pack : packs)
    if (StringUtil::toLowerAscii(pack.code) == lower) return &pack;
  return nullptr;
}

// "data/x", "/data/x" and "./data/x" are all "assets/data/x".
std::string toAssetPath(std::string_view name) {
  if (name.starts_with("/")) name.remove_prefix(1);
  if (name.starts_with("./")) name.remove_prefix(2);
  return "assets/" + std::string(name);
}

std::string bytesToText(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

bool packHasFonts(const Pack& pack) {
  for (const auto& [path, bytes] : pack.files)
    if (path.ends_with(".fnt")) return true;
  return false;
}

std::string pictureNotice(const std::string& error) {
  return "Language pack: " + error + "; the game's own picture is shown instead";
}

Pack readPack(std::span<const uint8_t> bytes, const std::string& path, const std::string& code) {
  Pack pack;
  pack.code = code;
  pack.source = path;
  for (kit::ZipEntry& entry : kit::Zip::read(bytes, path)) {
    if (entry.compressed)
      throw std::runtime_error("This language pack has compressed entries, which are not supported.");
    if (entry.name.ends_with("/")) continue;  // a folder
    pack.files[toAssetPath(entry.name)] = std::move(entry.data);
  }
  // A picture whose header or chunks are not sound (a cut or emptied file,
  // another kind of file under a picture's name) is told now and left out,
  // so that the game's own picture is shown: only its first bytes are
  // read. Damage inside a picture's data shows when it is decoded
  // (Importer::getBitmapData).
  for (auto it = pack.files.begin(); it != pack.files.end();) {
    if (!Art::isByteItem(it->first) || !it->first.ends_with(".png")) {
      ++it;
      continue;
    }
    try {
      (void)kit::BitmapData::pngSize(it->second, it->first + " in " + path);
      ++it;
    } catch (const std::exception& e) {
      pack.notices.push_back(pictureNotice(e.what()));
      it = pack.files.erase(it);
    }
  }
  const auto csv = pack.files.find(Importer::kLocCsvPath);
  if (csv == pack.files.end()) throw std::runtime_error("Loc.csv not found.");
  const auto version = pack.files.find(Importer::kLocVersionPath);
  if (version == pack.files.end()) throw std::runtime_error("Unknown language pack version.");
  pack.version = Num::parseInt(bytesToText(version->second));

  const std::string where = path + ": data/Loc.csv";
  std::optional<CsvTable> table;
  try {
    table.emplace(bytesToText(csv->second));
  } catch (const std::exception& e) {
    throw std::runtime_error(where + ": " + e.what());
  }
  for (size_t i = 0; i < table->rows.size(); ++i) {
    const std::vector<std::string>& row = table->rows[i];
    if (row.empty()) continue;  // a blank line
    // Row numbers as a spreadsheet shows them: the header is row 1.
    if (row.size() < 2)
      throw std::runtime_error(where + ": row " + std::to_string(i + 2) + " (" + row[0] +
                               ") has no English text");
    // An empty last cell is dropped by the reader: two cells are an empty
    // translation.
    const std::string translation = row.size() > 2 ? Lang::cleanHtml(row[2]) : std::string();
    pack.strings[row[0]][Importer::makeEnKey(row[1])] = translation;
  }
  pack.files.erase(csv);
  return pack;
}

// The extractors' entry callback of every reader below.
void localizeEntry(const std::string& context, const std::shared_ptr<Entry>& entry) {
  Importer::localize(context, *entry);
}

}  // namespace

size_t Importer::checkPack(std::span<const uint8_t> bytes, const std::string& source) {
  const Pack pack = readPack(bytes, source, "");
  size_t count = 0;
  for (const auto& [context, translations] : pack.strings) count += translations.size();
  return count;
}

void Importer::init() {
  ImporterState& s = importerState();
  s.pack = Pack();
  ++packChanges();
  s.loadFuncs.clear();
  Art::setLanguagePackHook([](const std::string& name) { return Importer::getBitmapData(name); },
                           [](const std::string& name) -> std::optional<kit::PictureSize> {
                             return Importer::getPictureSize(name);
                           });
}

Importer::LanguageCodes Importer::getLanguageCodes() {
  LanguageCodes codes{{"en", LanguagePackSource::BUILTIN}};
  for (const PackFile& pack : listPacks()) codes[pack.code] = LanguagePackSource::USERADDED;
  return codes;
}

std::string Importer::getDefaultLanguageCode() {
  const ImporterState& s = importerState();
  const std::string system =
      StringUtil::toLowerAscii(s.systemLanguage ? s.systemLanguage() : kit::System::getLanguage());
  for (const auto& [code, source] : getLanguageCodes()) {
    if (StringUtil::toLowerAscii(code.substr(0, 2)) == system) return code;
  }
  return "en";
}

std::string Importer::getNextLanguageCode(const std::string& code, int32_t step) {
  std::vector<std::string> codes;
  for (const auto& [known, source] : getLanguageCodes()) codes.push_back(known);
  const int64_t count = static_cast<int64_t>(codes.size());
  int64_t position = -1;
  for (int64_t i = 0; i < count && position < 0; ++i)
    if (codes[static_cast<size_t>(i)] == code) position = i;
  if (position < 0) {
    const std::string lower = StringUtil::toLowerAscii(code);
    for (int64_t i = 0; i < count && position < 0; ++i)
      if (StringUtil::toLowerAscii(codes[static_cast<size_t>(i)]) == lower) position = i;
  }
  // The remainder is taken so that it is never negative, whatever the step.
  const int64_t next = ((position + step) % count + count) % count;
  return codes[static_cast<size_t>(next)];
}

void Importer::load(const std::string& code) {
  ImporterState& s = importerState();
  const bool hadFonts = hasFontFiles();
  Pack next;
  try {
    const std::vector<PackFile> packs = listPacks();
    const PackFile* pack = findPack(packs, code);
    if (pack != nullptr) {
      const std::string path = getLocDir() + pack->fileName;
      next = readPack(kit::Files::readBytes(path), path, pack->code);
    } else if (StringUtil::toLowerAscii(code) == "en") {
      // English is built in: without a pack file it needs no translation.
      next.code = "en";
    } else {
      throw std::runtime_error("Pack not found");
    }
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("Load failed: ") + e.what());
  }

  Pack previous = std::move(s.pack);
  const std::vector<std::string> notices = std::move(next.notices);
  s.pack = std::move(next);
  ++packChanges();
  const bool hasFonts = hasFontFiles();
  // Fonts are read again from the new files.
  if (hadFonts || hasFonts) pxBitmapFont::PxBitmapFont::clearStore();
  try {
    runReloads();
  } catch (const std::exception& e) {
    // Some tables may already be in the new language: put the previous pack
    // back and read everything again from it.
    std::string message = std::string("Load failed: ") + e.what();
    s.pack = std::move(previous);
    ++packChanges();
    if (hadFonts || hasFonts) pxBitmapFont::PxBitmapFont::clearStore();
    try {
      runReloads();
    } catch (const std::exception& again) {
      message += std::string(" (reading the previous language again failed too: ") + again.what() + ")";
    }
    throw std::runtime_error(message);
  }
  for (const std::string& notice : notices) Trace::userError(notice);
}

uint64_t Importer::get_packNumber() { return packChanges(); }

std::string Importer::getText(const std::string& path, const ReloadFunc& reload) {
  registerReload(reload);
  const Files& files = importerState().pack.files;
  const auto found = files.find(path);
  if (found != files.end()) return bytesToText(found->second);
  return Art::getText(path);
}

std::unique_ptr<pugi::xml_document> Importer::getXml(const std::string& path, const ReloadFunc& reload) {
  const std::string text = getText(path, reload);
  auto doc = std::make_unique<pugi::xml_document>();
  const pugi::xml_parse_result parsed = doc->load_buffer(text.data(), text.size());
  if (!parsed) throw fileError(describePath(path), XmlAccess::parseError(text, parsed));
  const EntryFunc func = localizeEntry;
  for (const XmlExtractor& extractor : Extractors::get_xml())
    if (extractor.filename == path) extractor.run(*doc, func);
  return doc;
}

TabParser Importer::getTabParser(const std::string& path, const ReloadFunc& reload) {
  TabParser parser(getText(path, reload));
  const EntryFunc func = localizeEntry;
  for (const TabExtractor& extractor : Extractors::get_tab())
    if (extractor.filename == path) extractor.run(parser.root, func);
  return parser;
}

CsvTable Importer::getCsvTable(const std::string& path, const ReloadFunc& reload) {
  CsvTable table(getText(path, reload));
  const EntryFunc func = localizeEntry;
  for (const CsvExtractor& extractor : Extractors::get_csv())
    if (extractor.filename == path) extractor.run(table, func);
  return table;
}

namespace {

// The pack's picture of that path, unless the pack has none or it was found
// damaged.
const std::vector<uint8_t>* packPicture(const std::string& path) {
  const Pack& pack = importerState().pack;
  const auto found = pack.files.find(path);
  if (found == pack.files.end() || pack.unreadable.count(path) != 0) return nullptr;
  return &found->second;
}

// A picture of the pack that would not decode: the game's own stands in
// for it from now on, told once, when the game has its own (false: it has
// none, and the error stands).
bool standInFor(const std::string& path, const std::exception& error) {
  if (!Art::has(path)) return false;
  importerState().pack.unreadable.insert(path);
  Trace::userError(pictureNotice(error.what()));
  return true;
}

}  // namespace

std::shared_ptr<kit::BitmapData> Importer::getBitmapData(const std::string& path) {
  if (const std::vector<uint8_t>* bytes = packPicture(path)) {
    try {
      return kit::BitmapData::fromBytes(*bytes, describePath(path));
    } catch (const std::runtime_error& e) {
      if (!standInFor(path, e)) throw;
    }
  }
  return Art::getBitmapData(path, false);
}

kit::PictureSize Importer::getPictureSize(const std::string& path) {
  // Every picture the pack holds passed this very check when the pack was
  // read (readPack left out those that did not).
  if (const std::vector<uint8_t>* bytes = packPicture(path))
    return kit::BitmapData::pngSize(*bytes, describePath(path));
  return Art::getPictureSize(path, false);
}

void Importer::localize(const std::string& context, Entry& entry) {
  const std::string text = entry.get_text();
  if (text.empty()) return;
  const Strings& strings = importerState().pack.strings;
  const auto byContext = strings.find(context);
  if (byContext == strings.end()) return;
  const auto found = byContext->second.find(makeEnKey(text));
  if (found != byContext->second.end()) entry.set_text(found->second);
}

std::string Importer::localizeFromAnyContext(const std::string& text) {
  const int32_t key = makeEnKey(text);
  for (const auto& [context, translations] : importerState().pack.strings) {
    const auto found = translations.find(key);
    if (found != translations.end()) return found->second;
  }
  return text;
}

// The same as removing every match of (?:\\n)|(?:<[^>]*>)|(?:&[^;]*;) and
// then every character outside [A-Za-z0-9@], without a pattern engine:
// the three alternatives begin with different characters, and a "<" or "&"
// without its closing ">" or ";" matches nothing and is dropped with the
// other punctuation.
int32_t Importer::makeEnKey(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      i += 2;
      continue;
    }
    if (c == '<' || c == '&') {
      const size_t close = text.find(c == '<' ? '>' : ';', i + 1);
      if (close != std::string_view::npos) {
        i = close + 1;
        continue;
      }
    }
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '@') kept += c;
    ++i;
  }
  if (kept.empty()) return 0;
  return static_cast<int32_t>(kit::Digest::crc32(std::string_view(kept)));
}

bool Importer::hasFontFiles() { return packHasFonts(importerState().pack); }

bool Importer::hasFile(std::string_view path) { return importerState().pack.files.count(path) != 0; }

std::string Importer::describePath(const std::string& path) {
  const Pack& pack = importerState().pack;
  if (pack.files.count(path) != 0) return path + " in " + pack.source;
  return path;
}

const std::optional<std::string>& Importer::get_curLanguageCode() { return importerState().pack.code; }

int32_t Importer::get_curLocVersion() { return importerState().pack.version; }

const Importer::Files& Importer::get_files() { return importerState().pack.files; }

const Importer::Strings& Importer::get_strings() { return importerState().pack.strings; }

size_t Importer::countLoadFuncs() { return importerState().loadFuncs.size(); }

const std::string& Importer::getLocDir() { return importerState().locDir; }

void Importer::setLocDir(const std::string& folder) { importerState().locDir = folder; }

void Importer::setSystemLanguageSource(std::function<std::string()> source) {
  importerState().systemLanguage = std::move(source);
}

void Importer::reset() {
  importerState() = ImporterState();
  ++packChanges();
}

void Importer::addReloadFunc(const ReloadFunc& reload) { registerReload(reload); }

void Importer::registerReload(const ReloadFunc& reload) {
  if (reload.empty()) return;
  ImporterState& s = importerState();
  for (const ReloadFunc& known : s.loadFuncs)
    if (known.sameAs(reload)) return;
  s.loadFuncs.push_back(reload);
}

void Importer::runReloads() {
  // Functions registered while this runs are called too, at the end.
  for (size_t i = 0; i < importerState().loadFuncs.size(); ++i) {
    const ReloadFunc reload = importerState().loadFuncs[i];
    reload();
  }
}

}  // namespace loc
