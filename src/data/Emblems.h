#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/EmblemIndex.h"

namespace kit {
class BitmapData;
}

namespace data {

// The emblems file "assets/data/Emblems.xml": the seals of the nations and
// offices that documents carry. Each emblem is a sheet picture of equal
// cells, numbered row by row from the top left: the first "valid" cells are
// the genuine variants, the rest up to "count" forged ones. An emblem names
// its sheet ("file", below "assets/") or has one sheet per nation ("nation"
// children with "id" and "file"). "size" is the cell's width and height.
// A static database, read from the asset pack on the first query (it is
// not translated).
//
// Errors name the file and the line of the element at fault:
// "assets/data/Emblems.xml:4: emblem is missing attribute size".
class Emblems {
 public:
  static constexpr const char* kPath = "assets/data/Emblems.xml";

  // Reads the file (again) and replaces the table; a bad file leaves it
  // as it was.
  static void loadXml();
  // The same from a text; `fileName` names it in errors.
  static void loadText(const std::string& text, const std::string& fileName = kPath);

  // A new bitmap of one cell of emblem `id`: a random genuine or forged
  // variant, or the cell given. `nation` chooses the sheet of an emblem
  // without "file" (none: its first nation). Throws "Missing emblem nation
  // for <nation>: <id>" when that nation has no sheet, "Emblem not found: "
  // + id, a missing attribute or a cell size that is not two positive
  // numbers, and the asset pack's error for a missing sheet.
  static std::shared_ptr<kit::BitmapData> getEmblemBitmapData(const std::string& id,
                                                              const std::optional<std::string>& nation,
                                                              EmblemIndex index);
  // A new reference sheet of every genuine variant of emblem `id` (which
  // needs "file"), two to a line 12 pixels apart with one pixel between
  // lines, laid at half strength with the multiply blend over the colour
  // (0xRRGGBB, drawn opaque). Throws for a sheet narrower than one cell
  // and for an emblem without genuine variants.
  static std::shared_ptr<kit::BitmapData> getValidBitmapData(const std::string& id, uint32_t color);

  // For the check at start-up: what would fail or draw a blank seal when
  // an emblem is first drawn, one text each at the emblem's line ("file:
  // line: emblem ID: ..." and the line): a missing "size", "valid" or
  // "count", a size that is not two numbers of 1 or more, fewer than one
  // genuine seal, no forged one (count not above valid), a sheet the asset
  // pack lacks, or one that does not hold every cell whole. Reads the file
  // and decodes the sheets.
  static std::vector<std::string> getErrors();
  // Every emblem id, in file order (for the content check).
  static std::vector<std::string> getIds();
  // The sheet paths of an emblem below "assets/": its file, or its nations'
  // files in file order.
  static std::vector<std::string> getSheetPaths(const std::string& id);

  // Forgets the table (for tests); the next query reads the file again.
  static void reset();
};

}  // namespace data
