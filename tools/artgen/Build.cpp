/*
 * Builds the pictures incrementally and lays out the sheets that show them together. buildAll
 * compares each item's input key and file list with those readState finds, has the Painter draw
 * what differs, deletes files that no longer belong to an item and writes the new state last. The
 * two sheet functions turn results into cells of labelled pictures and share sheetOf, which
 * measures and places the cells before it paints them. A state file belongs to one output folder
 * and one language: an item left out by the language filter counts as gone, and its old files are
 * deleted.
 */
#include "artgen/Build.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "kit/Files.h"
#include "media/PxBitmapFont.h"

namespace artgen {

using kit::BitmapData;

namespace {

// One line of the state file: the input key and the files of one item.
struct Entry {
  std::string key;
  // The picture's path first, then the atlas path if there is one; the order counts, because
  // buildAll compares whole lists.
  std::vector<std::string> files;
};

// Paths we wrote ourselves; anything else in a state file is ignored, so a
// damaged file can never make the build delete outside its folder.
bool safeRelativePath(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
  std::istringstream parts(path);
  std::string part;
  while (std::getline(parts, part, '/'))
    if (part.empty() || part == "." || part == ".." || part.front() == '.') return false;
  return true;
}

std::map<std::string, Entry> readState(const std::string& stateFile) {
  std::map<std::string, Entry> state;
  // Without a state file every item counts as new: all are drawn, and nothing is deleted.
  if (!kit::Files::exists(stateFile)) return state;
  std::istringstream in(kit::Files::readText(stateFile));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    Entry e;
    std::string name;
    // Each line is "key name file...", split at white space. A line that does not fit is skipped,
    // which makes its item look new and so redrawn.
    if (!(words >> e.key >> name) || !safeRelativePath(name)) continue;
    std::string file;
    bool ok = true;
    while (words >> file) {
      if (!safeRelativePath(file)) ok = false;
      e.files.push_back(file);
    }
    // One bad path drops the whole line, since a shortened file list would describe an item that
    // was never written.
    if (ok && !e.files.empty()) state[name] = e;
  }
  return state;
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  const size_t slash = path.rfind('/');
  if (slash != std::string::npos) kit::Files::makeFolders(path.substr(0, slash));
  // Unchanged bytes are not written again, so the file keeps its time.
  if (kit::Files::exists(path) && kit::Files::readBytes(path) == bytes) return;
  kit::Files::replaceBytes(path, bytes);
}

}  // namespace

BuildReport buildAll(const Sources& sources, Fonts& fonts, const std::string& outFolder,
                     const std::string& stateFile, const std::string& salt, const std::string& language) {
  BuildReport report;
  const auto old = readState(stateFile);
  std::map<std::string, Entry> now;
  Painter painter(sources, fonts);
  painter.setSalt(salt);
  painter.setLanguage(language);
  for (const auto& def : sources.definitions()) {
    if (def.kind == Kind::Part) continue;
    if (!language.empty() && !painter.hasWordsIn(def, language)) continue;
    ++report.items;
    Entry e;
    e.key = painter.inputKey(def);
    e.files.push_back(def.name);
    if (!def.atlas.empty()) e.files.push_back(def.atlas);
    auto it = old.find(def.name);
    const bool present = std::all_of(e.files.begin(), e.files.end(), [&](const std::string& f) {
      return kit::Files::exists(outFolder + "/" + f);
    });
    // All four conditions are needed: an equal key does not help if a file was deleted by hand,
    // and a new atlas path must be written even where the picture is the same.
    if (it != old.end() && it->second.key == e.key && it->second.files == e.files && present) {
      ++report.kept;
      now[def.name] = e;
      continue;
    }
    const Result r = painter.build(def);
    writeFile(outFolder + "/" + r.path, r.bitmap->encodePng());
    if (!r.atlasPath.empty()) {
      const std::string xml = r.atlasXml();
      writeFile(outFolder + "/" + r.atlasPath, std::vector<uint8_t>(xml.begin(), xml.end()));
    }
    ++report.drawn;
    now[def.name] = e;
  }
  // Old files are checked against the files of all current items, not just those of the same name,
  // so a path that moved from one item to another is not deleted.
  std::set<std::string> kept;
  for (const auto& [name, e] : now) kept.insert(e.files.begin(), e.files.end());
  for (const auto& [name, e] : old)
    for (const auto& f : e.files)
      if (kept.count(f) == 0 && kit::Files::exists(outFolder + "/" + f)) {
        kit::Files::remove(outFolder + "/" + f);
        ++report.removed;
      }
  std::string text;
  for (const auto& [name, e] : now) {
    // The name is written twice, as the entry's name and as its first file, because readState
    // expects both. The map is sorted by name, so the same items give the same text.
    text += e.key + " " + name;
    for (const auto& f : e.files) text += " " + f;
    text += "\n";
  }
  kit::Files::replaceText(stateFile, text);
  return report;
}

std::shared_ptr<BitmapData> stretchNineSlice(const BitmapData& picture, const kit::Rectangle& slice,
                                             int32_t width, int32_t height) {
  const int32_t W = picture.get_width(), H = picture.get_height();
  const int32_t L = static_cast<int32_t>(slice.x), T = static_cast<int32_t>(slice.y);
  const int32_t MW = static_cast<int32_t>(slice.width), MH = static_cast<int32_t>(slice.height);
  const int32_t R = W - L - MW, B = H - T - MH;
  // Leaves at least one column between the two fixed edges, and the next line one row.
  width = std::max(width, L + R + 1);
  height = std::max(height, T + B + 1);
  // Finds the source pixel for place t of one axis. With a 16 wide picture, a slice from 4 that is
  // 8 wide, and a width of 28: place 2 stays 2, place 24 gives 16 - 4 = 12, and place 14 gives 4 +
  // 10 * 8 / 20 = 8.
  auto map = [](int32_t t, int32_t size, int32_t lo, int32_t mid, int32_t hi, int32_t full) {
    if (t < lo) return t;
    if (t >= size - hi) return full - (size - t);
    return lo + (t - lo) * mid / std::max(1, size - lo - hi);
  };
  auto out = BitmapData::create(width, height, true, 0);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      out->setPixel32(x, y, picture.getPixel32(map(x, width, L, MW, R, W), map(y, height, T, MH, B, H)));
  return out;
}

namespace {

// One place on a contact sheet: pictures side by side, each labelled.
struct Cell {
  std::vector<std::pair<std::shared_ptr<BitmapData>, std::string>> pictures;  // picture, label
  int32_t width = 0;
  int32_t height = 0;
  int32_t x = 0;
  int32_t y = 0;
};

std::string labelOf(const Result& r) {
  std::string label = r.path;
  if (r.frameCount > 1) label += " (" + std::to_string(r.frameCount) + " frames)";
  if (!r.atlasPath.empty())
    label += " + " + r.atlasPath + " (" + std::to_string(r.frames.size()) + " frames)";
  return label;
}

// Takes the cells by value because it fills in their sizes and places. A first pass measures, a
// second places, and only then is the size of the sheet known.
std::shared_ptr<BitmapData> sheetOf(std::vector<Cell> cells, pxBitmapFont::PxBitmapFont& labelFont,
                                    int32_t maxWidth, int32_t scale) {
  const int32_t kScale = std::clamp(scale, 1, 16);
  constexpr int32_t kPad = 12;
  constexpr uint32_t kInk = 0xFF16171C;
  const int32_t lineHeight = labelFont.getFontHeight() + 2;
  for (auto& cell : cells) {
    for (const auto& [picture, text] : cell.pictures) {
      cell.width += std::max(picture->get_width() * kScale, labelFont.getTextWidth(text)) + kPad;
      cell.height = std::max(cell.height, picture->get_height() * kScale + lineHeight + 2);
    }
    // Padding stands between the pictures of a cell, not after the last one; this takes the extra
    // one off and relies on each cell holding a picture.
    cell.width -= kPad;
  }
  // Rows from left to right, each as high as its highest cell.
  int32_t x = kPad, y = kPad, rowHeight = 0, width = 0;
  for (auto& cell : cells) {
    // The first test lets a cell wider than the sheet stand alone in its row instead of opening
    // empty rows; the sheet then grows beyond maxWidth.
    if (x > kPad && x + cell.width > maxWidth) {
      x = kPad;
      y += rowHeight + kPad * 2;
      rowHeight = 0;
    }
    cell.x = x;
    cell.y = y;
    x += cell.width + kPad * 2;
    rowHeight = std::max(rowHeight, cell.height);
    width = std::max(width, cell.x + cell.width + kPad);
  }
  const int32_t height = y + rowHeight + kPad;
  auto sheet = BitmapData::create(std::max(width, 1), std::max(height, 1), false, 0xFF808080);
  for (int32_t yy = 0; yy < sheet->get_height(); ++yy)
    for (int32_t xx = 0; xx < sheet->get_width(); ++xx)
      if (((xx / 8) + (yy / 8)) % 2 == 1) sheet->setPixel32(xx, yy, 0xFF8C8C8C);
  for (const auto& cell : cells) {
    int32_t cx = cell.x;
    for (const auto& [picture, text] : cell.pictures) {
      kit::Matrix m(kScale, 0, 0, kScale, cx, cell.y);
      sheet->draw(*picture, &m);
      labelFont.render(*sheet, text, static_cast<int32_t>(kInk & 0xFFFFFF), 1.0, cx,
                       cell.y + picture->get_height() * kScale + 2, 0);
      // Must advance by the same amount as the measuring pass above, or pictures would run out of
      // their cell.
      cx += std::max(picture->get_width() * kScale, labelFont.getTextWidth(text)) + kPad;
    }
  }
  return sheet;
}

}  // namespace

std::shared_ptr<BitmapData> contactSheet(const std::vector<Result>& results,
                                         pxBitmapFont::PxBitmapFont& labelFont, int32_t maxWidth,
                                         int32_t scale) {
  std::vector<Cell> cells;
  for (const auto& r : results) {
    Cell cell;
    cell.pictures.emplace_back(r.bitmap, labelOf(r));
    if (r.slice) {
      // A 16 x 16 picture is shown at 55 x 35, so both directions of the slice are seen stretched,
      // by different factors.
      auto stretched = stretchNineSlice(*r.bitmap, *r.slice, r.bitmap->get_width() * 3 + 7,
                                        r.bitmap->get_height() * 2 + 3);
      cell.pictures.emplace_back(stretched, "stretched on its slice");
    }
    cells.push_back(cell);
  }
  return sheetOf(std::move(cells), labelFont, maxWidth, scale);
}

std::shared_ptr<BitmapData> translationSheet(const std::vector<std::pair<Result, Result>>& pairs,
                                             pxBitmapFont::PxBitmapFont& labelFont,
                                             const std::string& language, int32_t maxWidth, int32_t scale) {
  std::vector<Cell> cells;
  for (const auto& [english, translated] : pairs) {
    Cell cell;
    cell.pictures.emplace_back(english.bitmap, labelOf(english));
    cell.pictures.emplace_back(translated.bitmap, "in " + language);
    cells.push_back(cell);
  }
  return sheetOf(std::move(cells), labelFont, maxWidth, scale);
}

}  // namespace artgen
