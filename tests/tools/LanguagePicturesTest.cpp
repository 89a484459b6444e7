// The pictures of the German language pack, as the game reads them with
// German chosen: each word drawn into a picture reads, from its pixels, in
// German, whole and inside its plate, clear of the plate's frame; no
// picture shows an English word of its English picture (names, units and
// codes excepted); and build/german-pictures-sheet.png shows every picture
// of the pack beside its English one.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "artgen/Build.h"
#include "artgen/Painter.h"
#include "artgen/Sources.h"
#include "kit/Files.h"
#include "media/Art.h"
#include "media/PxBitmapFont.h"
#include "media/loc/Importer.h"
#include "support/GamePack.h"
#include "support/InkReader.h"

// Named, not anonymous: the tests are compiled several files to a unit.
namespace language_pictures {

const std::string kArtDir = std::string(CHECKPOINT_SOURCE_DIR) + "/content/art";
const std::string kFontDir = std::string(CHECKPOINT_BUILD_DIR) + "/generated-assets/fonts";

struct ArtSources {
  artgen::Sources sources;
  std::unique_ptr<artgen::FontFolder> fonts;
};

ArtSources& art() {
  static ArtSources* a = [] {
    auto* made = new ArtSources;
    made->sources.addFolder(kArtDir);
    made->fonts = std::make_unique<artgen::FontFolder>(kFontDir);
    return made;
  }();
  return *a;
}

// A palette colour as the sources write it ("stampgreen@230").
uint32_t colour(const std::string& palette, const std::string& name) {
  const size_t at = name.find('@');
  const auto* entry = art().sources.palette(palette, "", 0).byName(name.substr(0, at));
  EXPECT_NE(entry, nullptr) << name;
  if (entry == nullptr) return 0;
  if (at == std::string::npos) return entry->argb;
  return (entry->argb & 0xFFFFFFu) | (static_cast<uint32_t>(std::stoi(name.substr(at + 1))) << 24);
}

// The game's asset pack and the German pack beside the program, loaded as
// the settings load a language.
void loadGerman() {
  loc::Importer::init();
  support::loadGamePack();
  loc::Importer::setLocDir(CHECKPOINT_GAME_DIR "/loc/");
  loc::Importer::load("de");
}

// A picture as the game reads it: the German pack's when it has one.
std::shared_ptr<kit::BitmapData> shown(const std::string& path) {
  return Art::getBitmapData("assets/" + path);
}

// A picture of the asset pack itself: the English one.
std::shared_ptr<kit::BitmapData> english(const std::string& path) {
  return Art::getBitmapData("assets/" + path, false);
}

}  // namespace language_pictures

using namespace language_pictures;

// Each word of a picture, read from the German pack's picture: the ink of
// the word's colour inside its plate (the plate's inside, without its
// frame) reads as the German word, whole, and stands at least a pixel clear
// of the plate's edges.
TEST(LanguagePicturesTest, EachPicturesWordsReadInGermanInsideTheirPlates) {
  loadGerman();
  struct Plate {
    std::string path;
    int32_t x, y, width, height;  // the plate's inside
    std::string font;
    std::string palette;
    std::string colour;
    std::string german;  // lines joined by "\n"
    int32_t scale = 1;
    int32_t spacing = 0;
  };
  std::vector<Plate> plates = {
      // The ink stamps: the word on the stamp's band, and on its imprint
      // inside the imprint's inner frame (the reason ink between its rules).
      {"StampBotApproved.png", 3, 6, 50, 7, "small_narrow", "game", "paper", "EINGELASSEN"},
      {"StampBotDenied.png", 3, 6, 50, 7, "small_narrow", "game", "paper", "ABGEWIESEN"},
      {"InkApproved.png", 3, 3, 46, 18, "small_narrow", "game", "stampgreen@230", "EINGELASSEN"},
      {"InkDenied.png", 3, 3, 46, 18, "small_narrow", "game", "stampred@230", "ABGEWIESEN"},
      {"InkReason.png", 0, 1, 40, 8, "small_narrow", "game", "amber@230", "VERMERKT"},
      // The morning paper: the masthead between its ornaments, above the
      // rules; the stamps inside their double frames (and the inner one's
      // rounded corners).
      {"News.png", 30, 2, 301, 28, "title_news", "news", "ink", "DER VELMORISCHE MORGEN"},
      {"News.png", 30, 2, 301, 28, "small_tight", "news", "newsdate", "AUSGABE KELMSTAD"},
      {"news/StampWanted.png", 3, 3, 52, 11, "large", "news", "stampred", "GESUCHT"},
      {"news/StampUrgent.png", 3, 3, 52, 11, "large", "news", "stampred", "EILT"},
      {"news/StampOfficial.png", 3, 3, 52, 11, "large", "news", "navy", "AMTLICH"},
      // The load screen's new-game card, released and pressed: right of its
      // star, inside its rim.
      {"LoadButtonNew.png", 13, 1, 45, 26, "small_tight", "game", "celadon", "NEUES\nSPIEL"},
      {"LoadButtonNew.png", 13, 30, 45, 26, "small_tight", "game", "chalk", "NEUES\nSPIEL"},
      // Endless: the title plate inside its rules, the scoreboard's label
      // between its rivet and its first well.
      {"EndlessTitle.png", 5, 4, 190, 30, "title_tall", "game", "chalk", "ENDLOSE SCHICHT", 2, 0},
      {"EndlessScore.png", 6, 2, 25, 18, "small_tight", "game", "sage", "LAUF"},
      // The title page's subtitle under the name.
      {"Title.png", 1, 40, 438, 16, "regular", "game", "haze", "DIE GRENZE BEI KELMSTAD", 1, 1},
      // The bulletin's note, left of its arrow; the rule book's upgrade notes.
      {"rerivi/BulletinPagesNote.png", 1, 1, 58, 10, "small_tight", "game", "slate", "MEHR SEITEN"},
      {"rerivi/RulesUpgrade0.png", 1, 1, 228, 12, "small_tight", "game", "pine",
       "VERBESSERUNG: LEERTASTE ÖFFNET DEN PRÜFMODUS"},
      {"rerivi/RulesUpgrade1.png", 1, 1, 228, 12, "small_tight", "game", "pine",
       "VERBESSERUNG: TAB-TASTE ÖFFNET DIE STEMPEL"},
      {"rerivi/RulesUpgrade2.png", 1, 1, 228, 12, "small_tight", "game", "pine",
       "VERBESSERUNG: REITER ÖFFNEN DAS REGELBUCH"},
      {"rerivi/RulesUpgrade3.png", 1, 1, 228, 12, "small_tight", "game", "pine",
       "VERBESSERUNG: DOPPELKLICK ZUM PRÜFEN"},
      {"rerivi/RulesUpgrade4.png", 1, 1, 228, 12, "small_tight", "game", "pine",
       "VERBESSERUNG: ZWEI FINGER ZIEHEN ZWEI PAPIERE"},
  };
  // The achievements' banners: the word and the name right of the medal's
  // divider, inside the banner's rim.
  const std::vector<std::pair<std::string, std::string>> achievements = {
      {"FirstShift", "Erste Schicht"},
      {"SharpEyes", "Scharfe Augen"},
      {"WarmHome", "Warmes Heim"},
      {"Corvane", "Die Corvane"},
      {"Contraband", "Schmuggelware"},
      {"FeverWall", "Fieberwall"},
      {"DiplomaticPouch", "Diplomatengepäck"},
      {"OpenDoor", "Offene Tür"},
      {"SteadyHand", "Ruhige Hand"},
      {"AcrossTheRiver", "Über den Fluss"},
      {"FaithfulServant", "Treuer Diener"},
  };
  for (const auto& [id, name] : achievements) {
    plates.push_back(
        {"achievements/" + id + ".png", 32, 1, 103, 29, "small_tight", "game", "haze", "ERFOLG"});
    plates.push_back({"achievements/" + id + ".png", 32, 1, 103, 29, "regular", "game", "chalk", name});
  }
  // The credits, line by line (each line's band of rows, the picture's
  // width): the headings and the names of the body.
  const std::vector<std::tuple<int32_t, std::string, std::string, std::string>> credits = {
      {22, "regular", "haze", "DIE GRENZE BEI KELMSTAD"},
      {50, "small_tight", "haze", "EIN SPIEL VOM"},
      {60, "regular", "chalk", "checkpoint-Team"},
      {82, "small_tight", "haze", "ENTWURF, PROGRAMM UND TEXTE"},
      {92, "regular", "chalk", "checkpoint-Team"},
      {114, "small_tight", "haze", "BILDER"},
      {124, "regular", "chalk", "mit eigenen Werkzeugen aus Text gezeichnet"},
      {146, "small_tight", "haze", "SCHRIFT"},
      {156, "regular", "chalk", "eigene Zeichen, Pixel für Pixel"},
      {178, "small_tight", "haze", "KLÄNGE UND MUSIK"},
      {188, "regular", "chalk", "nach eigenen Rezepten synthetisiert"},
      {220, "small_tight", "haze", "ERSTELLT MIT (JEWEILS UNTER EIGENER LIZENZ)"},
      {232, "regular", "chalk", "SDL 2 - zlib-Lizenz"},
      {244, "regular", "chalk", "pugixml - MIT-Lizenz"},
      {256, "regular", "chalk", "PCRE2 - BSD-Lizenz"},
      {268, "regular", "chalk", "stb_image - gemeinfrei"},
      {280, "regular", "chalk", "libbacktrace - BSD-Lizenz"},
      {292, "regular", "chalk", "zlib - zlib-Lizenz"},
      {304, "regular", "chalk", "libstdc++ - GPL 3, mit Laufzeitausnahme"},
      {316, "regular", "chalk", "Ogg Vorbis - BSD-Lizenz"},
      {348, "small_tight", "haze", "UNSER DANK GILT"},
      {358, "regular", "chalk", "allen, die in der Schlange standen,"},
      {370, "regular", "chalk", "und allen Inspektoren, die gespielt haben"},
      {436, "regular", "haze", "Danke fürs Spielen."},
      {464, "small_tight", "iron", "HERGESTELLT IN VELMORA"},
  };
  for (const auto& [y, font, ink, text] : credits)
    plates.push_back({"Credits.png", 0, y - 3, 320, 13, font, "game", ink, text, 1, y == 22 ? 1 : 0});
  // The stamp at the credits' end, inside its double frame.
  plates.push_back({"Credits.png", 103, 399, 114, 20, "ui_large", "game", "stampgreen", "GENEHMIGT", 1, 2});

  for (const Plate& p : plates) {
    SCOPED_TRACE(p.path + ": " + p.german);
    EXPECT_TRUE(loc::Importer::hasFile("assets/" + p.path)) << "the German pack has no " << p.path;
    const auto picture = shown(p.path);
    const support::InkRead read =
        support::readInk(*picture, p.x, p.y, p.width, p.height, colour(p.palette, p.colour),
                         *art().fonts->font(p.font), p.scale, p.spacing);
    EXPECT_EQ(read.text, p.german);
    EXPECT_GE(read.left, p.x + 1) << "the word touches the plate's left edge";
    EXPECT_GE(read.top, p.y + 1) << "the word touches the plate's top edge";
    EXPECT_LE(read.right, p.x + p.width - 2) << "the word touches the plate's right edge";
    EXPECT_LE(read.bottom, p.y + p.height - 2) << "the word touches the plate's bottom edge";
  }
}

namespace language_pictures {

// A word as its inked pixels, written in a font at a scale.
struct WordInk {
  std::string word;
  int32_t width = 0, height = 0;
  std::vector<std::pair<int32_t, int32_t>> ink;
  std::vector<std::pair<int32_t, int32_t>> blank;  // the box's other pixels
};

WordInk inkOfWord(pxBitmapFont::PxBitmapFont& font, const std::string& word, int32_t spacing, int32_t scale) {
  const int32_t w = font.getTextWidth(word, spacing) + 16, h = font.getFontHeight() + 16;
  kit::BitmapData canvas(w, h, true, 0);
  font.render(canvas, word, 0xFFFFFF, 1.0, 8, 8, spacing);
  int32_t left = w, top = h, right = -1, bottom = -1;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      if ((canvas.getPixel32(x, y) >> 24) != 0) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  WordInk out;
  out.word = word;
  if (right < 0) return out;
  out.width = (right - left + 1) * scale;
  out.height = (bottom - top + 1) * scale;
  for (int32_t y = 0; y < out.height; ++y)
    for (int32_t x = 0; x < out.width; ++x) {
      const bool inked = (canvas.getPixel32(left + x / scale, top + y / scale) >> 24) != 0;
      (inked ? out.ink : out.blank).push_back({x, y});
    }
  return out;
}

// Whether the picture shows the word: its ink in one colour, the rest of
// its box in others, and two columns beside it free of that colour (so
// that it is a word of its own, not the middle of a longer one).
bool shows(const kit::BitmapData& picture, const WordInk& word) {
  if (word.ink.empty()) return false;
  const auto [ix, iy] = word.ink.front();
  for (int32_t y = 0; y + word.height <= picture.get_height(); ++y)
    for (int32_t x = 0; x + word.width <= picture.get_width(); ++x) {
      const uint32_t c = picture.getPixel32(x + ix, y + iy);
      if ((c >> 24) == 0) continue;
      bool match = true;
      for (const auto& [dx, dy] : word.ink)
        if (picture.getPixel32(x + dx, y + dy) != c) {
          match = false;
          break;
        }
      if (!match) continue;
      for (const auto& [dx, dy] : word.blank)
        if (picture.getPixel32(x + dx, y + dy) == c) {
          match = false;
          break;
        }
      // A column of that colour from a row above the word to a row below
      // it is a frame or a rule, not a letter.
      auto clear = [&](int32_t px) {
        if (px < 0 || px >= picture.get_width()) return true;
        bool any = false, rule = true;
        for (int32_t dy = -1; dy <= word.height; ++dy) {
          const int32_t py = y + dy;
          const bool ink = py >= 0 && py < picture.get_height() && picture.getPixel32(px, py) == c;
          if (dy >= 0 && dy < word.height) any = any || ink;
          rule = rule && ink;
        }
        return !any || rule;
      };
      for (const int32_t dx : {-2, -1, word.width, word.width + 1}) match = match && clear(x + dx);
      if (match) return true;
    }
  return false;
}

// Every "text" line of a picture and of the parts it places: its font,
// spacing, scale and English text.
struct TextCommand {
  std::string font;
  std::string text;
  int32_t spacing = 0;
  int32_t scale = 1;
};

std::vector<TextCommand> textsOf(const artgen::Definition& def) {
  std::vector<TextCommand> texts;
  std::set<const artgen::Definition*> seen;
  std::function<void(const artgen::Definition&)> walkDef;
  std::function<void(const Node&)> walk = [&](const Node& n) {
    if (!n.params.empty()) {
      const auto& p = n.params;
      if (p[0] == "text" && p.size() >= 6) {
        TextCommand t{p[3], p[5]};
        for (size_t i = 6; i + 1 < p.size(); ++i) {
          if (p[i] == "spacing") t.spacing = std::stoi(p[i + 1]);
          if (p[i] == "scale") t.scale = std::stoi(p[i + 1]);
        }
        texts.push_back(t);
        return;
      }
      if ((p[0] == "place" || p[0] == "tile") && p.size() > 1)
        if (const auto* placed = art().sources.find(p[1])) walkDef(*placed);
    }
    for (const auto& c : n.nodes) walk(*c);
  };
  walkDef = [&](const artgen::Definition& d) {
    if (seen.insert(&d).second) walk(*d.node);
  };
  walkDef(def);
  return texts;
}

}  // namespace language_pictures

// Every word the English pictures show (read in the English picture from
// its pixels, to be sure the search sees it) is gone from the picture the
// game shows in German; only names, units and codes stay.
TEST(LanguagePicturesTest, NoPictureInGermanShowsAnEnglishWordOfItsEnglishPicture) {
  loadGerman();
  // The game's name, places, the libraries' names and licences' initials,
  // units, the flats' numbers, and the words German spells alike.
  const std::set<std::string> stay = {
      "CHECKPOINT", "KELMSTAD",  "VELMORA",      "Corvane",   "SDL", "zlib", "pugixml", "MIT", "PCRE2",
      "BSD",        "stb_image", "libbacktrace", "libstdc++", "GPL", "Ogg",  "Vorbis",  "cm",  "kg",
      "C5",         "C6",        "C7",           "C8",        "IN",  "in",   "Hand"};
  int32_t words = 0;
  std::set<std::string> pictures;
  for (const auto& def : art().sources.definitions()) {
    if (def.kind == artgen::Kind::Part) continue;
    const auto texts = textsOf(def);
    if (texts.empty()) continue;
    const auto englishPicture = english(def.name);
    const auto germanPicture = shown(def.name);
    for (const TextCommand& t : texts) {
      std::istringstream in(t.text);
      std::string word;
      while (in >> word) {
        int32_t letters = 0;
        for (const unsigned char c : word) letters += std::isalpha(c) ? 1 : 0;
        if (letters < 2 || stay.count(word) != 0) continue;
        SCOPED_TRACE(def.name + ": \"" + word + "\" of \"" + t.text + "\"");
        const WordInk ink = inkOfWord(*art().fonts->font(t.font), word, t.spacing, t.scale);
        ASSERT_TRUE(shows(*englishPicture, ink)) << "the search does not see the word in English";
        EXPECT_FALSE(shows(*germanPicture, ink)) << "the German picture shows the English word";
        ++words;
        pictures.insert(def.name);
      }
    }
  }
  // The stamps, the paper, the title and credits, the load and endless
  // screens, the achievements, the bulletin and the rule book's notes.
  EXPECT_GE(pictures.size(), 30u);
  EXPECT_GE(words, 100);
}

// build/german-pictures-sheet.png: every picture of the German pack beside
// the English one, as the game reads them.
TEST(LanguagePicturesTest, WritesTheSheetOfTheGermanPictures) {
  loadGerman();
  std::vector<std::pair<artgen::Result, artgen::Result>> pairs;
  for (const auto& [path, bytes] : loc::Importer::get_files()) {
    if (!path.ends_with(".png")) continue;
    const std::string below = path.substr(std::string("assets/").size());
    ASSERT_TRUE(Art::has(path)) << path << " replaces no picture of the asset pack";
    artgen::Result en, de;
    en.path = below;
    en.bitmap = english(below);
    de.path = below;
    de.bitmap = shown(below);
    // The same size: the screens lay the pictures out by their sizes.
    EXPECT_EQ(de.bitmap->get_width(), en.bitmap->get_width()) << path;
    EXPECT_EQ(de.bitmap->get_height(), en.bitmap->get_height()) << path;
    pairs.emplace_back(en, de);
  }
  EXPECT_GE(pairs.size(), 30u);
  auto sheet = artgen::translationSheet(pairs, *art().fonts->font("regular"), "de", 1600, 2);
  kit::Files::writeBytes(std::string(CHECKPOINT_BUILD_DIR) + "/german-pictures-sheet.png",
                         sheet->encodePng());
}
