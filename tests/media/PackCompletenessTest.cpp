// A language pack offered in the settings is a whole one: every text of the
// story that a pack can carry (speech, news, nights, papers, rules, endings,
// bulletins and the interface) has a translation in every shipped pack, the
// translations keep the English text's replacement tokens, no row of a pack
// has lost its English text, and the game's own readers read the story in
// the pack's language. A pack that misses texts fails with each missing one
// named, and the list is written to build/loc-<code>-missing.csv in the
// pack's own format, ready to be filled in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <vector>

#include "core/CsvTable.h"
#include "core/TabParser.h"
#include "data/Days.h"
#include "data/Ends.h"
#include "data/Facts.h"
#include "data/News.h"
#include "data/Nights.h"
#include "data/PaperDefs.h"
#include "data/Speeches.h"
#include "data/Travelers.h"
#include "kit/Files.h"
#include "media/loc/Extractors.h"
#include "media/loc/Importer.h"
#include "support/GamePack.h"

namespace {

namespace fs = std::filesystem;

struct Offer {
  std::string context;
  std::string english;
};

std::string sourceOf(const std::string& path) { return CHECKPOINT_SOURCE_DIR "/content/" + path; }

// The speech ids: a script's line that is one of them says that speech
// and is no text of its own.
std::set<std::string> speechIds() {
  std::set<std::string> ids;
  const TabParser parser(kit::Files::readText(sourceOf("assets/data/Speeches.txt")));
  for (const auto& node : parser.root->nodes)
    if (!node->params.empty()) ids.insert(node->params[0]);
  return ids;
}

// Every text the extractors offer in the built-in English data files, once
// per context and key, in file order.
std::vector<Offer> englishOffers() {
  std::vector<Offer> offers;
  std::set<std::pair<std::string, int32_t>> seen;
  const std::set<std::string> speeches = speechIds();
  const loc::EntryFunc collect = [&](const std::string& context, const std::shared_ptr<loc::Entry>& entry) {
    const std::string text = entry->get_text();
    const int32_t key = loc::Importer::makeEnKey(text);
    if (text.empty() || key == 0 || speeches.count(text) != 0 || !seen.insert({context, key}).second) return;
    offers.push_back({context, text});
  };
  std::set<std::string> done;
  for (const loc::XmlExtractor& extractor : loc::Extractors::get_xml()) {
    if (!done.insert("xml " + extractor.filename).second || !fs::exists(sourceOf(extractor.filename)))
      continue;
    pugi::xml_document doc;
    const std::string text = kit::Files::readText(sourceOf(extractor.filename));
    EXPECT_TRUE(doc.load_buffer(text.data(), text.size())) << extractor.filename;
    for (const loc::XmlExtractor& each : loc::Extractors::get_xml())
      if (each.filename == extractor.filename) each.run(doc, collect);
  }
  for (const loc::TabExtractor& extractor : loc::Extractors::get_tab()) {
    if (!done.insert("tab " + extractor.filename).second || !fs::exists(sourceOf(extractor.filename)))
      continue;
    const TabParser parser(kit::Files::readText(sourceOf(extractor.filename)));
    for (const loc::TabExtractor& each : loc::Extractors::get_tab())
      if (each.filename == extractor.filename) each.run(parser.root, collect);
  }
  for (const loc::CsvExtractor& extractor : loc::Extractors::get_csv()) {
    if (!done.insert("csv " + extractor.filename).second || !fs::exists(sourceOf(extractor.filename)))
      continue;
    CsvTable table(kit::Files::readText(sourceOf(extractor.filename)));
    for (const loc::CsvExtractor& each : loc::Extractors::get_csv())
      if (each.filename == extractor.filename) each.run(table, collect);
  }
  return offers;
}

struct Row {
  std::string english;
  std::string translation;
  size_t line = 0;
};

// The rows of a pack's Loc.csv by context and key of the English text.
std::map<std::pair<std::string, int32_t>, Row> packRows(const std::string& path) {
  std::map<std::pair<std::string, int32_t>, Row> rows;
  const CsvTable table(kit::Files::readText(path));
  for (size_t i = 0; i < table.rows.size(); ++i) {
    const std::vector<std::string>& row = table.rows[i];
    if (row.empty()) continue;
    Row entry{row.size() > 1 ? row[1] : "", row.size() > 2 ? row[2] : "", i + 2};
    const auto key = std::make_pair(row[0], loc::Importer::makeEnKey(entry.english));
    EXPECT_EQ(rows.count(key), 0u) << path << ": row " << entry.line << " repeats " << row[0] << " \""
                                   << entry.english << "\"";
    rows[key] = entry;
  }
  return rows;
}

// What a translation must keep of its English text, sorted: the
// replacement tokens ("$name", "$0", "${Path/Fact}"), the speaker switches
// ("[m]", "[/f]"), the inspector's mark "@" that begins an alternative and
// the pause "~".
std::vector<std::string> tokensOf(const std::string& text) {
  std::vector<std::string> tokens;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '$') {
      size_t end = i + 1;
      if (end < text.size() && text[end] == '{') {
        end = text.find('}', end);
        end = end == std::string::npos ? text.size() : end + 1;
      } else {
        while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_'))
          ++end;
      }
      tokens.push_back(text.substr(i, end - i));
    } else if (c == '[') {
      const size_t end = text.find(']', i);
      if (end != std::string::npos && end - i <= 3) tokens.push_back(text.substr(i, end - i + 1));
    } else if (c == '@' || c == '~') {
      tokens.push_back(std::string(1, c));
    }
  }
  std::sort(tokens.begin(), tokens.end());
  return tokens;
}

// A text of prose needs its own translation; names, ids, numbers and
// marks ("Kelmstad", "Port Lisane", "M", "1982") read the same in every
// language. Prose is any word of two or more letters in lower case.
bool isProse(const std::string& source) {
  // Replacement tokens and written line breaks are no words.
  std::string text = source;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      text[i] = text[i + 1] = ' ';
    } else if (text[i] == '$') {
      size_t end = i + 1;
      while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_'))
        ++end;
      std::fill(text.begin() + static_cast<std::ptrdiff_t>(i),
                text.begin() + static_cast<std::ptrdiff_t>(end), ' ');
      i = end - 1;
    }
  }
  // Bytes of UTF-8 sequences are letters of the word they stand in.
  auto letter = [&](size_t at) {
    const auto c = static_cast<unsigned char>(text[at]);
    return c >= 0x80 || std::isalpha(c) != 0;
  };
  size_t i = 0;
  while (i < text.size()) {
    if (!letter(i)) {
      ++i;
      continue;
    }
    size_t end = i;
    bool lower = true;
    while (end < text.size() && letter(end)) {
      if (std::isupper(static_cast<unsigned char>(text[end]))) lower = false;
      ++end;
    }
    if (lower && end - i >= 2) return true;
    i = end;
  }
  return false;
}

std::string csvCell(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::map<std::string, std::string> textItems(const std::string& path) {
  pugi::xml_document doc;
  const std::string text = kit::Files::readText(path);
  EXPECT_TRUE(doc.load_buffer(text.data(), text.size())) << path;
  std::map<std::string, std::string> items;
  for (const pugi::xml_node item : doc.child("texts").children("item"))
    items[item.attribute("id").value()] = item.child("t").text().get();
  return items;
}

// The translated packs beside the built-in English.
std::vector<std::string> translatedPacks() {
  std::vector<std::string> codes;
  for (const auto& entry : fs::directory_iterator(CHECKPOINT_SOURCE_DIR "/content/loc"))
    if (entry.is_directory() && entry.path().filename() != "en")
      codes.push_back(entry.path().filename().string());
  std::sort(codes.begin(), codes.end());
  return codes;
}

}  // namespace

TEST(PackCompletenessTest, TheEnglishSourceOffersTheStory) {
  // The collection itself sees every file a pack translates: a text of
  // each kind from our content is among the offers.
  const std::vector<Offer> offers = englishOffers();
  std::set<std::string> prefixes;
  for (const Offer& offer : offers) prefixes.insert(offer.context.substr(0, offer.context.find(':') + 1));
  for (const char* prefix :
       {"speech:", "traveler:", "news:", "night:", "paper:", "end:", "face:", "bulletin:"})
    EXPECT_EQ(prefixes.count(prefix), 1u) << prefix;
  auto has = [&](const std::string& context, const std::string& english) {
    return std::any_of(offers.begin(), offers.end(),
                       [&](const Offer& o) { return o.context == context && o.english == english; });
  };
  EXPECT_TRUE(has("news:KELMSTAD_REOPENS", "Kelmstad checkpoint opens again"));
  EXPECT_TRUE(isProse("Only citizens of Velmora may enter."));
  EXPECT_FALSE(isProse("Port Lisane"));
  EXPECT_FALSE(isProse("M"));
  EXPECT_FALSE(isProse("Květa"));
  EXPECT_FALSE(isProse("$date\\n$style"));
  EXPECT_EQ(tokensOf("$name of $nation, $0."), (std::vector<std::string>{"$0", "$name", "$nation"}));
  EXPECT_EQ(tokensOf("@Hm.;@${Speech/Name}?~ [m]sir[/m]"),
            (std::vector<std::string>{"${Speech/Name}", "@", "@", "[/m]", "[m]", "~"}));
}

TEST(PackCompletenessTest, EveryShippedPackTranslatesEveryStoryText) {
  const std::vector<Offer> offers = englishOffers();
  const std::vector<std::string> codes = translatedPacks();
  ASSERT_FALSE(codes.empty());
  for (const std::string& code : codes) {
    SCOPED_TRACE(code);
    const std::string csvPath = CHECKPOINT_SOURCE_DIR "/content/loc/" + code + "/data/Loc.csv";
    std::map<std::pair<std::string, int32_t>, Row> rows = packRows(csvPath);
    std::string missing = "context,english,translation\n";
    size_t missingCount = 0;
    for (const Offer& offer : offers) {
      const auto found = rows.find({offer.context, loc::Importer::makeEnKey(offer.english)});
      if (found == rows.end() || found->second.translation.empty()) {
        missing += offer.context + "," + csvCell(offer.english) + ",\n";
        ++missingCount;
        continue;
      }
      const Row& row = found->second;
      if (isProse(offer.english)) {
        EXPECT_NE(row.translation, offer.english)
            << csvPath << ": row " << row.line << " is still English: " << offer.english;
      }
      EXPECT_EQ(tokensOf(row.translation), tokensOf(offer.english))
          << csvPath << ": row " << row.line << " changes the replacement tokens of \"" << offer.english
          << "\"";
      rows.erase(found);
    }
    // What is left translates a text that is no longer in the story.
    for (const auto& [key, row] : rows)
      ADD_FAILURE() << csvPath << ": row " << row.line << " (" << key.first << ") translates \""
                    << row.english << "\", which no English file holds any more";
    const std::string listPath = std::string(CHECKPOINT_BUILD_DIR "/loc-") + code + "-missing.csv";
    std::ofstream(listPath, std::ios::binary) << missing;
    EXPECT_EQ(missingCount, 0u) << "texts without a translation, listed in " << listPath;

    // The interface: every id of the English Text.xml, prose in the
    // pack's own words.
    const auto english = textItems(CHECKPOINT_SOURCE_DIR "/content/assets/data/Text.xml");
    const auto translated = textItems(CHECKPOINT_SOURCE_DIR "/content/loc/" + code + "/data/Text.xml");
    for (const auto& [id, text] : english) {
      const auto found = translated.find(id);
      if (found == translated.end()) {
        ADD_FAILURE() << code << "/data/Text.xml lacks \"" << id << "\"";
        continue;
      }
      // The letters a typing error may swap in are no words.
      if (isProse(text) && id != "env_typochars") {
        EXPECT_NE(found->second, text) << id << " is still English";
      }
      EXPECT_EQ(tokensOf(found->second), tokensOf(text)) << id;
    }
  }
}

TEST(PackCompletenessTest, TheReadersReadTheStoryInThePacksLanguage) {
  // Read the way the game reads after the language is chosen: the shipped
  // pack beside the program over the built asset pack.
  support::loadGamePack();
  loc::Importer::setLocDir(CHECKPOINT_GAME_DIR "/loc/");
  for (const std::string& code : translatedPacks()) {
    SCOPED_TRACE(code);
    ASSERT_NO_THROW(loc::Importer::load(code));
    // Every reader that takes translated texts reads them without a fault.
    EXPECT_NO_THROW(data::Facts::load());
    EXPECT_NO_THROW(data::PaperDefs::loadAll());
    EXPECT_NO_THROW(data::Travelers::load());
    EXPECT_NO_THROW(data::Speeches::load());
    EXPECT_NO_THROW(data::News::load());
    EXPECT_NO_THROW(data::Nights::load());
    EXPECT_NO_THROW(data::Ends::load());
    EXPECT_NO_THROW(data::Days::loadTable());
    // A headline of the first morning comes out of the pack, not English.
    const TabParser news = loc::Importer::getTabParser("assets/data/News.txt");
    std::string headline;
    for (const auto& node : news.root->nodes)
      if (!node->params.empty() && node->params[0] == "KELMSTAD_REOPENS" && !node->nodes.empty())
        for (size_t i = 1; i < node->nodes[0]->params.size(); ++i)
          headline += (i > 1 ? " " : "") + node->nodes[0]->params[i];
    EXPECT_FALSE(headline.empty());
    EXPECT_NE(headline, "Kelmstad checkpoint opens again");
  }
}
