/*
 * Cuts single seals and reference pictures out of emblem sheets, driven by an XML table held in
 * one function-local static. A query goes through loadedEmblems, which loads the table when there
 * is none yet; element then finds the node, and sizes, counts and paths are read from its
 * attributes on the spot. A bad attribute therefore surfaces only when its emblem is asked for,
 * unless getErrors has walked the table first and collected the problems as texts. withPlace gives
 * the element errors of a request their file and line.
 */
#include "data/Emblems.h"

#include <cmath>
#include <map>
#include <pugixml.hpp>

#include "core/BitmapDataUtil.h"
#include "core/Num.h"
#include "core/Random.h"
#include "core/Util.h"
#include "core/XmlAccess.h"
#include "data/XmlSource.h"
#include "kit/BitmapData.h"
#include "kit/ColorTransform.h"
#include "kit/Matrix.h"
#include "media/Art.h"

namespace data {

namespace {

constexpr const char* kAssets = "assets/";

struct EmblemsTable {
  // Kept apart from the ids, so that a file without emblems counts as loaded and is not read again
  // on every query.
  bool loaded = false;
  // The nodes below are light handles into this source's document, so the table must hold the
  // source for as long as it holds them.
  std::shared_ptr<XmlSource> source;
  std::vector<std::string> ids;
  std::map<std::string, pugi::xml_node> nodes;
};

EmblemsTable& emblemsTable() {
  static EmblemsTable instance;
  return instance;
}

// Builds a complete new table and hands it back. A throw in here comes before the callers assign
// anything, so the current table stays in use.
EmblemsTable buildEmblemsTable(const std::shared_ptr<XmlSource>& source) {
  const pugi::xml_node root = XmlAccess::root(*source->document);
  if (!root) throw source->error("the file has no root element");
  EmblemsTable next;
  next.loaded = true;
  next.source = source;
  try {
    for (const pugi::xml_node& element : XmlAccess::children(root, "emblem")) {
      const std::string id = XmlAccess::att(element, "id");
      // For a repeated id the later element wins but the id keeps its first place: elements a, b,
      // a give the ids a, b, with a read from the third element.
      if (next.nodes.find(id) == next.nodes.end()) next.ids.push_back(id);
      next.nodes.insert_or_assign(id, element);
    }
  } catch (const XmlAccess::Error& e) {
    throw source->error(e);
  }
  return next;
}

const EmblemsTable& loadedEmblems() {
  if (!emblemsTable().loaded) Emblems::loadXml();
  return emblemsTable();
}

pugi::xml_node element(const std::string& id) {
  const auto& nodes = loadedEmblems().nodes;
  const auto found = nodes.find(id);
  // Not an XmlAccess::Error, so withPlace lets it through without a file or line: there is no
  // element to point at.
  if (found == nodes.end()) throw std::runtime_error("Emblem not found: " + id);
  return found->second;
}

// The cell size: two positive finite numbers, else the element's error.
kit::Point cellSize(const pugi::xml_node& emblem) {
  const std::string text = XmlAccess::att(emblem, "size");
  const kit::Point size = Util::parsePoint(text);
  // Beyond refusing NaN and infinity, the minimum of 1 matters because the size is a divisor in
  // cellPlace and is cut to whole pixels for the new bitmap, where 0.5 would become 0.
  if (!(std::isfinite(size.x) && std::isfinite(size.y) && size.x >= 1 && size.y >= 1)) {
    throw XmlAccess::Error(
        "emblem " + std::string(emblem.attribute("id").value()) + " has a bad size: \"" + text + "\"",
        emblem.offset_debug());
  }
  return size;
}

// Where cell `cell` stands on a sheet `sheetWidth` pixels wide. Cells per
// row as a real number: a sheet that is not a whole number of cells wide
// still places cells by the quotient.
kit::Rectangle cellPlace(const kit::Point& size, double sheetWidth, int32_t cell) {
  // With cells of 50 x 50 on a sheet 200 wide, perRow is 4 and cell 5 lands in column 1, row 1, at
  // (50, 50). On a sheet 220 wide perRow is 4.4: cell 4 falls in column 4, at x 200, and reaches
  // past the edge, while cell 5 starts row 1.
  const double perRow = sheetWidth / size.x;
  const double column = std::floor(std::fmod(static_cast<double>(cell), perRow));
  const double row = std::floor(cell / perRow);
  return kit::Rectangle(size.x * column, size.y * row, size.x, size.y);
}

// Picks the sheet: "file" wins over any "nation" children, and the nation asked for is then
// ignored. Otherwise the first child with a matching id is taken, or simply the first child when
// no nation is given.
std::string sheetPath(const pugi::xml_node& emblem, const std::string& id,
                      const std::optional<std::string>& nation) {
  if (const auto file = XmlAccess::optAtt(emblem, "file")) return kAssets + *file;
  for (const pugi::xml_node& child : XmlAccess::children(emblem, "nation")) {
    if (!nation || XmlAccess::optAtt(child, "id") == *nation) return kAssets + XmlAccess::att(child, "file");
  }
  if (!nation) throw std::runtime_error("Missing emblem nation for " + id);
  throw std::runtime_error("Missing emblem nation for " + *nation + ": " + id);
}

// Runs a request, turning the element errors it meets into errors that
// name the file and the line.
template <class F>
auto withPlace(F&& f) -> decltype(f()) {
  try {
    return f();
  } catch (const XmlAccess::Error& e) {
    throw loadedEmblems().source->error(e);
  }
}

}  // namespace

void Emblems::loadXml() {
  emblemsTable() = buildEmblemsTable(XmlSource::fromText(Art::getText(kPath), kPath));
}

void Emblems::loadText(const std::string& text, const std::string& fileName) {
  emblemsTable() = buildEmblemsTable(XmlSource::fromText(text, fileName));
}

std::shared_ptr<kit::BitmapData> Emblems::getEmblemBitmapData(const std::string& id,
                                                              const std::optional<std::string>& nation,
                                                              EmblemIndex index) {
  return withPlace([&] {
    // Attributes and sheet are read before the random draw, so a request that fails on them uses
    // up no random number.
    const pugi::xml_node emblem = element(id);
    const std::string path = sheetPath(emblem, id, nation);
    const kit::Point size = cellSize(emblem);
    const int32_t valid = Num::parseInt(XmlAccess::att(emblem, "valid"));
    const int32_t count = Num::parseInt(XmlAccess::att(emblem, "count"));
    const auto sheet = Art::getBitmapData(path);

    int32_t cell = index.cell();
    if (index.kind() == EmblemIndex::Kind::ANY_VALID) {
      // With valid 4, a draw of 0.5 gives cell 2.
      cell = Num::truncToInt(Random::next() * valid);
    } else if (index.kind() == EmblemIndex::Kind::ANY_INVALID) {
      // The forged cells follow the genuine ones: with valid 4 and count 6, a draw of 0.5 gives 4
      // + 0.5 x 2 = 5.
      cell = Num::truncToInt(valid + Random::next() * (count - valid));
    }
    auto out = std::make_shared<kit::BitmapData>(Num::truncToInt(size.x), Num::truncToInt(size.y), true, 0);
    out->copyPixels(*sheet, cellPlace(size, sheet->get_width(), cell), kit::Point(0, 0));
    return out;
  });
}

std::shared_ptr<kit::BitmapData> Emblems::getValidBitmapData(const std::string& id, uint32_t color) {
  return withPlace([&] {
    const pugi::xml_node emblem = element(id);
    const std::string path = kAssets + XmlAccess::att(emblem, "file");
    auto image = Art::getBitmapData(path);
    BitmapDataUtil::replaceColor(*image, 0xFFFFFF, color);
    const kit::Point size = cellSize(emblem);
    const int32_t valid = Num::parseInt(XmlAccess::att(emblem, "valid"));
    // With valid 0 the sums below would come to no lines and a height of -1.
    if (valid < 1) throw std::runtime_error("Emblem " + id + " has no genuine variant to show");
    // Whole cells only, unlike the real quotient in cellPlace. It divides in the loop below, so 0
    // must be refused first.
    const int32_t perRow = Num::truncToInt(image->get_width() / size.x);
    if (perRow < 1) {
      throw std::runtime_error("Emblem sheet " + path + " is " + Num::formatInt(image->get_width()) +
                               " pixels wide, narrower than one cell of " + id);
    }
    // Half of valid, rounded up: 5 variants need 3 lines, the last with one seal. With cells of 40
    // x 40 the picture is then 92 wide and 3 x 40 + 2 = 122 high.
    const int32_t lines = Num::truncToInt((valid + 1) * 0.5);
    const int32_t width = Num::truncToInt(size.x * 2 + 12);
    const int32_t height = Num::truncToInt(size.y * lines + (lines - 1));
    auto out = std::make_shared<kit::BitmapData>(width, height, true, 0xFF000000u | (color & 0xFFFFFFu));
    const kit::ColorTransform half(1, 1, 1, 0.5);
    for (int32_t i = 0; i < valid; ++i) {
      const double srcX = size.x * (i % perRow);
      const double srcY = size.y * (i / perRow);
      const double dstX = (size.x + 12) * (i % 2);
      const double dstY = (size.y + 1) * (i / 2);
      kit::Matrix move;
      // The whole sheet is shifted so that the source cell falls on its target place; the clip
      // keeps the neighbouring cells from being drawn along with it.
      move.translate(dstX - srcX, dstY - srcY);
      const kit::Rectangle clip(dstX, dstY, size.x, size.y);
      out->draw(*image, &move, &half, kit::BlendMode::MULTIPLY, &clip, false);
    }
    return out;
  });
}

std::vector<std::string> Emblems::getIds() { return loadedEmblems().ids; }

std::vector<std::string> Emblems::getErrors() {
  const EmblemsTable& table = loadedEmblems();
  std::vector<std::string> errors;
  for (const std::string& id : table.ids) {
    const pugi::xml_node emblem = table.nodes.at(id);
    // Only records the problem at the emblem's line. It does not leave the loop, so each caller
    // decides whether checking can go on.
    const auto fail = [&](const std::string& message) {
      errors.emplace_back(
          table.source->error(XmlAccess::Error("emblem " + id + ": " + message, emblem.offset_debug()))
              .what());
    };
    try {
      const kit::Point size = cellSize(emblem);
      const std::string validText = XmlAccess::att(emblem, "valid");
      const std::string countText = XmlAccess::att(emblem, "count");
      const int32_t valid = Num::parseInt(validText);
      const int32_t count = Num::parseInt(countText);
      // A text without a number reads as 0 and is reported here too.
      if (valid < 1) {
        fail("valid \"" + validText + "\" is not a number of genuine seals of 1 or more");
        continue;
      }
      if (count <= valid) {
        fail("count \"" + countText + "\" is not above valid " + Num::formatInt(valid) +
             " (the forged seals are the cells after the genuine ones)");
        continue;
      }
      std::vector<std::string> paths;
      if (const auto file = XmlAccess::optAtt(emblem, "file")) {
        paths.push_back(kAssets + *file);
      } else {
        for (const pugi::xml_node& child : XmlAccess::children(emblem, "nation"))
          paths.push_back(kAssets + XmlAccess::att(child, "file"));
      }
      // No skip is needed after this one, as the loop over the paths then has nothing to do.
      if (paths.empty()) fail("no sheet (neither \"file\" nor a \"nation\" child)");
      for (const std::string& path : paths) {
        if (!Art::has(path)) {
          fail("no sheet \"" + path + "\" in the asset pack");
          continue;
        }
        // Every cell the seals are drawn from lies whole on the sheet.
        const auto sheet = Art::getBitmapData(path);
        const kit::Rectangle whole(0, 0, sheet->get_width(), sheet->get_height());
        // Uses the same placing as the drawing does. With cells of 50 x 50, a sheet of 200 x 50
        // holds cells 0 to 3; cell 4 would end at y 100 and is reported.
        for (int32_t cell = 0; cell < count; ++cell) {
          const kit::Rectangle place = cellPlace(size, sheet->get_width(), cell);
          if (place.x >= 0 && place.y >= 0 && place.right() <= whole.width && place.bottom() <= whole.height)
            continue;
          fail("the sheet \"" + path + "\" (" + Num::formatInt(sheet->get_width()) + " x " +
               Num::formatInt(sheet->get_height()) + " pixels) does not hold cell " + Num::formatInt(cell) +
               " of " + Num::formatInt(count) + ", of size \"" + XmlAccess::att(emblem, "size") + "\"");
          // One text per sheet is enough: the first cell that does not fit stands for those after
          // it.
          break;
        }
      }
    } catch (const XmlAccess::Error& e) {
      // Both handlers sit inside the loop, so one broken emblem does not hide the problems of the
      // next. Only element errors can be given a line; others keep their own text.
      errors.emplace_back(table.source->error(e).what());
    } catch (const std::exception& e) {
      errors.emplace_back(e.what());
    }
  }
  return errors;
}

// Unlike sheetPath this lists the sheets of all nations and does not throw when there are none:
// the result is then empty.
std::vector<std::string> Emblems::getSheetPaths(const std::string& id) {
  return withPlace([&] {
    const pugi::xml_node emblem = element(id);
    std::vector<std::string> paths;
    if (const auto file = XmlAccess::optAtt(emblem, "file")) {
      paths.push_back(kAssets + *file);
    } else {
      for (const pugi::xml_node& child : XmlAccess::children(emblem, "nation")) {
        paths.push_back(kAssets + XmlAccess::att(child, "file"));
      }
    }
    return paths;
  });
}

void Emblems::reset() { emblemsTable() = EmblemsTable(); }

}  // namespace data
