#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/CsvTable.h"
#include "core/TabParser.h"
#include "kit/PictureSize.h"
#include "media/loc/Entry.h"
#include "media/loc/LanguagePackSource.h"
#include "media/loc/ReloadFunc.h"

namespace kit {
class BitmapData;
}
namespace pugi {
class xml_document;
}

namespace loc {

// The one path through which the game reads its data texts, and where a
// language pack comes in. A static database.
//
// A language pack is a zip archive of stored (uncompressed) entries named
// <code>.zip in the loc folder beside the program (getLocDir). Its entry
// names are relative to the assets folder ("data/Loc.csv" is the asset path
// "assets/data/Loc.csv"). It must hold "data/Loc.csv" (rows of context,
// English text, translation, below a header row) and "data/LocVersion.txt"
// (a version number); any other entry replaces the asset of the same path
// wherever it is read through here or as a picture.
//
// Data readers read their files with getText, getXml, getTabParser or
// getCsvTable, passing their reload function: the parsed structure comes
// back with the pack's translations already written into it, and the
// reload function runs again after every change of language.
class Importer {
 public:
  using LanguageCodes = std::map<std::string, LanguagePackSource>;
  using Files = std::map<std::string, std::vector<uint8_t>, std::less<>>;
  // Context -> key of the English text -> translation.
  using Strings = std::map<std::string, std::unordered_map<int32_t, std::string>, std::less<>>;

  static constexpr const char* kLocCsvPath = "assets/data/Loc.csv";
  static constexpr const char* kLocVersionPath = "assets/data/LocVersion.txt";

  // Empties the pack state and the reload functions and makes the asset
  // pack's pictures consult the language pack first.
  static void init();

  // "en" as built in, plus one code per "<code>.zip" file in the loc folder
  // (the ".zip" in any letter case), as added by the user. A folder that
  // cannot be listed gives "en" alone.
  static LanguageCodes getLanguageCodes();
  // The first code whose first two letters are the system language's (both
  // lower-cased), else "en".
  static std::string getDefaultLanguageCode();
  // The code `step` places after `code` in the codes' order, wrapping round;
  // an unknown code counts as standing just before the first.
  static std::string getNextLanguageCode(const std::string& code, int32_t step = 1);

  // Switches to the language: reads its pack, then runs every reload
  // function. The code is matched against the listed pack names, exactly
  // first and then ignoring letter case, and the listed file is opened, so
  // no code can lead outside the loc folder. Errors come as "Load failed: "
  // + the cause ("Pack not found", "This language pack has compressed
  // entries, which are not supported.", "Loc.csv not found.", "Unknown
  // language pack version.", a file, zip or CSV error naming the file, or
  // a reload function's error); after a failure the previous language is
  // fully in place. "en" without an "en.zip" loads the built-in English.
  static void load(const std::string& code);

  // Reads a pack's bytes as load would, without loading it: throws the
  // cause that load would report (without "Load failed: "); gives the
  // number of translations. `source` names the pack in errors.
  static size_t checkPack(std::span<const uint8_t> bytes, const std::string& source);

  // The pack's file of that path, else the asset pack's text ("Art item not
  // found: " + path when neither has it). Registers the reload function.
  static std::string getText(const std::string& path, const ReloadFunc& reload = {});
  // getText parsed as XML, translated by the path's XML extractors. Text
  // that is not well-formed XML throws an error naming the file.
  static std::unique_ptr<pugi::xml_document> getXml(const std::string& path, const ReloadFunc& reload = {});
  // getText read as a tab-indented tree, translated by the path's
  // extractors (the parser's errors pass unchanged).
  static TabParser getTabParser(const std::string& path, const ReloadFunc& reload = {});
  // getText read as a CSV table, translated by the path's extractors.
  static CsvTable getCsvTable(const std::string& path, const ReloadFunc& reload = {});
  // A new bitmap of the pack's picture of that path, else the asset pack's.
  // A pack's picture that does not decode is told once on standard output
  // ("Language pack: Cannot decode PNG image <path> in <pack>: <why>; the
  // game's own picture is shown instead") and the asset pack's stands in
  // for it from then on; without one of the game's own, the decoder's
  // error is thrown. (Pictures whose header or chunks are not sound are
  // told and left out when the pack loads, which reads only those.)
  static std::shared_ptr<kit::BitmapData> getBitmapData(const std::string& path);
  // The size of the picture getBitmapData gives, read from the file's
  // header (Art::getPictureSize).
  static kit::PictureSize getPictureSize(const std::string& path);

  // The extractors' entry callback: writes the translation of the entry's
  // text in that context, when the pack has one.
  static void localize(const std::string& context, Entry& entry);
  // The translation of a text from whichever context has its key; the text
  // itself when none has.
  static std::string localizeFromAnyContext(const std::string& text);
  // The key of an English text: the CRC-32 of its ASCII letters, digits and
  // "@" after "\n" escapes, tags and entities are removed.
  static int32_t makeEnKey(std::string_view text);
  // Whether the loaded pack brings fonts (".fnt" files).
  static bool hasFontFiles();
  // Whether the loaded pack has its own file of that asset path.
  static bool hasFile(std::string_view path);
  // The path, with the pack file it comes from when the pack has it, for
  // error messages.
  static std::string describePath(const std::string& path);

  // The code of the loaded language (the listed spelling); none before the
  // first load.
  static const std::optional<std::string>& get_curLanguageCode();
  static int32_t get_curLocVersion();
  // A number that changes whenever another pack comes in use (every load,
  // of the same code too, and the return to the previous pack after a
  // failed one): what is kept from the pack's files is kept with it.
  static uint64_t get_packNumber();
  static const Files& get_files();
  static const Strings& get_strings();
  static size_t countLoadFuncs();
  // Registers a function to run after every change of language, after the
  // reload functions registered before it (a check of what the readers
  // read); each function at most once. An error it throws fails the load
  // as a reader's would.
  static void addReloadFunc(const ReloadFunc& reload);

  // The folder of the language packs, ending with a separator: handed down
  // by start-up (Boot), empty before.
  static const std::string& getLocDir();
  static void setLocDir(const std::string& folder);
  // Where the system language comes from (kit::System::getLanguage unless
  // replaced); an empty function restores it.
  static void setSystemLanguageSource(std::function<std::string()> source);

  // Back to the state before init, reload functions and settings included
  // (for tests).
  static void reset();

 private:
  static void registerReload(const ReloadFunc& reload);
  static void runReloads();
};

}  // namespace loc
