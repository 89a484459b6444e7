#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/Contraband.h"

namespace kit {
class BitmapData;
}

namespace data {

// The pictures of the body scan: "assets/faces/Body" + body id + ".png"
// (front in the left half, back in the right half; a "c" after the body id
// for the censored variant) and the contraband pictures of the bodies file
// "assets/data/Bodies.xml":
//
//   <bodies>
//     <loc id="back" rect="x y width height"/>        a place on the body
//     <contra type="gun" loc="back" file="Contraband.png">
//       <offset body="M2" val="3 -2"/>               a shift for one body
//     </contra>
//   </bodies>
//
// A contraband picture is cut from its image (below "assets/faces/") at the
// place's rectangle moved by minus the body's shift and pasted at the
// place. Read straight from the asset pack (no language pack replaces it).
// A static database.
class Bodies {
 public:
  static constexpr const char* kPath = "assets/data/Bodies.xml";

  // Reads the file from the asset pack; an error names the file.
  static void loadXml();
  // The same from a text.
  static void loadText(const std::string& text, const std::string& fileName = kPath);

  // "M" or "F", then the build: "0" up to bmi 20, "1" to 24, "2" from 25.
  static std::string getBodyId(bool male, int32_t bmi);
  // The body picture; the censored variant unless nudity is allowed.
  static std::shared_ptr<kit::BitmapData> getBodyBitmapData(const std::string& bodyId);
  // One contraband picture, drawn among those whose type occurs in `types`
  // and whose place occurs in `locs` (each filter only when given); none
  // when nothing fits. A picture naming a place the file lacks throws.
  static std::shared_ptr<booth::Contraband> getContraband(
      const std::string& bodyId, const std::optional<std::string>& types,
      const std::optional<std::string>& locs = std::nullopt);
  // A type other than "bomb", in proportion to its pictures; none when the
  // file has none.
  static std::optional<std::string> getRandomNonBombContrabandType();

  // What would stop the body scan or draw it wrong, each with the file and
  // the line: a place whose "rect" is not four whole numbers or is less
  // than 1 x 1 pixels, or does not lie whole on the sheet of a picture cut
  // at it (on every body, its shift applied); a picture without its type,
  // place or file, naming a place the file lacks or a sheet the asset pack
  // lacks; a shift that is not two whole numbers. Empty when the file is
  // sound. Reads the file first when it is not read yet.
  static std::vector<std::string> getErrors();

  // Where the game's "nudity" setting is read (false, the censored
  // pictures, until the settings set it).
  static void setNuditySource(std::function<bool()> source);

  // Forgets the file and the setting's source (for tests).
  static void reset();
};

}  // namespace data
