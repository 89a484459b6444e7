// Every text id the code asks for is in the built-in Text.xml, so that no
// player ever reads "null" where a text belongs; and the shipped language
// packs are what the game can load.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <pugixml.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "kit/Files.h"
#include "kit/Zip.h"
#include "media/Lang.h"
#include "media/loc/Importer.h"

namespace {

namespace fs = std::filesystem;

// The source with comments blanked out (line breaks kept), string, character
// and raw string literals left alone.
std::string stripComments(const std::string& src) {
  // Built character by character, with i as the one read position: each branch below moves it past
  // the whole piece it recognises.
  std::string out;
  out.reserve(src.size());
  size_t i = 0;
  while (i < src.size()) {
    const char c = src[i];
    // The skip stops on the line break and leaves it for the last branch to copy, so the stripped
    // text keeps as many lines as the source.
    if (c == '/' && i + 1 < src.size() && src[i + 1] == '/') {
      while (i < src.size() && src[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < src.size() && src[i + 1] == '*') {
      const size_t end = src.find("*/", i + 2);
      // A block comment that is never closed runs to the end of the text.
      const size_t stop = end == std::string::npos ? src.size() : end + 2;
      for (; i < stop; ++i)
        if (src[i] == '\n') out += '\n';
    } else if (c == 'R' && i + 1 < src.size() && src[i + 1] == '"') {
      // The text between the quote and the parenthesis belongs to the closing mark: for R"q(//
      // kept)q" the search is for )q", so a plain )" inside the literal does not end it.
      const size_t open = src.find('(', i);
      const std::string close = ")" + src.substr(i + 2, open - i - 2) + "\"";
      const size_t end = src.find(close, open);
      const size_t stop = end == std::string::npos ? src.size() : end + close.size();
      out.append(src, i, stop - i);
      i = stop;
    } else if (c == '"' || c == '\'') {
      out += c;
      ++i;
      // A literal also ends at the line break, so that a lone quote, such as the one in 1'000,
      // cannot hide more than the rest of its line. A backslash is copied together with the
      // character after it, so an escaped quote does not end the literal.
      while (i < src.size() && src[i] != c && src[i] != '\n') {
        if (src[i] == '\\' && i + 1 < src.size()) out += src[i++];
        out += src[i++];
      }
      if (i < src.size()) out += src[i++];
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

// Element n holds line n + 1 of the text, without its line break. A text ending in a line break
// gives a last empty line, and an empty text gives one empty line.
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// "month_1..month_12" stands for month_1 to month_12; anything else for
// itself.
std::vector<std::string> expandIds(const std::string& word) {
  static const std::regex range(R"(^([A-Za-z_]+)(\d+)\.\.([A-Za-z_]+)(\d+)$)");
  std::smatch m;
  // Different prefixes, as in day_1..month_3, make no range, and the word comes back whole as a
  // single id.
  if (!std::regex_match(word, m, range) || m[1] != m[3]) return {word};
  std::vector<std::string> ids;
  // Both ends are included, and the numbers are written without leading zeros: day_1..day_3 gives
  // day_1, day_2 and day_3. A range that runs downwards gives no ids.
  for (int n = std::stoi(m[2]); n <= std::stoi(m[4]); ++n) ids.push_back(m[1].str() + std::to_string(n));
  return ids;
}

// An id and the place that asks for it, written as path:line for the failure message.
struct Use {
  std::string id;
  std::string where;
};

// Every id the sources ask Lang for. A call whose id is computed must have
// a comment "Text ids: a_1..a_9 b" on its line or one of the three lines
// above naming the ids it can ask for.
std::vector<Use> collectUses(std::vector<std::string>& problems) {
  // The match takes in the opening parenthesis, so what follows it begins with the first argument.
  static const std::regex call(R"(Lang::(text|repl)\s*\.\s*(get|resolve)\s*\()");
  // Only a string directly followed by the closing parenthesis counts as a literal id; "day_" + n
  // or a second argument makes the call a computed one. The delimiter re is needed because the
  // pattern itself contains )".
  static const std::regex literal(R"re(^\s*"([^"\\]*)"\s*\))re");
  // The dot is allowed for the sake of ranges, so a full stop right after the last id would be
  // read as part of it.
  static const std::regex marker(R"(Text ids:((\s+[A-Za-z0-9_.]+)+))");
  std::vector<Use> uses;
  for (const auto& file : fs::recursive_directory_iterator(CHECKPOINT_SOURCE_DIR "/src")) {
    const std::string ext = file.path().extension().string();
    if (!file.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    const std::string raw = kit::Files::readText(file.path().string());
    const std::vector<std::string> rawLines = splitLines(raw);
    // Calls are looked for in the stripped lines and markers in the raw ones, since markers are
    // comments. Index n means the same line in both because stripping keeps the line breaks.
    const std::vector<std::string> lines = splitLines(stripComments(raw));
    const std::string name = fs::relative(file.path(), CHECKPOINT_SOURCE_DIR).string();
    for (size_t n = 0; n < lines.size(); ++n) {
      for (auto it = std::sregex_iterator(lines[n].begin(), lines[n].end(), call);
           it != std::sregex_iterator(); ++it) {
        const std::string where = name + ":" + std::to_string(n + 1);
        const std::string rest = it->suffix().str();
        std::smatch m;
        if (std::regex_search(rest, m, literal)) {
          uses.push_back({m[1], where});
          continue;
        }
        bool declared = false;
        // For n = 10 this looks at indexes 7 to 10; near the top of a file it starts at 0, as n -
        // 3 would wrap around in an unsigned type.
        for (size_t k = n >= 3 ? n - 3 : 0; k <= n && k < rawLines.size(); ++k) {
          std::smatch ids;
          if (!std::regex_search(rawLines[k], ids, marker)) continue;
          declared = true;
          std::istringstream words(ids[1].str());
          std::string word;
          while (words >> word)
            for (const std::string& id : expandIds(word)) uses.push_back({id, where});
        }
        if (!declared)
          problems.push_back(where + ": the id is computed and no \"Text ids:\" comment names it");
      }
    }
  }
  return uses;
}

std::set<std::string> idsOf(const std::string& path) {
  pugi::xml_document doc;
  const std::string text = kit::Files::readText(path);
  // An EXPECT and not an ASSERT, because ASSERT can only be used in functions that return nothing.
  EXPECT_TRUE(doc.load_buffer(text.data(), text.size())) << path;
  // The ids are read from Lang's shared table, so it is reset before loading to keep other texts
  // out, and again afterwards to leave none of these behind.
  Lang::reset();
  Lang::loadFromXml(doc, path);
  std::set<std::string> ids;
  for (const auto& [id, value] : Lang::textHash) ids.insert(id);
  Lang::reset();
  return ids;
}

const std::string kBuiltInText = CHECKPOINT_SOURCE_DIR "/content/assets/data/Text.xml";

}  // namespace

TEST(TextIdsTest, EveryIdTheCodeUsesIsInTheBuiltInTexts) {
  std::vector<std::string> problems;
  const std::vector<Use> uses = collectUses(problems);
  const std::set<std::string> known = idsOf(kBuiltInText);
  std::set<std::string> used;
  for (const Use& use : uses) {
    used.insert(use.id);
    if (known.count(use.id) == 0) problems.push_back(use.where + ": \"" + use.id + "\" is not in Text.xml");
  }
  // Unknown ids and undeclared calls share one list, and each is a failure that does not stop the
  // test, so one run shows them all.
  for (const std::string& problem : problems) ADD_FAILURE() << problem;
  // The scan itself works: these ids are certainly asked for.
  for (const char* id : {"wrap_hyphen", "date_verbose", "month_12", "day_31"})
    EXPECT_EQ(used.count(id), 1u) << id;
}

TEST(TextIdsTest, ScannerSeesThroughCommentsAndStrings) {
  const std::string src =
      "a // Lang::text.get(\"x\")\n"
      "/* Lang::text.get(\"y\")\n*/ b \"//not a comment\" 'c'\n"
      "R\"q(// kept)q\" d\n";
  // The block comment's own line break survives, which is why two breaks follow the a.
  EXPECT_EQ(stripComments(src), "a \n\n b \"//not a comment\" 'c'\nR\"q(// kept)q\" d\n");
  EXPECT_EQ(expandIds("day_1..day_3"), (std::vector<std::string>{"day_1", "day_2", "day_3"}));
  EXPECT_EQ(expandIds("plain_id"), (std::vector<std::string>{"plain_id"}));
}

TEST(TextIdsTest, ShippedPacksLoadAndTranslateKnownIds) {
  const std::set<std::string> known = idsOf(kBuiltInText);
  std::set<std::string> codes;
  for (const auto& entry : fs::directory_iterator(CHECKPOINT_SOURCE_DIR "/content/loc")) {
    if (!entry.is_directory()) continue;
    const std::string code = entry.path().filename().string();
    codes.insert(code);
    SCOPED_TRACE(code);
    const std::string textXml = entry.path().string() + "/data/Text.xml";
    if (fs::exists(textXml)) {
      // A pack may leave ids untranslated, but it may not bring one the built-in texts do not
      // have.
      for (const std::string& id : idsOf(textXml))
        EXPECT_EQ(known.count(id), 1u) << code << " translates \"" << id << "\", which English lacks";
    }
    // The pack as built beside the program holds the folder's files and
    // the pictures drawn in its language, and reads as the game reads it.
    const std::string built = std::string(CHECKPOINT_GAME_DIR "/loc/") + code + ".zip";
    const std::vector<uint8_t> bytes = kit::Files::readBytes(built);
    EXPECT_NO_THROW(loc::Importer::checkPack(bytes, built));
    std::set<std::string> names;
    for (const kit::ZipEntry& zipEntry : kit::Zip::read(bytes, built)) {
      // Entries have to be stored as they are, without compression.
      EXPECT_FALSE(zipEntry.compressed) << zipEntry.name;
      names.insert(zipEntry.name);
    }
    std::set<std::string> files;
    // Paths are taken relative to the language folder, as the names in the zip are. Comparing
    // whole sets catches a file left out as well as one too many.
    for (const auto& file : fs::recursive_directory_iterator(entry.path()))
      if (file.is_regular_file()) files.insert(fs::relative(file.path(), entry.path()).string());
    const fs::path pictures = fs::path(CHECKPOINT_BUILD_DIR) / "loc-pictures" / code;
    EXPECT_TRUE(fs::is_directory(pictures)) << pictures;
    // The check is repeated because EXPECT_TRUE goes on after a failure, and iterating over a
    // missing folder would throw.
    if (fs::is_directory(pictures))
      for (const auto& file : fs::recursive_directory_iterator(pictures))
        if (file.is_regular_file()) files.insert(fs::relative(file.path(), pictures).string());
    EXPECT_EQ(names, files);
  }
  EXPECT_EQ(codes.count("en"), 1u);
  EXPECT_GE(codes.size(), 2u);
}
