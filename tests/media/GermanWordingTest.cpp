// The German pack in the words a German reader expects, read as the game
// reads it once the language is chosen: the interface's texts by id, and
// the data files through the importer's translating readers (what the
// entrants say, the papers, the rules, the news, the nights, the endings,
// the intro and the bulletins). A rewording that the pack's rows no longer
// match to their English text (a changed context or English line) leaves
// the English in place, and the table finds it missing.
#include <gtest/gtest.h>

#include <functional>
#include <pugixml.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/CsvTable.h"
#include "core/Node.h"
#include "core/Random.h"
#include "core/StringUtil.h"
#include "core/TabParser.h"
#include "data/Speeches.h"
#include "kit/BitmapData.h"
#include "kit/Files.h"
#include "kit/Matrix.h"
#include "media/Lang.h"
#include "media/PxBitmapFont.h"
#include "media/PxTextField.h"
#include "media/loc/Importer.h"
#include "support/GamePack.h"
#include "ui/SpeechBubble.h"

namespace {

// Every text of a data file as the game's reader gets it from the pack.
std::string readAsTheGameDoes(const std::string& path) {
  if (path.ends_with(".xml")) {
    const auto doc = loc::Importer::getXml(path);
    std::ostringstream out;
    doc->save(out, "", pugi::format_raw);
    return out.str();
  }
  if (path.ends_with(".csv")) {
    std::string out;
    for (const auto& row : loc::Importer::getCsvTable(path).rows)
      for (const auto& cell : row) out += cell + "\n";
    return out;
  }
  return loc::Importer::getTabParser(path).root->toString();
}

struct Wording {
  // "text:" and an interface text's id, or the data file's asset path.
  std::string where;
  // What the German pack says there.
  std::string says;
  // What it said before, in words a German reader stumbles on (none: "").
  std::string notAnyMore;
};

class GermanWordingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    support::loadGamePack();
    loc::Importer::setLocDir(CHECKPOINT_GAME_DIR "/loc/");
    ASSERT_NO_THROW(loc::Importer::load("de"));
    Lang::load();
  }

  static std::string read(const std::string& where) {
    if (where.starts_with("text:")) return Lang::text.get(where.substr(5));
    return readAsTheGameDoes(where);
  }
};

TEST_F(GermanWordingTest, ThePackSaysWhatAGermanReaderExpects) {
  const std::string travelers = "assets/data/Travelers.txt";
  const std::string papers = "assets/data/Ririru.xml";
  const std::string facts = "assets/data/Facts.xml";
  const std::string news = "assets/data/News.txt";
  const std::vector<Wording> table = {
      // Corvane's warning of Olbram: his card is old, he is not ("Er ist
      // es nicht" read as "it is not him").
      {travelers, "Sein Ausweis ist alt, er selbst nicht.", "Er ist es nicht."},
      // The best ending's card: the title's menu, not a newspaper's front page.
      {"text:end_endless_code", "Der Endlosmodus im Titelmenü fragt danach.", "Titelseite"},
      // The wanted page: whom not to let through.
      {papers, "lassen Sie die Gesuchten nicht durch.", "lassen Sie sie nicht durch."},
      // Day 16's bulletin names the darts, as Drunik does.
      {"assets/data/Days.csv", "Zuerst die Betäubungspfeile.", "Betäubungsmittel"},
      {travelers, "Zuerst die Betäubungspfeile, Inspektor.", ""},
      // The passports kept by their cover, "einbehalten" as the citations say.
      {facts, "Jeden Pass mit yelvarischem Einband einbehalten.", "Jeden Pass im Einband von"},
      {facts, "Jeden Pass mit dastrevischem Einband einbehalten.", ""},
      {facts, "Jeden Pass mit velmorischem Einband einbehalten.", ""},
      {facts, "Ein Pass mit dastrevischem Einband wurde nicht einbehalten.", "Ein Pass im Einband von"},
      // One word for one thing: the service record counts what the slips
      // call a VERWARNUNG; the teacher's token is a Marke, on the night and
      // on the load screen.
      {"text:stats_text", "Verwarnungen: $citations", "Verweise"},
      {"assets/data/Nights.txt", "Die Marke der Lehrerin steckt in deiner Manteltasche",
       "Das Zeichen der Lehrerin"},
      {"assets/data/Nights.txt", "Du legst sie in den Schuhkarton unter dem Bett.", "Du legst es in den"},
      {"text:load_summary", "Marken: $tokens", ""},
      // The work card's labels, the fact's name as inspect mode shows it.
      {papers, "TÄTIGKEIT", "ARBEITSBEREICH"},
      {papers, "ARBEITSENDE", "ARBEIT ENDET"},
      {facts, "Tätigkeit", "Arbeitsbereich"},
      // The smaller ones.
      {news, "Ministerium: ein gültiger Pass, und nicht weniger", "nichts weniger"},
      {"assets/data/Intro.xml", "sechs Jahre lang geschlossen, öffnet sich wieder.",
       "geschlossen, öffnet wieder."},
      {travelers, "Das Ministerium schaut uns auf die Finger.", "Das Ministerium sieht uns zu."},
      {travelers, "drücken Sie einen davon auf den Pass.", "drücken Sie einen auf den Pass."},
      {travelers, "hinauf zum Fenster, und lassen Sie sie los.", "und lassen los."},
      {"text:endless_unlock", "Gib den Code ein, der den Endlosmodus freischaltet.", "öffnet"},
      {"text:endless_board", "$0: die Bestenliste", "die besten Läufe hier"},
      {papers, "ZERBRECHLICH", "FRAGIL"},
      {news, "Rundfunkchor wird beim Neujahrskonzert singen", "Rundfunkchor singt"},
      {"assets/data/Ends.xml", "Der Pfeil traf einen der eigenen Wachleute.", "eurer eigenen"},
      {"assets/data/Ends.xml", "Der Schuss traf einen der eigenen Wachleute.", ""},
      // What the entrants say as a German speaks: a stay, a trade, a paper
      // handed over, the wages of the parcel man, the coats of the driver,
      // the price of the socks.
      {"assets/data/Speeches.txt", "Ich will nur auf die andere Seite.", "Nur hindurch"},
      {"assets/data/Speeches.txt", "Ich arbeite hier.", "Ich habe hier Arbeit."},
      {travelers, "Hier, meine Papiere, Inspektor.", "Meine Papiere, Inspektor."},
      {travelers, "Ich werde pro Paket bezahlt, nicht pro Stunde.", "Bezahlt pro Paket"},
      {travelers, "Ich habe alle Mäntel an, die ich besitze.", "Ich habe jeden Mantel angezogen"},
      {travelers, "Für Ihre Familie. Nur fünf Dollar.", "Nur fünf."},
      // The citation and the rule book's page as the other citations say
      // the cover.
      {facts, "Pass mit unbekanntem Ausstellungsort.", "Pass aus einem unbekannten Ausstellungsort."},
      {papers, "Ein Pass mit dastrevischem Einband wird einbehalten", "im Einband von Dastrevia"},
      {papers, "Ein Pass mit yelvarischem Einband wird einbehalten", "im Einband von Yelvaria"},
      {papers, "Ein Pass mit velmorischem Einband wird einbehalten", "im Einband von Velmora"},
      {papers, "ein Pass mit einem anderen Einband nicht.", "ein Pass in einem anderen Einband"},
      {"text:nightmsg_day1", "Der Kommandant sagt, für den ersten Tag reiche es.", "dein erster Tag reiche"},
      {"text:end_endless_code", "In deiner Schublade liegt eine Karte", "In deiner Schublade eine Karte"},
      // The pause's button goes on with the day; the night's goes on to
      // the next screen: two words for two things.
      {"text:menu_resume", "Fortsetzen", ""},
      // German quotes around what a text quotes.
      {"text:load_summary", "„$news“", ""},
      {"text:load_outside_story_box", "„$1“", ""},
      {"text:end_endless_code", "„Die Nachtschlange endet nie. Ihr Code ist $0.“", ""},
      {"text:story_screen_missing", "„$0“", ""},
  };
  for (const Wording& w : table) {
    const std::string text = read(w.where);
    EXPECT_NE(text.find(w.says), std::string::npos) << w.where << " does not say \"" << w.says << "\"";
    if (!w.notAnyMore.empty()) {
      EXPECT_EQ(text.find(w.notAnyMore), std::string::npos)
          << w.where << " still says \"" << w.notAnyMore << "\"";
    }
  }
  // Every interface text quotes in German quotes, never in straight ones.
  for (const auto& [id, text] : Lang::textHash)
    EXPECT_EQ(text.find('"'), std::string::npos) << id << ": " << text;
  // Two buttons of the pause, two words.
  EXPECT_NE(Lang::text.get("menu_resume"), Lang::text.get("menu_next"));
}

// The reworded lines of the entrants in the booth's own bubble, as the
// speech column shows them in German: a long line wraps between words, never
// inside one, and no row is wider than the bubble's text. The bubbles are
// drawn on build/german-reworded-bubbles-sheet.png.
TEST_F(GermanWordingTest, TheRewordedLinesWrapBetweenWordsInTheirBubbles) {
  const std::vector<std::string> lines = {
      "Ich will nur auf die andere Seite.",
      "Ich arbeite hier.",
      "Hier, meine Papiere, Inspektor.",
      "Ich werde pro Paket bezahlt, nicht pro Stunde. Guten Tag.",
      "Kalt, nicht wahr? Ich habe alle Mäntel an, die ich besitze.",
      "Warme Socken, Inspektor? Für Ihre Familie. Nur fünf Dollar.",
  };
  constexpr int32_t kRow = 64;
  kit::BitmapData sheet(200, kRow * static_cast<int32_t>(lines.size()), false, 0xFF2A2D33);
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    // Each is said in the pack as it is shown here.
    EXPECT_NE(readAsTheGameDoes(lines[i].starts_with("Ich will") || lines[i].starts_with("Ich arbeite")
                                    ? "assets/data/Speeches.txt"
                                    : "assets/data/Travelers.txt")
                  .find(lines[i]),
              std::string::npos);
    const auto bubble = ui::SpeechBubble::create(true);
    bubble->showText(lines[i]);
    bubble->set_revealT(1);
    const auto& rows = bubble->textField->debugRows();
    ASSERT_FALSE(rows.empty());
    std::string joined;
    for (const std::string& row : rows) {
      joined += (joined.empty() ? "" : " ") + StringUtil::trim(row);
      EXPECT_LE(bubble->textField->get_font()->getTextWidth(row), bubble->textField->finalWidth) << row;
    }
    EXPECT_EQ(joined, lines[i]) << "a word is broken between rows";
    EXPECT_LE(bubble->get_totalHeight(), kRow - 4);
    kit::Matrix at;
    at.translate(4, 4 + kRow * static_cast<double>(i));
    sheet.draw(*bubble, &at);
  }
  kit::Files::writeBytes(std::string(CHECKPOINT_BUILD_DIR) + "/german-reworded-bubbles-sheet.png",
                         sheet.encodePng());
}

// Every line an entrant's script says, in English and in German, is said
// in whole sentences: the bubble shows one of a line's alternatives (a
// ";" parts them), so an alternative that starts small or ends without a
// stop shows half a sentence. Drunik's "The case is under your desk; when
// the alarm goes, ..." gave either half, at random. Read from the script as
// the game's reader gets it from the pack, each alternative as the game's
// own speech makes it.
TEST_F(GermanWordingTest, EveryLineOfTheScriptsIsSaidInWholeSentences) {
  for (const std::string code : {"en", "de"}) {
    SCOPED_TRACE(code);
    ASSERT_NO_THROW(loc::Importer::load(code));
    const TabParser script = loc::Importer::getTabParser("assets/data/Travelers.txt");
    std::vector<std::string> lines;
    const std::function<void(const Node&)> collect = [&](const Node& node) {
      const auto& p = node.params;
      if (p.size() >= 2 && p[0] == "\"" && !(p.size() == 2 && p[1].starts_with("$")))
        lines.push_back(StringUtil::joinQuoted(p, " ", 1));
      for (const auto& child : node.nodes) collect(*child);
    };
    collect(*script.root);
    ASSERT_GT(lines.size(), 100u);
    size_t said = 0;
    data::Speeches::load();
    for (const std::string& line : lines) {
      // A line that names a speech of the speech file says that speech.
      if (data::Speeches::hasSpeech(line)) continue;
      std::set<std::string> alternatives;
      for (uint64_t seed = 1; seed <= 40; ++seed) {
        Random::seed(seed);
        alternatives.insert(data::Speech(line).text);
      }
      for (const std::string& text : alternatives) {
        ++said;
        // Its first letter, past quotes, a sigh's stars and an ellipsis.
        const size_t first = text.find_first_not_of("\"*.( \xE2\x80\x9E\x9C\xA6");
        const bool starts = first != std::string::npos && !(text[first] >= 'a' && text[first] <= 'z');
        bool ends = false;
        for (const char* stop : {".", "!", "?", "\xE2\x80\xA6", "\"", "\xE2\x80\x9C", "*", ")"})
          ends = ends || text.ends_with(stop);
        EXPECT_TRUE(starts && ends) << "\"" << text << "\" is half a sentence, of the line \"" << line
                                    << "\"";
      }
    }
    EXPECT_GT(said, lines.size());
  }
}

}  // namespace
