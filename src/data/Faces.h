#pragma once

#include <string>
#include <vector>

#include "data/FaceMetadata.h"
#include "data/FaceSpec.h"

namespace data {

// The faces file "assets/data/Faces.xml": what every drawn face of the
// face sheets tells about the person. A static database, read on the first
// query and again after a change of language.
//
// The root holds one "sheet" element per face sheet, its "id" the sheet id
// ("M0" to "M4", "F0" to "F4"); its "face" children are the sheet's cells
// in order. A face has "age", "bmi" and "hairheight" (whole numbers; a
// fraction is cut off, text without a number reads 0; an age from 0 to
// kMaxAge years, a body-mass index from 0 to kMaxBmi, a hair height of at
// most the face picture's height, 120 pixels, either way), optionally
// "canbeconfusing" (the words "head", "eyes" and "mouth" name the parts
// that may be used for a face of uncertain sex), and the descriptions that
// fit ("head", "shoulders", "eyes", "mouth") or do not fit ("nhead",
// "nshoulders", "neyes", "nmouth") each part.
class Faces {
 public:
  static constexpr const char* kPath = "assets/data/Faces.xml";
  // The largest age and body-mass index a face may give: an entrant's
  // birth date is drawn from the age, his weight from the index.
  static constexpr int32_t kMaxAge = 150;
  static constexpr int32_t kMaxBmi = 100;

  // Reads the file through the language packs (which may replace it, and
  // call this again after a change of language) and replaces the table.
  // A sheet without "id", a face without "age", "bmi" or "hairheight", or
  // one whose number lies outside its range (the height measured from the
  // picture less a hair height of -2147483648 wraps round) fails the whole
  // load, naming the file, the line, the value, the sheet and the face:
  //   "Faces.xml:9: face hairheight \"-2147483648\" is not a number of
  //   pixels from -120 to 120 (sheet M0, face 2)"
  // The table stays as it was.
  static void load();
  // The same from a text; `fileName` names it in errors.
  static void loadText(const std::string& text, const std::string& fileName = kPath);

  // The id of a face index: "M" or "F", the sheet number, ":" and the
  // cell ("M3:1" for male face 13).
  static std::string makeId(bool male, int32_t faceIndex);
  // A new metadata combined from the recipe's four parts: the age from the
  // head (0.3), the eyes (0.5) and the nose-mouth (0.2); the body-mass
  // index from the shoulders (0.2) and the head (0.8), cut to a whole
  // number; the hair height from the head; each part's own flag of
  // uncertain sex and its descriptions. Throws "<file>: Face not found:
  // <face id>" for a part the file does not describe.
  static face::Metadata getMetadata(const face::Spec& spec);
  // Copies the entry of `key` from one description map to the other, when
  // there is one.
  static void copyDecoration(const face::Metadata::Decorations& from, face::Metadata::Decorations& to,
                             const std::string& key);
  // The metadata of one drawn face by its id; null when the file has none.
  static const face::Metadata* find(const std::string& faceId);
  // For the check at start-up: "file: Face not found: ID (...)" for every
  // face the game deals (each of the drawn faces of either sex) that the
  // file does not describe.
  static std::vector<std::string> getMissingFaces();

  // Forgets the table (for tests); the next query reads the file again.
  static void reset();

 private:
  static void loadIfNeeded();
};

}  // namespace data
