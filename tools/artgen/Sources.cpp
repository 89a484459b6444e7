/*
 * Turns the text of picture sources into palettes and definitions that can be looked up by name.
 * The text is parsed into a node tree, then the palette nodes fill palettes_, and the other
 * top-level nodes fill definitions_ and index_. A base palette has to be added before the palettes
 * derived from it, because its colours are copied at that moment. A definition only keeps its
 * palette's name, which is not looked up here. A fault in the text ends the reading with a
 * SourceError, and whatever was added before it stays.
 */
#include "artgen/Sources.h"

#include <algorithm>
#include <set>

#include "core/TabParser.h"
#include "kit/Ascii.h"
#include "kit/Files.h"

namespace artgen {

// Callers count on this not returning: palette() dereferences its iterator right after the check,
// which would be undefined for an unknown name.
void fail(const std::string& file, int32_t line, const std::string& message) {
  throw SourceError(file + ":" + std::to_string(line) + ": " + message);
}

// In a palette built by addPalette the first match is the only one, since a repeated name or
// letter is refused there. The pointer leads into entries and is valid only while that vector
// stays unchanged.
const Palette::Entry* Palette::byName(std::string_view colourName) const {
  for (const auto& e : entries)
    if (e.name == colourName) return &e;
  return nullptr;
}

const Palette::Entry* Palette::byLetter(char letter) const {
  for (const auto& e : entries)
    if (e.letter == letter) return &e;
  return nullptr;
}

// Reads "0xAARRGGBB" (exactly eight hexadecimal digits).
bool parseArgb(std::string_view token, uint32_t& out) {
  if (token.size() != 10 || token[0] != '0' || (token[1] != 'x' && token[1] != 'X')) return false;
  uint32_t v = 0;
  for (size_t i = 2; i < token.size(); ++i) {
    const int d = kit::ascii::hexValue(token[i]);
    if (d < 0) return false;
    // Eight digits of four bits fill v exactly, so nothing overflows: after "0x80" v is 128, and
    // the six digits that follow shift it into the top byte.
    v = v * 16 + static_cast<uint32_t>(d);
  }
  out = v;
  return true;
}

bool isWholeNumber(std::string_view token) {
  size_t i = 0;
  if (!token.empty() && token[0] == '-') i = 1;
  // A lone "-" has no digits and is refused. Nine digits at most keeps the value within 999999999,
  // so std::stoi in wholeNumber cannot overflow.
  if (i >= token.size() || token.size() - i > 9) return false;
  for (; i < token.size(); ++i)
    if (!kit::ascii::isDigit(token[i])) return false;
  return true;
}

// Index 0 is the keyword itself, so a header's width is value 2 and its height value 3.
int32_t wholeNumber(const std::string& file, const Node& node, size_t index) {
  if (index >= node.params.size()) fail(file, node.line, "\"" + node.word(0) + "\" needs more values");
  const std::string& token = node.params[index];
  if (!isWholeNumber(token)) fail(file, node.line, "expected a whole number, found \"" + token + "\"");
  return std::stoi(token);
}

void checkAssetPath(const std::string& file, const Node& node, const std::string& path,
                    std::string_view suffix) {
  bool ok = !path.empty() && path.front() != '/' && path.ends_with(suffix) && path.size() > suffix.size();
  size_t start = 0;
  // For "ui/a.png" the parts are "ui" and "a.png"; start then becomes 9, past the size of 8, and
  // the loop ends. In "ui//a.png" the second part is empty and the path is refused.
  while (ok && start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string_view part(path.data() + start, end - start);
    // The empty test must come first, as front() is undefined on an empty view. The last test also
    // refuses hidden names such as ".old/a.png".
    if (part.empty() || part == "." || part == ".." || part.front() == '.') ok = false;
    for (char c : part)
      if (!(isLetterOrDigit(c) || c == '_' || c == '-' || c == '.')) ok = false;
    start = end + 1;
  }
  if (!ok)
    fail(file, node.line,
         "\"" + path + "\" is not a path below assets/ ending in " + std::string(suffix) +
             " (letters, digits, _ - . and / only)");
}

namespace {

// Checks characters only, not structure: "a//b" passes here, while checkAssetPath would refuse it.
bool validName(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name)
    if (!(isLetterOrDigit(c) || c == '_' || c == '-' || c == '.' || c == '/')) return false;
  return true;
}

}  // namespace

void Sources::addPalette(const std::string& file, const std::shared_ptr<Node>& node) {
  const auto& p = node->params;
  if (p.size() != 2 && !(p.size() == 4 && p[2] == "from"))
    fail(file, node->line, "a palette line is \"palette NAME\" or \"palette NAME from BASE\"");
  if (!validName(p[1])) fail(file, node->line, "\"" + p[1] + "\" is not a palette name");
  if (palettes_.count(p[1]) != 0) fail(file, node->line, "the palette \"" + p[1] + "\" is defined twice");
  Palette palette;
  palette.name = p[1];
  palette.file = file;
  palette.line = node->line;
  // The entries are copied, so recolouring them leaves the base as it was. A palette naming itself
  // as base is unknown here, because it is stored only at the end.
  if (p.size() == 4) palette.entries = this->palette(p[3], file, node->line).entries;
  const size_t inherited = palette.entries.size();
  for (const auto& child : node->nodes) {
    const auto& c = child->params;
    if (c.size() != 3) fail(file, child->line, "a palette colour is \"LETTER NAME 0xAARRGGBB\"");
    if (c[0].size() != 1 || !isLetterOrDigit(c[0][0]))
      fail(file, child->line, "the letter \"" + c[0] + "\" is not one letter or digit");
    // validName accepts digits and plain words, so "12" and "clear" need their own refusal.
    if (!validName(c[1]) || isWholeNumber(c[1]) || c[1].find('@') != std::string::npos || c[1] == "clear")
      fail(file, child->line, "\"" + c[1] + "\" is not a colour name");
    Palette::Entry entry;
    entry.letter = c[0][0];
    entry.name = c[1];
    if (!parseArgb(c[2], entry.argb)) fail(file, child->line, "\"" + c[2] + "\" is not a colour 0xAARRGGBB");
    // A derived palette may give an inherited name or letter a new colour.
    auto same = [&](const Palette::Entry& e) { return e.letter == entry.letter || e.name == entry.name; };
    // The first entry sharing the letter or the name decides. If the base has "r red", then "r
    // red" with another value recolours it, but "r rust" or "x red" is an error.
    auto it = std::find_if(palette.entries.begin(), palette.entries.end(), same);
    if (it != palette.entries.end() && static_cast<size_t>(it - palette.entries.begin()) < inherited &&
        it->letter == entry.letter && it->name == entry.name) {
      it->argb = entry.argb;
      continue;
    }
    if (it != palette.entries.end())
      fail(file, child->line,
           "the letter \"" + c[0] + "\" or the name \"" + c[1] + "\" is already used by " +
               std::string(1, it->letter) + " " + it->name);
    palette.entries.push_back(entry);
  }
  palettes_.emplace(palette.name, std::move(palette));
}

void Sources::addDefinition(const std::string& file, const std::shared_ptr<Node>& node,
                            const std::string& palette) {
  const auto& p = node->params;
  Definition def;
  // readDefinitions passes only these three keywords, so what is neither part nor picture is a
  // sheet.
  def.kind = p[0] == "part" ? Kind::Part : p[0] == "picture" ? Kind::Picture : Kind::Sheet;
  def.file = file;
  def.node = node;
  def.palette = palette;
  if (p.size() < 4) fail(file, node->line, "\"" + p[0] + "\" needs a name, a width and a height");
  def.name = p[1];
  def.width = wholeNumber(file, *node, 2);
  def.height = wholeNumber(file, *node, 3);
  if (def.width < 1 || def.height < 1 || def.width > 4096 || def.height > 4096)
    fail(file, node->line, "a size must lie between 1 and 4096");
  if (def.kind == Kind::Part) {
    if (!validName(def.name) || def.name.ends_with(".png") || isWholeNumber(def.name))
      fail(file, node->line, "\"" + def.name + "\" is not a part name");
  } else {
    checkAssetPath(file, *node, def.name, ".png");
  }
  // Options with a value also consume the next word: in "sheet a.png 64 32 atlas a.xml gap 2",
  // index 4 takes 5 and index 6 takes 7. A missing value, or an option of another kind, ends in
  // the error branch.
  for (size_t i = 4; i < p.size(); ++i) {
    if (p[i] == "across" && def.kind != Kind::Sheet) {
      def.across = true;
    } else if (p[i] == "palette" && i + 1 < p.size()) {
      def.palette = p[++i];
    } else if (p[i] == "atlas" && def.kind == Kind::Sheet && i + 1 < p.size()) {
      def.atlas = p[++i];
      checkAssetPath(file, *node, def.atlas, ".xml");
    } else if (p[i] == "gap" && def.kind == Kind::Sheet && i + 1 < p.size()) {
      def.gap = wholeNumber(file, *node, ++i);
      if (def.gap < 0) fail(file, node->line, "a gap cannot be negative");
    } else {
      fail(file, node->line, "unknown option \"" + p[i] + "\"");
    }
  }
  if (def.kind == Kind::Sheet && def.atlas.empty())
    fail(file, node->line, "a sheet needs \"atlas PATH.xml\"");
  if (index_.count(def.name) != 0)
    fail(file, node->line,
         "\"" + def.name + "\" is defined twice (first in " + definitions_[index_.at(def.name)].file + ")");
  if (!def.atlas.empty() && index_.count(def.atlas) != 0)
    fail(file, node->line, "\"" + def.atlas + "\" is defined twice");
  // Positions are stored because growing definitions_ may move its elements. Both names must be
  // entered before push_back: with three definitions present, image and atlas both map to 3.
  index_.emplace(def.name, definitions_.size());
  if (!def.atlas.empty()) index_.emplace(def.atlas, definitions_.size());
  definitions_.push_back(std::move(def));
}

namespace {

std::shared_ptr<Node> parse(const std::string& file, std::string_view text) {
  try {
    return TabParser(text).root;
  } catch (const std::exception& e) {
    throw SourceError(file + ": " + e.what());
  }
}

}  // namespace

void Sources::readPalettes(const std::string& file, const Node& root, std::optional<bool> derived) {
  for (const auto& node : root.nodes) {
    if (node->word(0) != "palette") continue;
    // The two passes of addFolder split on this count alone, so each palette line, even a
    // malformed one, reaches addPalette exactly once.
    const bool isDerived = node->params.size() == 4;
    if (!derived || *derived == isDerived) addPalette(file, node);
  }
}

void Sources::readDefinitions(const std::string& file, const Node& root) {
  // Each file starts again with this palette; a "use" line changes it for the definitions below it
  // in the same file.
  std::string palette = "game";
  for (const auto& node : root.nodes) {
    const auto& p = node->params;
    const std::string& word = p[0];
    if (word == "palette") continue;
    if (word == "use") {
      if (p.size() != 2 || !node->nodes.empty()) fail(file, node->line, "\"use\" takes one palette name");
      palette = p[1];
    } else if (word == "part" || word == "picture" || word == "sheet") {
      addDefinition(file, node, palette);
    } else {
      fail(file, node->line, "unknown definition \"" + word + "\" (palette, use, part, picture or sheet)");
    }
  }
}

void Sources::add(const std::string& file, std::string_view text) {
  const auto root = parse(file, text);
  // Palettes go in as written, so within one text a base must stand above the palettes derived
  // from it.
  readPalettes(file, *root);
  readDefinitions(file, *root);
}

void Sources::addFolder(const std::string& folder) {
  std::vector<std::string> files;
  // A lambda cannot name itself, so it receives itself as an argument in order to recurse.
  auto walk = [&](auto&& self, const std::string& relative) -> void {
    const std::string path = relative.empty() ? folder : folder + "/" + relative;
    for (const auto& entry : kit::Files::list(path)) {
      if (entry.name.starts_with(".")) continue;
      const std::string name = relative.empty() ? entry.name : relative + "/" + entry.name;
      if (entry.isFolder)
        self(self, name);
      else if (entry.name.ends_with(".art"))
        files.push_back(name);
    }
  };
  walk(walk, "");
  // Makes the order independent of the folder listing. It compares bytes, so "ui.art" comes before
  // "ui/x.art".
  std::sort(files.begin(), files.end());
  // Every palette before any definition, so that a file may use a palette
  // of a file whose name comes later.
  std::vector<std::shared_ptr<Node>> roots;
  for (const auto& name : files) roots.push_back(parse(name, kit::Files::readText(folder + "/" + name)));
  // The palettes of their own first, so that a derived palette may name a
  // base from a file whose name comes later.
  for (size_t i = 0; i < files.size(); ++i) readPalettes(files[i], *roots[i], false);
  // Among derived palettes name order still counts: one built on another derived palette needs
  // that one earlier.
  for (size_t i = 0; i < files.size(); ++i) readPalettes(files[i], *roots[i], true);
  for (size_t i = 0; i < files.size(); ++i) readDefinitions(files[i], *roots[i]);
}

const Palette& Sources::palette(const std::string& name, const std::string& file, int32_t line) const {
  auto it = palettes_.find(name);
  if (it == palettes_.end()) fail(file, line, "unknown palette \"" + name + "\"");
  return it->second;
}

// A sheet is found by its image path or its atlas path. The pointer leads into definitions_, so
// adding more sources can invalidate it.
const Definition* Sources::find(std::string_view name) const {
  auto it = index_.find(name);
  return it == index_.end() ? nullptr : &definitions_[it->second];
}

}  // namespace artgen
