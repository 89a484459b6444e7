/*
 * Switches languages through the Importer and checks that texts, data files, pictures and fonts
 * follow. The fixture loads a small English asset pack into Art and writes language packs as zip
 * files into a temporary loc folder. The reader functions hand themselves over as reload functions
 * when they first read a file, so a test must call them before Importer::load can run them again.
 * They leave what they read in the global seen, which the expect helpers compare with the English
 * or German result. The last tests check makeEnKey alone and need no pack.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <pugixml.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/HandlerKey.h"
#include "core/Regex.h"
#include "kit/BitmapData.h"
#include "kit/Files.h"
#include "media/Art.h"
#include "media/Lang.h"
#include "media/LocTestPacks.h"
#include "media/PxBitmapFont.h"
#include "media/loc/Importer.h"
#include "support/Bytes.h"
#include "support/ErrorOf.h"
#include "support/TempFolder.h"

using loc::Importer;
using loctest::Entries;

namespace {

// Colours are ARGB with full alpha. Red marks the game's own picture and blue a pack's, so a
// single pixel tells which one was used.
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;

// The German pack leaves out only_en, so that id shows the English text staying in place under
// another language.
const char* const kEnglishText = R"(<texts>
  <item id="hello"><t>Hello</t></item>
  <item id="only_en"><t>Only English</t></item>
  <item id="count"><t>$0 of $1</t></item>
</texts>)";

// Each value meets the German Loc.csv differently: the first matches despite its punctuation, the
// second has an empty translation, the third has a row only under another context, and the seal
// has no row.
const char* const kFacts = R"(<facts>
  <locs><loc val="Border, closed!"/><loc val="Blank me"/><loc val="Keep me"/></locs>
  <paper><fact val="Seal [x]"/></paper>
</facts>)";

// The tabs make the tree: guard is the first node under the root and the two indented lines are
// its children.
const char* const kSpeeches =
    "guard\n"
    "\t=stern Your documents\n"
    "\t$name\n";

// Column 1 is left empty because readDays asks for column 2 only. Its two rows answer to the
// contexts bulletin:2A and bulletin:2B in Loc.csv.
const char* const kDays =
    "ID,1,2\n"
    "BULLETIN0,,Cold day\n"
    "BULLETIN1,,Warm night\n";

// What the data readers below saw the last time they read their files.
struct Seen {
  // The loc values, each followed by a bar, then the paper fact without one. An empty translation
  // therefore shows as two bars in a row.
  std::string facts;
  std::string speech;
  std::string bulletin;
  // The counters rise on each call, whether made by a test or by a load, so tests can tell exactly
  // how often a reload ran.
  int32_t factsReads = 0;
  int32_t speechReads = 0;
  int32_t daysReads = 0;
};
// Global because the readers are plain functions with no object to write to. SetUp resets it, or
// counts would carry over between tests.
Seen seen;

// Passing its own address makes the first call register the function, and later loads call it
// again. The repeated registration on those calls adds nothing.
void readFacts() {
  ++seen.factsReads;
  const auto doc = Importer::getXml("assets/data/Facts.xml", &readFacts);
  // The loop below appends, so without this a second read would add the new language behind the
  // old one.
  seen.facts.clear();
  for (pugi::xml_node loc : doc->document_element().child("locs").children("loc"))
    seen.facts += std::string(loc.attribute("val").value()) + "|";
  seen.facts += doc->document_element().child("paper").child("fact").attribute("val").value();
}

void readSpeeches() {
  ++seen.speechReads;
  const TabParser parser = Importer::getTabParser("assets/data/Speeches.txt", &readSpeeches);
  seen.speech.clear();
  // nodes[0] is the guard node. The expected strings show that toString ends each line with a
  // newline.
  for (const auto& node : parser.root->nodes[0]->nodes) seen.speech += node->toString();
}

void readDays() {
  ++seen.daysReads;
  const CsvTable table = Importer::getCsvTable("assets/data/Days.csv", &readDays);
  // getCell takes the column first and then the row's ID.
  seen.bulletin = table.getCell("2", "BULLETIN0") + "/" + table.getCell("2", "BULLETIN1");
}

// A reader that refuses one language, to see a reload function fail.
std::string refusedLanguage;
// The text it reads is thrown away; the call is there to register the function. During a load it
// already sees the new language's code, which is how it can refuse that language.
void pickyReader() {
  Importer::getText("assets/data/Facts.xml", &pickyReader);
  if (Importer::get_curLanguageCode() == refusedLanguage)
    throw std::runtime_error("picky reader refuses " + refusedLanguage);
}

// The English column need not match the game's text exactly: "Border closed" finds "Border,
// closed!" and the doubled space in "Your  documents!" does no harm. The context must match, so
// the row under "other" leaves the facts alone. The doubled backslash puts a backslash and an n
// into the file, which the bulletin then shows as a line break.
const std::string kLocCsv =
    "context,english,translation\n"
    "facts,\"Border closed\",\"Grenze, geschlossen!\"\n"
    "facts,Blank me,\n"
    "speech:guard,Your  documents!,Ihre Dokumente\n"
    "bulletin:2A,Cold day,<i>Kalter</i> Tag\n"
    "bulletin:2B,Warm night,Warme\\nNacht\n"
    "other,Keep me,Wrong context\n";

class ImporterTest : public ::testing::Test {
 protected:
  // Puts the shared state back before each test, since seen, refusedLanguage, the Importer and Art
  // all outlive the fixture object. Tests that count reload functions rely on starting with none
  // registered.
  void SetUp() override {
    seen = Seen();
    refusedLanguage.clear();
    Importer::init();
    loc::Importer::setLocDir(folder.path() + "/loc/");
    kit::Files::makeFolders(folder.path() + "/loc");
    // Other.xml has the same content as Facts.xml, so a difference between the two after a load
    // can only come from the file's name.
    Art::loadBytes(Art::pack({{"assets/data/Text.xml", bytesOf(kEnglishText)},
                              {"assets/data/Facts.xml", bytesOf(kFacts)},
                              {"assets/data/Other.xml", bytesOf(kFacts)},
                              {"assets/data/Speeches.txt", bytesOf(kSpeeches)},
                              {"assets/data/Days.csv", bytesOf(kDays)},
                              {"assets/images/stamp.png", bytesOf(loctest::pngOf(kRed))}}),
                   "test Art.dat");
  }

  // Takes finished archive bytes, which lets a test alter a zip before it is written.
  void writePack(const std::string& fileName, const std::vector<uint8_t>& zip) {
    kit::Files::writeBytes(folder.path() + "/loc/" + fileName, zip);
  }
  void writePack(const std::string& fileName, const Entries& entries) {
    writePack(fileName, loctest::makeZip(entries));
  }

  // Entry names come in several spellings: plain, with a leading slash and with a leading "./".
  // The first three kinds of file are all found under "assets/" plus the bare name. The version
  // text "7 (spring)" must be read as 7.
  void writeGerman() {
    writePack("de.zip", Entries{{"data/Loc.csv", kLocCsv},
                                {"/data/LocVersion.txt", "7 (spring)\n"},
                                {"data/Text.xml", R"(<t><item id="hello"><t>Hallo</t></item></t>)"},
                                {"./images/stamp.png", loctest::pngOf(kBlue)},
                                {"assets/data/Facts.xml", "never asked for"}});
  }
  // Loc.csv holds its header row only, so this pack translates nothing and differs from the
  // built-in English just by having a version.
  void writeEnglish() {
    writePack("en.zip",
              Entries{{"data/Loc.csv", "context,english,translation\n"}, {"data/LocVersion.txt", "1"}});
  }

  // The first reading, which also registers the readers. A load before this call would have
  // nothing to run again, and seen would stay empty.
  static void readEverything() {
    Lang::load();
    readFacts();
    readSpeeches();
    readDays();
  }

  // With allowPack false the language pack is passed over and the asset pack's own picture is
  // returned.
  static uint32_t stampColor(bool allowPack = true) {
    return Art::getBitmapData("assets/images/stamp.png", allowPack)->getPixel32(0, 0);
  }

  // Also fits a pack that has neither texts, pictures nor rows, as such a pack leaves the game's
  // English showing.
  void expectEnglish() {
    EXPECT_EQ(Lang::text.get("hello"), "Hello");
    EXPECT_EQ(seen.facts, "Border, closed!|Blank me|Keep me|Seal [x]");
    EXPECT_EQ(seen.speech, "=stern Your documents\n$name\n");
    EXPECT_EQ(seen.bulletin, "Cold day/Warm night");
    EXPECT_EQ(stampColor(), kRed);
  }
  // Mixes translated and untranslated values on purpose, so it fails both when a translation is
  // missing and when one is applied where it should not be.
  void expectGerman() {
    EXPECT_EQ(Lang::text.get("hello"), "Hallo");
    EXPECT_EQ(Lang::text.get("only_en"), "Only English");
    // "Blank me" became an empty string, hence the two bars; an empty translation is used and does
    // not fall back to English. "Keep me" stays because its row has another context.
    EXPECT_EQ(seen.facts, "Grenze, geschlossen!||Keep me|Seal [x]");
    // The leading "=stern" is not part of the looked-up text and stays in front of the
    // translation.
    EXPECT_EQ(seen.speech, "=stern Ihre Dokumente\n$name\n");
    EXPECT_EQ(seen.bulletin, "<i>Kalter</i> Tag/Warme\nNacht");
    EXPECT_EQ(stampColor(), kBlue);
  }

  // gtest builds a new fixture object for each test, so each one starts with its own folder.
  TempFolder folder;
};

TEST_F(ImporterTest, LoadingALanguageTranslatesEverythingAndBackToEnglish) {
  writeGerman();
  writeEnglish();
  readEverything();
  expectEnglish();
  // Held across the switch to show that loading puts new Repl objects in place and does not change
  // the ones somebody still holds.
  const std::shared_ptr<const Repl> oldRepl = Lang::repl.resolve("hello");

  Importer::load("de");
  expectGerman();
  // One read from readEverything and one from the load: a load runs each reader exactly once.
  EXPECT_EQ(seen.factsReads, 2);
  EXPECT_EQ(seen.speechReads, 2);
  EXPECT_EQ(seen.daysReads, 2);
  EXPECT_EQ(Importer::get_curLanguageCode(), "de");
  EXPECT_EQ(Importer::get_curLocVersion(), 7);
  EXPECT_EQ(oldRepl->text, "Hello");
  // The picture of the asset pack itself is still there, and a file that
  // no extractor names is not translated.
  EXPECT_EQ(stampColor(false), kRed);
  const auto other = Importer::getXml("assets/data/Other.xml");
  EXPECT_STREQ(other->document_element().child("locs").child("loc").attribute("val").value(),
               "Border, closed!");
  // "assets/" names inside the pack get a second "assets/"; Loc.csv is gone.
  EXPECT_TRUE(Importer::hasFile("assets/assets/data/Facts.xml"));
  EXPECT_FALSE(Importer::hasFile(Importer::kLocCsvPath));
  // getText hands out the pack's file as it stands, not merged with the English one; the fallback
  // for only_en is made elsewhere.
  EXPECT_EQ(Importer::getText("assets/data/Text.xml"), R"(<t><item id="hello"><t>Hallo</t></item></t>)");
  // Looks past contexts, so the row under "other" is found here although the facts ignored it. A
  // text with no row comes back unchanged.
  EXPECT_EQ(Importer::localizeFromAnyContext("Keep me"), "Wrong context");
  EXPECT_EQ(Importer::localizeFromAnyContext("Unknown"), "Unknown");

  Importer::load("en");
  expectEnglish();
  EXPECT_EQ(Lang::text.get("only_en"), "Only English");
  // The version now comes from en.zip, not from the German pack loaded before it.
  EXPECT_EQ(Importer::get_curLocVersion(), 1);
  EXPECT_EQ(seen.factsReads, 3);
}

// Loading "en" works without an en.zip: it drops the German pack's files and leaves none in their
// place.
TEST_F(ImporterTest, EnglishWithoutItsPackIsTheBuiltInLanguage) {
  writeGerman();
  readEverything();
  Importer::load("de");
  expectGerman();
  Importer::load("en");
  expectEnglish();
  EXPECT_EQ(Importer::get_curLanguageCode(), "en");
  EXPECT_TRUE(Importer::get_files().empty());
}

// Each broken pack or bad code must throw its own message and leave German loaded, with the same
// version, reload functions and texts.
TEST_F(ImporterTest, AFailedLoadChangesNothing) {
  writeGerman();
  // The header names differ from those in kLocCsv and the pack still loads, so columns go by
  // position.
  const Entries good = {{"data/Loc.csv", "c,e,t\n"}, {"data/LocVersion.txt", "2"}};
  // Only Text.xml is marked as compressed; the two files a pack needs stay stored. One such entry
  // is enough to refuse the whole pack.
  writePack("zipped.zip", loctest::markCompressed(loctest::makeZip({{"data/Loc.csv", "c,e,t\n"},
                                                                    {"data/LocVersion.txt", "2"},
                                                                    {"data/Text.xml", "<t/>"}}),
                                                  "data/Text.xml"));
  writePack("noversion.zip", Entries{{"data/Loc.csv", kLocCsv}});
  writePack("nocsv.zip", Entries{{"data/LocVersion.txt", "2"}});
  writePack("badcsv.zip", Entries{{"data/Loc.csv", "c,e,t\nfacts,\"open"}, {"data/LocVersion.txt", "2"}});
  // Rows count from 1 with the header and blank lines included: the header is row 1, the blank
  // line row 2, and "facts" without English text row 3. The blank line itself is no error.
  writePack("shortrow.zip", Entries{{"data/Loc.csv", "c,e,t\n\nfacts\n"}, {"data/LocVersion.txt", "2"}});
  writePack("badtext.zip", Entries{{"data/Loc.csv", "c,e,t\n"},
                                   {"data/LocVersion.txt", "2"},
                                   {"data/Text.xml", "<t><item id='hello'><t>Kaputt"}});
  kit::Files::writeText(folder.path() + "/loc/junk.zip", "not a zip at all");
  // A real file next to the loc folder, so that "../outside" fails because of the form of the code
  // and not because nothing is there.
  kit::Files::writeText(folder.path() + "/outside.zip", "");
  writePack("good.zip", good);
  const std::string loc = folder.path() + "/loc/";
  struct Case {
    std::string code;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"zipped", "Load failed: This language pack has compressed entries, which are not supported."},
      {"noversion", "Load failed: Unknown language pack version."},
      {"nocsv", "Load failed: Loc.csv not found."},
      {"badcsv", "Load failed: " + loc + "badcsv.zip: data/Loc.csv: Unclosed quote from open"},
      {"shortrow", "Load failed: " + loc + "shortrow.zip: data/Loc.csv: row 3 (facts) has no English text"},
      {"badtext", "Load failed: assets/data/Text.xml in " + loc +
                      "badtext.zip:1: not well-formed XML (Start-end tags mismatch)\n"
                      "  1 | <t><item id='hello'><t>Kaputt"},
      {"junk", "Load failed: Could not read the zip archive " + loc + "junk.zip: Not a zip archive"},
      {"xx", "Load failed: Pack not found"},
      {"../outside", "Load failed: Pack not found"},
      {"../loc/good", "Load failed: Pack not found"},
      {"good.zip", "Load failed: Pack not found"},
      {"", "Load failed: Pack not found"},
  };
  readEverything();
  // German goes first because, starting from English, a failed load that fell back to English
  // would look the same as one that changed nothing.
  Importer::load("de");
  expectGerman();
  // Compared after each failure: a failed load may neither lose readers nor add any.
  const size_t registered = Importer::countLoadFuncs();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    try {
      Importer::load(c.code);
      ADD_FAILURE() << "loaded " << c.code;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    EXPECT_EQ(Importer::get_curLanguageCode(), "de");
    EXPECT_EQ(Importer::get_curLocVersion(), 7);
    EXPECT_EQ(Importer::countLoadFuncs(), registered);
    expectGerman();
  }
  // The good pack next to them loads.
  Importer::load("good");
  // The good pack has no texts or translations, so English shows again and nothing of the German
  // pack is left.
  expectEnglish();
}

TEST_F(ImporterTest, AFailingReloadFunctionPutsThePreviousLanguageBack) {
  writeGerman();
  writePack("fr.zip", Entries{{"data/Loc.csv", "c,e,t\nfacts,Keep me,Garde-moi\n"},
                              {"data/LocVersion.txt", "3"},
                              {"data/Text.xml", R"(<t><item id="hello"><t>Bonjour</t></item></t>)"}});
  readEverything();
  // Registered after the other readers, so they have already read French when this one throws.
  // Putting German back thus means running them once more.
  pickyReader();
  Importer::load("de");
  refusedLanguage = "fr";
  try {
    Importer::load("fr");
    ADD_FAILURE() << "loaded fr";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "Load failed: picky reader refuses fr");
  }
  EXPECT_EQ(Importer::get_curLanguageCode(), "de");
  expectGerman();
  EXPECT_EQ(seen.factsReads, 4);  // read, German, French, German again

  // Matches no language code, so the reader refuses nothing and the same pack now loads.
  refusedLanguage = "everything";
  Importer::load("fr");
  EXPECT_EQ(Lang::text.get("hello"), "Bonjour");
  // The two values the French pack has no rows for are English again, not German: translation
  // starts from the game's text each time.
  EXPECT_EQ(seen.facts, "Border, closed!|Blank me|Garde-moi|Seal [x]");
}

// Checks which files count as packs, how codes are matched, and how stepping through the codes
// wraps round.
TEST_F(ImporterTest, LanguageCodesComeFromTheLocFolder) {
  using S = loc::LanguagePackSource;
  EXPECT_EQ(Importer::getLanguageCodes(), (Importer::LanguageCodes{{"en", S::BUILTIN}}));
  writeGerman();
  writePack("FR.ZIP", Entries{{"data/Loc.csv", "c,e,t\n"}, {"data/LocVersion.txt", "4"}});
  // None of these four may be listed: a wrong ending, an ending after .zip, an empty code, and a
  // folder that is named like a pack.
  kit::Files::writeText(folder.path() + "/loc/readme.txt", "");
  kit::Files::writeText(folder.path() + "/loc/de.zip.old", "");
  kit::Files::writeText(folder.path() + "/loc/.zip", "");
  kit::Files::makeFolders(folder.path() + "/loc/folder.zip");
  // The codes are ordered by character value, so "FR" in capitals sorts before "de". The file
  // name's own case is kept in the code.
  EXPECT_EQ(Importer::getLanguageCodes(),
            (Importer::LanguageCodes{{"FR", S::USERADDED}, {"de", S::USERADDED}, {"en", S::BUILTIN}}));
  writeEnglish();
  // An en.zip replaces the built-in entry and does not add a second "en".
  EXPECT_EQ(Importer::getLanguageCodes().at("en"), S::USERADDED);

  // The code is matched in any case; the file is opened by its own name.
  Importer::load("fr");
  EXPECT_EQ(Importer::get_curLanguageCode(), "FR");
  EXPECT_EQ(Importer::get_curLocVersion(), 4);

  // Codes in the map's order, round and round.
  EXPECT_EQ(Importer::getNextLanguageCode("FR"), "de");
  EXPECT_EQ(Importer::getNextLanguageCode("de"), "en");
  EXPECT_EQ(Importer::getNextLanguageCode("en"), "FR");
  EXPECT_EQ(Importer::getNextLanguageCode("FR", -1), "en");
  // With FR, de and en at places 0, 1 and 2, five steps from de give (1 + 5) % 3 = 0, which is FR.
  EXPECT_EQ(Importer::getNextLanguageCode("de", 5), "FR");
  EXPECT_EQ(Importer::getNextLanguageCode("fr"), "de");
  // A code that is not in the list leads to the first one.
  EXPECT_EQ(Importer::getNextLanguageCode("xx"), "FR");

  // No loc folder at all: English alone.
  loc::Importer::setLocDir(folder.path() + "/missing/");
  EXPECT_EQ(Importer::getLanguageCodes(), (Importer::LanguageCodes{{"en", S::BUILTIN}}));
}

TEST_F(ImporterTest, TheSystemLanguagePicksTheDefault) {
  writeGerman();
  writePack("FR.ZIP", Entries{{"data/Loc.csv", "c,e,t\n"}, {"data/LocVersion.txt", "4"}});
  // "fr" gives "FR", the spelling of the pack's file. Languages without a pack, and an empty
  // answer, give English.
  const std::vector<std::pair<std::string, std::string>> cases = {{"de", "de"}, {"fr", "FR"},    {"en", "en"},
                                                                  {"ja", "en"}, {"zh-cn", "en"}, {"", "en"}};
  for (const auto& [system, expected] : cases) {
    // The binding is copied into a variable of the lambda because C++ before C++20 cannot capture
    // a structured binding directly.
    Importer::setSystemLanguageSource([system = system] { return system; });
    EXPECT_EQ(Importer::getDefaultLanguageCode(), expected) << system;
  }
  // Without a replacement the locale of the environment decides.
  Importer::setSystemLanguageSource(nullptr);
  const char* saved = std::getenv("LC_ALL");
  // Copied before setenv, which may make the pointer from getenv invalid.
  const std::string savedText = saved ? saved : "";
  // Only the language part counts: "de_AT.UTF-8" has to lead to de, without region and encoding.
  setenv("LC_ALL", "de_AT.UTF-8", 1);
  EXPECT_EQ(Importer::getDefaultLanguageCode(), "de");
  // Unset and empty are different states, so a variable that was not there is removed again and
  // not set to an empty string.
  if (saved) {
    setenv("LC_ALL", savedText.c_str(), 1);
  } else {
    unsetenv("LC_ALL");
  }
}

TEST_F(ImporterTest, ReloadFunctionsAreRegisteredOnceAndRunInOrder) {
  writeEnglish();
  std::vector<std::string> calls;
  // Only its address matters: together with the name it forms the key by which a reload function
  // is recognised.
  int owner = 0;
  const loc::ReloadFunc first(HandlerKey(&owner, "first"), [&] { calls.push_back("first"); });
  const loc::ReloadFunc second(HandlerKey(&owner, "second"), [&] {
    calls.push_back("second");
    // Registered while the reloads run: called at the end of this run.
    Importer::getText("assets/data/Facts.xml",
                      loc::ReloadFunc(HandlerKey(&owner, "late"), [&] { calls.push_back("late"); }));
  });
  Importer::getText("assets/data/Facts.xml", first);
  Importer::getText("assets/data/Facts.xml", second);
  Importer::getText("assets/data/Facts.xml", first);
  Importer::getText("assets/data/Facts.xml", nullptr);
  Importer::getText("assets/data/Facts.xml", &readDays);
  Importer::getText("assets/data/Facts.xml", &readDays);
  // Six reads leave three functions: first, second and readDays. The repeated ones are recognised,
  // and nullptr registers nothing.
  EXPECT_EQ(Importer::countLoadFuncs(), 3u);
  Importer::load("en");
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "late"}));
  // Registering readDays did not call it; the one read comes from the load.
  EXPECT_EQ(seen.daysReads, 1);
  // The three from before plus "late", which was added during the run.
  EXPECT_EQ(Importer::countLoadFuncs(), 4u);
}

TEST_F(ImporterTest, FontsAreReadAgainWhenAPackBringsOrTakesThem) {
  writeEnglish();
  writePack("fonts.zip", Entries{{"data/Loc.csv", "c,e,t\n"},
                                 {"data/LocVersion.txt", "1"},
                                 {"fonts/ui.fnt", "<font/>"},
                                 {"fonts/ui.png", loctest::pngOf(kBlue)}});
  // An empty font is enough, since the test only asks whether the stored entry survives a load.
  auto storeOne = [] {
    pxBitmapFont::PxBitmapFont::store("ui", std::make_shared<pxBitmapFont::PxBitmapFont>());
  };
  auto stored = [] { return pxBitmapFont::PxBitmapFont::fetch("ui") != nullptr; };
  storeOne();
  Importer::load("en");
  EXPECT_TRUE(stored());  // no fonts before or after
  Importer::load("fonts");
  EXPECT_TRUE(Importer::hasFontFiles());
  // The stored font was made before the pack brought its own, so it must be dropped and read anew.
  EXPECT_FALSE(stored());
  storeOne();
  Importer::load("en");
  EXPECT_FALSE(stored());  // the previous pack had fonts
}

TEST_F(ImporterTest, ReadErrorsNameTheFile) {
  // No reader for Facts.xml is registered in this test, so the load passes and the bad XML is
  // found only when the file is asked for.
  writePack("de.zip", Entries{{"data/Loc.csv", "c,e,t\n"},
                              {"data/LocVersion.txt", "1"},
                              {"data/Facts.xml", "<facts><oops></facts>"}});
  Importer::load("de");
  const std::string pack = folder.path() + "/loc/de.zip";
  try {
    Importer::getXml("assets/data/Facts.xml");
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "assets/data/Facts.xml in " + pack +
                                         ":1: not well-formed XML (Start-end tags mismatch)\n"
                                         "  1 | <facts><oops></facts>");
  }
  try {
    Importer::getText("assets/data/Missing.xml");
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    // In neither the language pack nor the asset pack, so the error names the item and no pack.
    EXPECT_EQ(std::string(e.what()), "Art item not found: assets/data/Missing.xml");
  }
}

// A pack's picture that cannot be read never stops the game: one whose
// header or chunks are not sound is told when the pack loads and left out,
// one whose data only decoding finds damaged is told when first asked
// for; the game's own picture stands in for either, its size too. A
// picture the game has none of keeps its error.
TEST_F(ImporterTest, APacksDamagedPictureIsToldAndTheGamesOwnShown) {
  // 4 x 4 against the game's 2 x 2, so the size as well as the colour shows whose picture is in
  // use.
  const std::vector<uint8_t> blue = kit::BitmapData(4, 4, true, kBlue).encodePng();
  const std::string damaged = stringOf(loctest::withReservedBlock(blue));
  Art::loadBytes(Art::pack({{"assets/data/Text.xml", bytesOf(kEnglishText)},
                            {"assets/images/stamp.png", bytesOf(loctest::pngOf(kRed))},
                            {"assets/images/seal.png", bytesOf(loctest::pngOf(kRed))},
                            {"assets/images/sign.png", bytesOf(loctest::pngOf(kRed))}}),
                 "test Art.dat");
  writePack("de.zip", Entries{{"data/Loc.csv", "c,e,t\n"},
                              {"data/LocVersion.txt", "1"},
                              {"images/stamp.png", damaged},
                              {"images/seal.png", damaged.substr(0, 33)},
                              {"images/sign.png", stringOf(blue)},
                              {"images/extra.png", damaged}});
  const std::string pack = folder.path() + "/loc/de.zip";
  const std::string insteadOf = "; the game's own picture is shown instead\n";
  testing::internal::CaptureStdout();
  Importer::load("de");
  // Only seal.png is reported here. The damage in stamp.png and extra.png lies inside the
  // compressed data, which loading does not decode.
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Language pack: Cannot decode PNG image assets/images/seal.png in " + pack +
                ": it is cut short: it ends at byte 33, before its IEND chunk" + insteadOf);
  EXPECT_FALSE(Importer::hasFile("assets/images/seal.png"));
  EXPECT_EQ(Art::getBitmapData("assets/images/seal.png")->getPixel32(0, 0), kRed);
  EXPECT_EQ(Art::getPictureSize("assets/images/seal.png"), (kit::PictureSize{2, 2}));
  EXPECT_EQ(Art::getBitmapData("assets/images/sign.png")->getPixel32(0, 0), kBlue);
  EXPECT_EQ(Art::getPictureSize("assets/images/sign.png"), (kit::PictureSize{4, 4}));

  // Its header is sound: its size is the pack's until it is decoded.
  EXPECT_EQ(Art::getPictureSize("assets/images/stamp.png"), (kit::PictureSize{4, 4}));
  const std::string stampError = "Cannot decode PNG image assets/images/stamp.png in " + pack +
                                 ": its compressed data is damaged (invalid block type)";
  testing::internal::CaptureStdout();
  // The first pass decodes, fails and reports; the second must stay silent, so the captured output
  // holds the message once. The bitmap is asked for before the size because the failed decoding is
  // what changes the size to the game's.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(Art::getBitmapData("assets/images/stamp.png")->getPixel32(0, 0), kRed);
    EXPECT_EQ(Art::getPictureSize("assets/images/stamp.png"), (kit::PictureSize{2, 2}));
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Language pack: " + stampError + insteadOf);
  // Unlike seal.png, the file stays listed in the pack even though its picture is no longer used.
  EXPECT_TRUE(Importer::hasFile("assets/images/stamp.png"));

  EXPECT_EQ(errorOf([] { Art::getBitmapData("assets/images/extra.png"); }),
            "Cannot decode PNG image assets/images/extra.png in " + pack +
                ": its compressed data is damaged (invalid block type)");
  // Loaded again, the pack's picture is tried again.
  Importer::load("de");
  // Capturing starts after the load, as loading reports seal.png again and that line does not
  // belong to this check.
  testing::internal::CaptureStdout();
  EXPECT_EQ(Art::getBitmapData("assets/images/stamp.png")->getPixel32(0, 0), kRed);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Language pack: " + stampError + insteadOf);
}

TEST(MakeEnKeyTest, KeysIgnorePunctuationMarkupAndEscapes) {
  // All of these reduce to Helloworld. A backslash with an n, a tag, even one with a line break in
  // it, and anything from & to the next semicolon vanish whole; spaces, punctuation and the dash
  // are dropped one by one.
  const std::vector<std::string> same = {"Hello world",        "Hello, world!",    "  Hello   world  ",
                                         "<b>Hello</b> world", "Hello\\nworld",    "Hello&nbsp;world",
                                         "Hello<br\n/>world",  "Hel&lo;lo — world"};
  for (const std::string& text : same)
    EXPECT_EQ(Importer::makeEnKey(text), Importer::makeEnKey("Helloworld")) << text;
  // Case counts, and @ is kept like a letter or digit.
  EXPECT_NE(Importer::makeEnKey("hello world"), Importer::makeEnKey("Hello world"));
  EXPECT_NE(Importer::makeEnKey("a@b"), Importer::makeEnKey("ab"));
  EXPECT_EQ(Importer::makeEnKey(""), 0);
  // With no character left to hash, the key is 0, the same as for an empty text.
  EXPECT_EQ(Importer::makeEnKey("!?. <tag>"), 0);
  // The standard CRC-32 of the kept characters.
  EXPECT_EQ(static_cast<uint32_t>(Importer::makeEnKey("1, 2... 3-4-5-6-7-8-9!")), 0xCBF43926u);
}

// Builds the kept text with two regular expressions and checks that makeEnKey arrives at the same
// key, mostly on unclosed, nested and overlapping markup.
TEST(MakeEnKeyTest, AgreesWithTheTwoPatterns) {
  // After C++ unescaping, the first part matches a backslash followed by n, not a line break. Tags
  // and entities need their closing character, so "un<closed" keeps all its letters.
  Regex markup("(?:\\\\n)|(?:<[^>]*>)|(?:&[^;]*;)", "gi");
  Regex other("[^A-Za-z0-9@]", "gi");
  const std::vector<std::string> texts = {"plain",       "a < b and c > d",
                                          "5 & 6; or 7", "<<nested>> x>",
                                          "un<closed",   "amp&",
                                          "\\\\n\\n\\x", "&;&&;;",
                                          "line\nbreak", "Ünïcödé text",
                                          "tab\tand@at", "<a\nb>c&d\ne;f",
                                          "$0 of $1",    "\\",
                                          "end\\",       "<>",
                                          "x&y<z;>w",    "mail@host.org"};
  for (const std::string& text : texts) {
    // Markup has to go first, or the second pattern would strip the brackets and leave the tag's
    // letters behind. The leftmost match wins: in "x&y<z;>w" the part "&y<z;" goes, and the rest
    // "x>w" becomes "xw".
    const std::string kept = other.replace(markup.replace(text, ""), "");
    // The kept text has only letters, digits and @, so running it through makeEnKey again removes
    // nothing and gives its plain hash.
    const int32_t expected = kept.empty() ? 0 : Importer::makeEnKey(kept);
    EXPECT_EQ(Importer::makeEnKey(text), expected) << text;
  }
}

}  // namespace
