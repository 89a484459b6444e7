// Our own document file, seals and fonts, read from the built asset pack
// through the game's readers: every kind of the story has a look, every
// page places every mark, every name the file gives exists. Writes
// build/documents-sheet.png, every page of every kind drawn with sample
// facts, and build/documents-sheet/<kind>.png twice enlarged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <pugixml.hpp>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/BitmapDataUtil.h"
#include "core/Random.h"
#include "core/StringUtil.h"
#include "data/EmblemIndex.h"
#include "data/Emblems.h"
#include "data/FaceSpec.h"
#include "data/FactDef.h"
#include "data/Facts.h"
#include "data/FontDef.h"
#include "data/Fonts.h"
#include "data/PaperDef.h"
#include "data/PaperDefs.h"
#include "entrants/FingerprintCode.h"
#include "entrants/face/Face.h"
#include "kit/BitmapData.h"
#include "kit/ColorTransform.h"
#include "kit/Files.h"
#include "kit/Matrix.h"
#include "media/Art.h"
#include "media/PxTextField.h"
#include "media/loc/Importer.h"
#include "papers/InkDef.h"
#include "papers/PageSketch.h"
#include "papers/PaperDef.h"
#include "support/GamePack.h"

namespace booth {
namespace {

using Strings = std::vector<std::string>;

// These names are also the keys of people() and the endings of the Token kinds. A nation added
// here needs a person there if a kind is drawn for it, since the lookup throws on an unknown key.
const Strings kNations = {"Velmora", "Yelvaria", "Ostrelund", "Sarvonne", "Bolvenia", "Quenna", "Dastrevia"};

class DocumentsContentTest : public ::testing::Test {
 protected:
  // Runs before each test. The pack comes first because the facts and the paper definitions are
  // read out of it.
  void SetUp() override {
    support::loadGamePack();
    data::Facts::load();
    data::PaperDefs::loadAll();
  }
};

// The kinds content/STORY.md lists under "Document kinds": every one but
// the three that are never shown has a look; "Token" stands for the kinds
// Token + nation.
Strings storyKinds() {
  // The story is read from the source tree, not from the pack, so the test compares what is built
  // with what is written.
  const std::string story = kit::Files::readText(std::string(CHECKPOINT_SOURCE_DIR) + "/content/STORY.md");
  const size_t start = story.find("## Document kinds");
  // The section runs to the next heading of the same level. If it is the last one, end is npos and
  // substr simply takes the rest of the text. If the heading itself is gone, start is npos and
  // substr throws, which fails the test.
  const size_t end = story.find("\n## ", start + 1);
  Strings kinds;
  // Takes the first cell of a table row when it opens with a backtick, which passes over the
  // header and the dashed line. The match starts at the line break before the row and stops at the
  // cell's closing bar, so the next row still has its own line break to match.
  const std::regex row(R"(\n\| (`[^|]*) \|)");
  const std::string section = story.substr(start, end - start);
  for (auto it = std::sregex_iterator(section.begin(), section.end(), row); it != std::sregex_iterator();
       ++it) {
    const std::string cell = (*it)[1];
    // One cell can name several kinds, each in its own backticks, so the cell is searched again
    // for words made of letters alone.
    const std::regex id("`([A-Za-z]+)`");
    for (auto m = std::sregex_iterator(cell.begin(), cell.end(), id); m != std::sregex_iterator(); ++m) {
      const std::string kind = (*m)[1];
      if (kind == "Traveler" || kind == "Speech" || kind == "Booth") continue;
      if (kind == "Token") {
        for (const std::string& nation : kNations) kinds.push_back("Token" + nation);
      } else {
        kinds.push_back(kind);
      }
    }
  }
  return kinds;
}

TEST_F(DocumentsContentTest, EveryKindOfTheStoryHasALook) {
  const Strings kinds = storyKinds();
  // Guards the loop below: if the table's layout changed and the patterns matched little or
  // nothing, the loop would pass without checking much.
  EXPECT_GE(kinds.size(), 30u);
  for (const std::string& kind : kinds) {
    EXPECT_NE(data::PaperDefs::find(kind), nullptr) << kind;
    // Shown kinds are kinds of the facts file too.
    EXPECT_NE(data::Facts::getPaperDef(kind), nullptr) << kind;
  }
  // The passport has one look for every nation, and nothing else does.
  for (const std::string& nation : kNations) {
    // The lookup by nation must give that nation's own passport, so the nation of the result is
    // compared and not just its presence.
    const auto passport = data::PaperDefs::find("Passport", nation);
    ASSERT_NE(passport, nullptr);
    EXPECT_EQ(passport->nation, nation);
  }
  for (const auto& def : data::PaperDefs::get_defs()) {
    // A kind id is one word: copies are named <kind>_<index>.
    EXPECT_EQ(def->id.find('_'), std::string::npos) << def->id;
    EXPECT_FALSE(def->pages.empty()) << def->id;
    if (def->id != "Passport") {
      EXPECT_EQ(def->nation, "") << def->id;
    }
  }
  // The stamps' inks.
  for (const char* ink : {"approved", "denied", "reason"}) {
    EXPECT_NE(data::PaperDefs::getInkDef(ink), nullptr) << ink;
  }
}

TEST_F(DocumentsContentTest, EveryNameTheFileGivesExists) {
  // Sound sets and their sounds.
  pugi::xml_document sounds;
  ASSERT_TRUE(sounds.load_string(Art::getText("assets/sound/Sounds.xml").c_str()));
  // Ids are gathered into a set first, so that each of the five sounds of a sound set is one
  // lookup.
  std::set<std::string> soundIds;
  for (const auto& sound : sounds.document_element().children("sound"))
    soundIds.insert(sound.attribute("id").value());
  for (const std::string& id : data::PaperDefs::getSoundsIds()) {
    const auto set = data::PaperDefs::getSoundsDef(id);
    for (const auto& sound : {set->dragStart, set->dragStop, set->drop, set->toTop, set->turnPage}) {
      // A sound is optional in the definition, but here an absent one fails as well and is printed
      // as (none).
      EXPECT_TRUE(sound && soundIds.count(*sound)) << "sound set " << id << ": " << sound.value_or("(none)");
    }
  }
  // Fonts of the marks and the inks, pictures of the kinds and marks, seals.
  std::set<std::string> fonts;
  // Fonts of the inks and of the text marks go into one set, so a font used by many marks is
  // loaded once, after the loops.
  for (const std::string& ink : data::PaperDefs::getInkIds())
    fonts.insert(data::PaperDefs::getInkDef(ink)->dateFont);
  const Strings emblems = data::Emblems::getIds();
  for (const auto& def : data::PaperDefs::get_defs()) {
    SCOPED_TRACE(def->id + " " + def->nation);
    EXPECT_TRUE(def->hasSoundsDef) << def->sounds->id;
    EXPECT_NO_THROW(def->getOuterBitmapData());
    // The mounted picture is asked for only when the kind can be mounted; other kinds are not
    // required to have one.
    if (def->get_isMountable()) {
      EXPECT_NO_THROW(def->getMountBitmapData());
    }
    for (const auto& page : def->pages) {
      EXPECT_TRUE(Art::has("assets/rerivi/" + page->innerImageName)) << page->innerImageName;
      for (const auto& mark : page->marks) {
        if (mark->type == MarkType::TEXT) fonts.insert(mark->fontName);
        // An image mark that has a fact gets its picture from that fact's value, so there is no
        // fixed name to check here.
        if (mark->type == MarkType::IMAGE && !mark->getFactId()) {
          EXPECT_NO_THROW(mark->getImageBitmapData()) << *mark->imageName;
        }
        if (mark->type == MarkType::EMBLEM) {
          EXPECT_NE(std::find(emblems.begin(), emblems.end(), *mark->emblemId), emblems.end())
              << *mark->emblemId;
        }
      }
    }
  }
  for (const std::string& font : fonts) {
    EXPECT_NO_THROW(data::Fonts::get(font)->get_font()) << font;
  }
  // Every seal sheet holds its cells.
  for (const std::string& id : emblems) {
    for (const std::string& path : data::Emblems::getSheetPaths(id)) {
      const auto sheet = Art::getBitmapData(path);
      // Cells are 24 by 24 pixels. The width must divide evenly, and whole columns times whole
      // rows must come to at least five: 120 x 24 gives 5 * 1 = 5 and passes, while 48 x 60 gives
      // 2 * 2 = 4 and fails.
      EXPECT_EQ(sheet->get_width() % 24, 0) << path;
      EXPECT_GE(sheet->get_width() / 24 * (sheet->get_height() / 24), 5) << path;
    }
    // Cuts a forged seal, whose cells come after the genuine ones, so a sheet too short for its
    // forgeries is more likely to show up here than with a genuine seal.
    EXPECT_NO_THROW(data::Emblems::getEmblemBitmapData(id, "Velmora", data::EmblemIndex::ANY_INVALID()));
  }
}

// Facts a page shows that the facts file does not define, because the rules
// engine writes them for the day: the rule-book slots (remapped to the
// day's rules), the bulletin's page numbers, seal and news slots.
bool isWrittenByTheDay(const std::string& kind, const std::string& fact) {
  // The whole fact name has to match, so Rule3 counts as a slot but RulePassportValid does not and
  // must be defined in the facts file. The patterns are static because building a regex is slow
  // and this runs for many marks.
  static const std::regex rules("Rule[0-9]+"), bulletin("PageNumber[A-Za-z0-9]+|Emblem[0-9]+|News[0-9]+");
  if (kind == "Rules") return std::regex_match(fact, rules);
  if (kind == "Bulletin") return std::regex_match(fact, bulletin);
  return false;
}

TEST_F(DocumentsContentTest, EveryFactAPageShowsIsAFactOfItsKind) {
  for (const auto& def : data::PaperDefs::get_defs()) {
    for (const auto& page : def->pages) {
      for (const auto& mark : page->marks) {
        // Marks that show no fact, such as fixed pictures, have nothing to look up.
        const auto fact = mark->getProxiedFactId();
        if (!fact) continue;
        SCOPED_TRACE(def->id + " page " + page->id);
        if (mark->type == MarkType::EMBLEM) {
          // The kind carries a seal fact. (The facts file names it
          // "<kind>/Emblem"; the mark shows "<kind>/Emblem/<seal>".)
          EXPECT_TRUE(data::Facts::hasFact(def->id + "/Emblem") ||
                      data::Facts::hasFact(def->id + "/" + *fact))
              << *fact;
          continue;
        }
        if (isWrittenByTheDay(def->id, *fact)) continue;
        // A fact may belong to the kind, as in Passport/Name, or be shared and stand under its
        // bare name. Either one is enough.
        EXPECT_TRUE(data::Facts::hasFact(def->id + "/" + *fact) || data::Facts::hasFact(*fact)) << *fact;
      }
    }
  }
}

// Every mark without a fixed place finds its marker, no page has a marker
// left over, and none is left standing after the scan (two markers side by
// side would leave one).
TEST_F(DocumentsContentTest, EveryMarkFindsItsMarker) {
  for (const auto& def : data::PaperDefs::get_defs()) {
    for (const auto& page : def->pages) {
      SCOPED_TRACE(def->id + " " + def->nation + " page " + page->id + " (" + page->innerImageName + ")");
      const auto picture = Art::getBitmapData("assets/rerivi/" + page->innerImageName);
      // Slot 0 counts black and slot 1 red, the same numbering that markSide uses as an index
      // below.
      int32_t markers[2] = {0, 0}, marks[2] = {0, 0};
      for (int32_t y = 0; y < picture->get_height(); ++y) {
        for (int32_t x = 0; x < picture->get_width(); ++x) {
          // Markers are counted on the raw picture. The scan further down returns the picture as
          // the game shows it, where they should be gone.
          const uint32_t c = picture->getPixel32(x, y);
          if (c == Page::kMarker0) ++markers[0];
          if (c == Page::kMarker1) ++markers[1];
        }
      }
      for (const auto& mark : page->marks) {
        // A mark with a forced position takes its place from the definition and uses up no marker,
        // so it must not be counted.
        if (!mark->forcePos) ++marks[mark->markSide];
      }
      // The colours are compared separately: one black too many and one red too few would cancel
      // out in a single total.
      EXPECT_EQ(markers[0], marks[0]) << "black markers";
      EXPECT_EQ(markers[1], marks[1]) << "red markers";
      const auto scanned = page->getInnerBitmapDataAndMarkPositions();
      const auto& bd = *scanned.bitmapData;
      for (int32_t y = 0; y < bd.get_height(); ++y) {
        for (int32_t x = 0; x < bd.get_width(); ++x) {
          const uint32_t c = bd.getPixel32(x, y);
          EXPECT_FALSE(c == Page::kMarker0 || c == Page::kMarker1) << "a marker stays at " << x << "," << y;
        }
      }
    }
  }
}

// Every other picture of the documents pictures draws without the marker
// colours, which the game would take for markers.
TEST_F(DocumentsContentTest, OnlyPagesCarryMarkers) {
  // Page pictures are left out of the search because they have to carry markers.
  std::set<std::string> pages;
  for (const auto& def : data::PaperDefs::get_defs()) {
    for (const auto& page : def->pages) pages.insert("assets/rerivi/" + page->innerImageName);
  }
  for (const auto& [name, item] : Art::getItems()) {
    if (!name.starts_with("assets/rerivi/") || !name.ends_with(".png") || pages.count(name)) continue;
    const auto picture = Art::getBitmapData(name);
    // The full mask compares all four channels, alpha included, so only the exact marker colour
    // counts. An empty rectangle, of width 0, means that no pixel has it.
    const auto found = picture->getColorBoundsRect(0xFFFFFFFF, Page::kMarker0);
    EXPECT_EQ(found.width, 0) << name;
    EXPECT_EQ(picture->getColorBoundsRect(0xFFFFFFFF, Page::kMarker1).width, 0) << name;
  }
}

// --- The contact sheet -----------------------------------------------------

struct Person {
  // name is the passport form, "Last, First"; the other documents build theirs from first and
  // last. born is year.month.day, and face is the text that face::Spec::fromString reads.
  std::string name, first, last, born, sex, city, face;
};

// Built on the first call and kept for the whole run, so references into it stay valid.
const std::map<std::string, Person>& people() {
  static const std::map<std::string, Person> people = {
      {"Velmora", {"Varnak, Ilse", "Ilse", "Varnak", "1911.03.14", "F", "Kelmstad", "F-2-14-6-3-1-0"}},
      {"Yelvaria", {"Roe, Anselm", "Anselm", "Roe", "1948.07.02", "M", "Port Lisane", "M-1-7-3-11-0-0"}},
      {"Ostrelund",
       {"Lindqvar, Sigrun", "Sigrun", "Lindqvar", "1953.10.21", "F", "Norrfjard", "F-9-4-12-8-4-2"}},
      {"Sarvonne",
       {"Dufresnel, Armand", "Armand", "Dufresnel", "1939.01.30", "M", "Bellieu", "M-12-3-9-5-3-0"}},
      {"Bolvenia", {"Kesto, Dmitar", "Dmitar", "Kesto", "1944.05.09", "M", "Brashtin", "M-5-13-2-9-3-0"}},
      {"Quenna", {"Oduya, Tamsin", "Tamsin", "Oduya", "1960.12.11", "F", "Amarsi Quay", "F-16-10-1-17-5-1"}},
      {"Dastrevia", {"Aszodi, Vera", "Vera", "Aszodi", "1947.08.17", "F", "Orzhensk", "F-6-18-15-2-2-0"}},
  };
  return people;
}

std::string upper(std::string text) {
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char can hold for letters outside ASCII.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Sample facts as the rules engine would write them for an entrant of the
// nation, in the formats of the facts file.
std::optional<std::string> sampleText(const std::string& kind, const std::string& fact,
                                      const std::string& nation) {
  // Looked up before anything else, so even a fact with a fixed text needs a nation that is in
  // people(); at() throws otherwise.
  const Person& who = people().at(nation);
  static const std::map<std::string, std::string> fixed = {
      {"Passport/ExpirationDate", "1984.06.02"},
      {"Passport/IdNumber", "KV4R7-29XQ1"},
      {"EntrySlip/Purpose", "VISIT"},
      {"EntrySlip/Duration", "2 weeks"},
      {"EntrySlip/UseDate", "1982.11.23"},
      {"VisitPermit/Purpose", "VISIT"},
      {"VisitPermit/Duration", "1 month"},
      {"VisitPermit/ExpirationDate", "1982.12.19"},
      {"WorkCard/Job", "Dock worker"},
      {"WorkCard/WorkEndDate", "1983.04.30"},
      {"ResidentCard/District", "NOVY DVOR"},
      {"ResidentCard/Height", "164cm"},
      {"ResidentCard/Weight", "58kg"},
      {"ResidentCard/ExpirationDate", "1986.01.15"},
      {"HealthCert/VaccineDrugs", "Grey fever\nCholera\nTetanus"},
      {"HealthCert/VaccineDates", "1981.02.11\n1981.02.13\n1981.02.14"},
      {"EnvoyLetter/AccessNations", "Velmora\nOstrelund\nQuenna"},
      {"EnvoyLetter/ExpirationDate", "1983.05.01"},
      {"RefugeDecree/Height", "171cm"},
      {"RefugeDecree/Weight", "66kg"},
      {"RefugeDecree/ExpirationDate", "1983.01.20"},
      {"SeizureSlip/NowDate", "1982.11.29"},
      {"Citation/Message", "Entrant's passport was expired.\nProtocol violated."},
      {"Citation/Penalty", "Warning. No penalty."},
      {"Citation/Wage", "No wage for this entrant."},
      {"FilerEnvelope/Title", "Passport - Anselm Roe\nYelvaria"},
      {"CorvaneNote/Message",
       "Inspector. We know your pay and your rent. Let the man with the grey scarf through tomorrow, "
       "and the coal is ours to worry about."},
      {"Rules/Confiscation", "Keep every passport in the cover of Yelvaria."},
      {"Rules/Districts",
       "Brodna\nDolni Luka\nHorni Mesto\nKessov\nLipany\nMlynec\nNovy Dvor\nPodhradi\n"
       "Ruzhin\nSmolna\nTovarna\nVelky Breh\nZastava\nZhelezno"},
      {"Bulletin/Notice0",
       "Welcome to Kelmstad, inspector. The checkpoint opens today. Only citizens of Velmora may enter."},
      {"Bulletin/Notice1", "Foreigners must show an entry slip from today. Check its date and its seal."},
      {"Bulletin/PageNumberNotice0", "1/4"},
      {"Bulletin/PageNumberNotice1", "2/4"},
      {"Bulletin/PageNumberCriminals", "3/4"},
      {"Bulletin/PageNumberNews", "4/4"},
      {"Bulletin/News0", "KELMSTAD REOPENS ITS GATE"},
      {"Bulletin/News1", "New inspectors sworn in at the border"},
      {"Bulletin/News2", "Coal prices up again"},
  };
  // The fixed texts are tried first and win over the general rules below. They are the same for
  // all nations, so a value that must fit the person, such as a name or birth date, belongs in the
  // rules and not in the table.
  const std::string path = kind + "/" + fact;
  if (const auto it = fixed.find(path); it != fixed.end()) return it->second;
  if (fact == "Nation") return nation;
  if (fact == "Name") {
    if (kind == "Passport") return who.name;
    // The doubled backslash puts a backslash and the letter n into the text, unlike the fixed
    // texts, which hold real line breaks.
    if (kind == "VisitPermit") return upper(who.first) + "\\n" + upper(who.last);
    if (kind == "ResidentCard") return upper(who.last) + ",\\n" + upper(who.first);
    if (kind == "EntrySlip" || kind == "IdentityRecord" || kind == "SeizureSlip") {
      return upper(who.first + " " + who.last);
    }
    return who.first + " " + who.last;
  }
  if (fact == "BirthDate") return who.born;
  if (fact == "Gender") return who.sex;
  if (fact == "IssuingCity") return who.city;
  if (fact == "IdNumber") return "KV4R7-29XQ1";
  if (kind == "Rules") {
    // Fills the first five rule slots as a day would. Rule2, for example, becomes
    // RuleResidentCard, and its wording is then read from the facts file.
    static const std::map<std::string, std::string> slots = {{"Rule0", "RulePassportValid"},
                                                             {"Rule1", "RuleEntrySlip"},
                                                             {"Rule2", "RuleResidentCard"},
                                                             {"Rule3", "RuleWorkCard"},
                                                             {"Rule4", "RuleDetainWanted"}};
    std::string id = fact;
    if (const auto it = slots.find(fact); it != slots.end()) id = it->second;
    // A name that is still a bare slot here, such as Rule5, has no rule assigned, so it has no
    // text.
    if (std::regex_match(id, std::regex("Rule[0-9]+"))) return std::nullopt;
    // Rules named outright reach this point unchanged and show their default value. An empty value
    // falls through to the end, which gives no text.
    const auto def = data::Facts::getFactDef("Rules/" + id);
    if (def && !def->val.empty()) return def->val;
  }
  if (kind == "Transcript") {
    static const Strings lines = {"@Your documents.",
                                  "Here you are.",
                                  "@Purpose of your visit?",
                                  "I visit my sister in Kessov.",
                                  "@How long will you stay?",
                                  "Two weeks, maybe three. It depends on her husband.",
                                  "@Your entry slip is dated for tomorrow.",
                                  "Is it? They told me today.",
                                  "@Wait here.",
                                  "Of course."};
    if (fact.starts_with("Speech")) {
      // The number follows the six letters of Speech, so Speech12 gives 12. The first ten lines
      // come from the list and 10 to 22 are filler, keeping the pattern that even lines start with
      // @ and odd ones do not. From 23 on there is no text.
      const size_t n = std::stoul(fact.substr(6));
      if (n < lines.size()) return lines[n];
      if (n < 23) return n % 2 ? "Yes, inspector." : "@And the seal?";
      return std::nullopt;
    }
  }
  // Stands after the fixed texts and the kinds' own rules, and covers names that go on after the
  // word, such as Emblem/<seal>.
  if (fact.starts_with("Emblem")) return std::string("VALID");
  return std::nullopt;
}

// The first matching name wins. Only pictures fetched through rerivi and the document faces follow
// the mark's scale; fingerprints, seals and the drawn body keep their own size.
std::shared_ptr<kit::BitmapData> samplePicture(const std::string& kind, const std::string& fact,
                                               const Mark& mark, const std::string& nation) {
  // Pictures named by facts are scaled by the mark, as the rules engine does.
  const auto rerivi = [&mark](const std::string& name) {
    auto picture = Art::getBitmapData("assets/rerivi/" + name);
    // A scale within 0.0001 of 1 counts as unscaled, so the picture is returned untouched and does
    // not go through the pixelating transform.
    if (std::abs(mark.imageScale - 1.0) <= 0.0001) return picture;
    return BitmapDataUtil::getPixelatedTransformed(picture, 0, mark.imageScale).bitmapData;
  };
  // The mark's colours carry no alpha. Setting the top byte makes them opaque: 0x123456 becomes
  // 0xFF123456. Without it they would draw as fully transparent.
  const uint32_t text = 0xFF000000u | static_cast<uint32_t>(mark.textColor);
  const uint32_t back = 0xFF000000u | static_cast<uint32_t>(mark.backColor);
  if (fact == "Face") {
    const face::Face face(face::Spec::fromString(people().at(nation).face), true);
    const bool passport = kind == "Passport";
    return face.getDocBitmapData(mark.imageScale, !passport, !passport, text, back);
  }
  if (fact.starts_with("Criminal")) {
    // The last of the three places shows the blank picture, so the sheet also covers a day with
    // fewer wanted persons than places.
    if (fact == "Criminal2") return rerivi("BulletinCriminalBlank.png");
    const face::Face face(face::Spec::fromString(fact == "Criminal0" ? "M-5-13-2-9-3-0" : "F-11-2-7-14-1-0"),
                          true);
    return face.getDocBitmapData(mark.imageScale, false, true, text, back);
  }
  // The fingerprints as the engine draws them, from our ridge patterns.
  if (fact == "Fingerprints") {
    // The width is kept in the format of the kind's fact. 32 stands in when there is none, both as
    // the default passed in and as the fallback on the result.
    const auto width = data::Facts::getFactFormat(kind + "/Fingerprints", std::string("32"));
    return booth::FingerprintCode::fromString("38051").getBitmapData(text, true,
                                                                     std::stoi(width.value_or("32")));
  }
  if (fact == "Thumbprint") return booth::FingerprintCode::fromString("6").getBitmapData(text, false);
  if (fact == "SealsOoe") return data::Emblems::getValidBitmapData("OfficeOfEntry", mark.backColor);
  if (fact == "SealsOow") return data::Emblems::getValidBitmapData("OfficeOfWork", mark.backColor);
  if (kind == "Bulletin" && fact.starts_with("Emblem")) {
    // A fixed cell is asked for, so this seal makes no random draw and is the same on each run.
    auto seal = data::Emblems::getEmblemBitmapData("OfficeOfEntry", "", data::EmblemIndex::AT_INDEX(0));
    // The fourth multiplier is the alpha: 0.5 keeps the colours and leaves the seal half
    // transparent.
    seal->colorTransform(seal->get_rect(), kit::ColorTransform(1, 1, 1, 0.5));
    return seal;
  }
  if (fact == "PagesNote") return rerivi("BulletinPagesNote.png");
  if (fact.starts_with("NextPage")) return rerivi("TranscriptNext.png");
  if (fact == "Upgrade0") return rerivi("RulesUpgrade0.png");
  if (fact == "Upgrade1") return rerivi("RulesUpgrade1.png");
  if (fact.starts_with("Screw")) return rerivi("TimeBombScrew.png");
  // The rest of the fact's name picks the file: Wire2 gives TimeBombWire2.png. Powder below works
  // the same way after its six letters, so a new number needs a picture of that number.
  if (fact.starts_with("Wire")) return rerivi("TimeBombWire" + fact.substr(4) + ".png");
  if (fact.starts_with("Powder")) return rerivi("PoisonPowder" + fact.substr(6) + ".png");
  if (fact == "HeadFront" || fact == "HeadBack") {
    const face::Face face(face::Spec::fromString(people().at(nation).face), false);
    return face.getPhotoHeadBitmapData(fact == "HeadFront");
  }
  if (fact == "BodyFront" || fact == "BodyBack") {
    // A plain grey figure on a transparent ground: head, trunk and two legs. The legs cover x 16
    // to 26 and 33 to 43, leaving a gap of six pixels. Front and back share it.
    auto body = std::make_shared<kit::BitmapData>(60, 110, true, 0);
    body->fillRect(kit::Rectangle(22, 4, 16, 18), 0xFF8F9094);
    body->fillRect(kit::Rectangle(14, 24, 32, 44), 0xFF8F9094);
    body->fillRect(kit::Rectangle(16, 68, 11, 40), 0xFF8F9094);
    body->fillRect(kit::Rectangle(33, 68, 11, 40), 0xFF8F9094);
    return body;
  }
  return nullptr;
}

std::shared_ptr<kit::BitmapData> label(const std::string& text, uint32_t colour) {
  auto field = data::Fonts::get("regular")->makeTextField();
  // The field takes a colour without alpha, so the top byte is dropped: 0xFFE2DFD8 becomes
  // 0xE2DFD8.
  field->set_color(static_cast<int32_t>(colour & 0xFFFFFF));
  field->set_text(text);
  // At least one pixel each way, so an empty text does not ask for a picture of no size.
  auto bd = std::make_shared<kit::BitmapData>(std::max(1, field->finalWidth), std::max(1, field->finalHeight),
                                              true, 0);
  bd->draw(*field);
  return bd;
}

void drawAt(kit::BitmapData& target, const kit::BitmapData& picture, double x, double y) {
  kit::Matrix move;
  move.translate(x, y);
  target.draw(picture, &move);
}

// One kind: its name, then its closed look (and the mounted one), then
// every page, side by side.
std::shared_ptr<kit::BitmapData> kindBlock(const PaperDef& def) {
  // Kinds without a nation of their own are filled in for one sample person, so their pages agree
  // with each other. Each passport uses the person of its nation.
  const std::string nation = def.nation.empty() ? "Yelvaria" : def.nation;
  support::SketchFacts facts;
  facts.nation = nation;
  // Both functions hold references to def and to the local nation, so facts must not be kept after
  // this function returns. It is used only while the pages are sketched below.
  facts.text = [&](const std::string& fact) { return sampleText(def.id, fact, nation); };
  facts.picture = [&](const std::string& fact, const Mark& mark) {
    return samplePicture(def.id, fact, mark, nation);
  };
  std::vector<std::pair<std::string, std::shared_ptr<kit::BitmapData>>> pictures;
  pictures.emplace_back("closed", def.getOuterBitmapData());
  if (def.get_isMountable()) pictures.emplace_back("wall", def.getMountBitmapData());
  for (const auto& page : def.pages) pictures.emplace_back(page->id, support::sketchPage(*page, facts));
  int32_t width = 0, height = 0;
  for (const auto& [name, bd] : pictures) {
    // A column is at least 40 wide to leave room for its caption, plus a gap of 12: a picture 30
    // wide takes 52, one 100 wide takes 112.
    width += std::max(bd->get_width(), 40) + 12;
    height = std::max(height, bd->get_height());
  }
  const auto title = label(def.id + (def.nation.empty() ? "" : " (" + def.nation + ")"), 0xFFE2DFD8);
  // The 32 extra rows are 16 above the pictures for the title and 16 below the tallest for its
  // caption. A title wider than all the columns widens the block so that it is not cut off.
  auto block = std::make_shared<kit::BitmapData>(std::max(width, title->get_width()), height + 32, true, 0);
  drawAt(*block, *title, 0, 0);
  int32_t x = 0;
  for (const auto& [name, bd] : pictures) {
    drawAt(*block, *bd, x, 16);
    // The caption hangs two pixels under its own picture, not under the tallest, so captions in
    // one block can stand at different heights.
    drawAt(*block, *label(name, 0xFFADADAE), x, 18 + bd->get_height());
    // Must be the same step as in the width sum above, or the last picture would run past the
    // block.
    x += std::max(bd->get_width(), 40) + 12;
  }
  return block;
}

// Has no expectations of its own: it fails when something throws while a page is drawn, and the
// trace then names the kind. How the pages look is left to the person who opens the pictures.
TEST_F(DocumentsContentTest, TheContactSheetOfEveryPage) {
  // Seeded before the first page so that random choices made while drawing repeat from run to run,
  // and a changed picture means a changed page.
  Random::seed(21);
  const std::string folder = std::string(CHECKPOINT_BUILD_DIR) + "/documents-sheet";
  kit::Files::makeFolders(folder);
  std::vector<std::shared_ptr<kit::BitmapData>> blocks;
  for (const auto& def : data::PaperDefs::get_defs()) {
    SCOPED_TRACE(def->id + " " + def->nation);
    auto block = kindBlock(*def);
    // Twice enlarged, on the desk's wood, for a close look.
    auto big = std::make_shared<kit::BitmapData>(block->get_width() * 2 + 16, block->get_height() * 2 + 16,
                                                 true, 0xFF5E4B3B);
    kit::Matrix twice;
    twice.scale(2, 2);
    // Moved after scaling, so the margin is not doubled: x = 10 lands at 10 * 2 + 8 = 28. The
    // other order would put it at 36.
    twice.translate(8, 8);
    big->draw(*block, &twice);
    // The nation is part of the name because the passports share one id and would overwrite each
    // other.
    kit::Files::writeBytes(folder + "/" + def->id + def->nation + ".png", big->encodePng());
    blocks.push_back(std::move(block));
  }
  // Rows of blocks, no wider than 1600 pixels, on the desk's wood.
  const int32_t maxWidth = 1600, gap = 16;
  int32_t x = gap, y = gap, rowHeight = 0, width = 0;
  std::vector<kit::Point> places;
  for (const auto& block : blocks) {
    // The first test lets a block wider than the limit stand alone in a row; without it, such a
    // block at the start would leave an empty row above it. Otherwise a block that would cross the
    // limit starts a new row: at x = 1000, one 700 wide would end at 1700.
    if (x > gap && x + block->get_width() > maxWidth) {
      x = gap;
      y += rowHeight + gap;
      rowHeight = 0;
    }
    // Places are only noted here, because the sheet's size is known once all the blocks are laid
    // out. They keep the order of blocks, so both lists share an index.
    places.emplace_back(x, y);
    x += block->get_width() + gap * 2;
    // x already includes the space after the block, so the widest row keeps a margin at its right
    // edge.
    width = std::max(width, x);
    rowHeight = std::max(rowHeight, block->get_height());
  }
  // The last row is still open when the loop ends, so its height is added here, with a gap under
  // it.
  auto sheet = std::make_shared<kit::BitmapData>(width, y + rowHeight + gap, false, 0xFF3D322A);
  for (size_t i = 0; i < blocks.size(); ++i) drawAt(*sheet, *blocks[i], places[i].x, places[i].y);
  kit::Files::writeBytes(std::string(CHECKPOINT_BUILD_DIR) + "/documents-sheet.png", sheet->encodePng());
}

}  // namespace
}  // namespace booth
