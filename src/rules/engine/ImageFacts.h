#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kit {
class BitmapData;
}
namespace face {
class Face;
}

namespace booth {

class FactSet;
class Traveler;

// The pictures that stand in for text on a document page: the holder's face,
// fingerprints and thumbprint, the body-search photos, a wanted criminal on
// the bulletin, the ministries' seals and the bulletin's emblem. The fact's
// value chooses the picture, so a wrong fact shows a wrong picture.
//
// The rules environment answers the documents' question through this; the
// source below is what the pictures read of the visit, so the rules can be
// drawn without a whole environment in tests.
class ImageFacts {
 public:
  struct Source {
    // The facts of the documents present; null reads as an empty store.
    const FactSet* facts = nullptr;
    // The current entrant, null before the first one.
    Traveler* traveler = nullptr;
    // The wrong-fact path that a path answers to (the environment's
    // findInvalidFactPath); none when the fact is right. Unset: every fact
    // is right.
    std::function<std::optional<std::string>(const std::string& path)> findInvalidFactPath;
    // The face of the day's wanted criminal of that index, null when the day
    // has none of that index. Unset: no criminals.
    std::function<std::shared_ptr<face::Face>(int32_t index)> criminalFace;
  };

  // A new picture for the fact paperId + "/" + factId drawn at the mark's
  // image scale in its text and back colours (0xRRGGBB), or null when the
  // fact shows no picture. The face and the search photos come back at
  // their own size; every other picture is scaled without smoothing.
  //
  // A picture file that the asset pack lacks throws the pack's "Art item
  // not found: " + path. A criminal index that the day does not have shows
  // the blank criminal, as an empty fact does.
  static std::shared_ptr<kit::BitmapData> getImageBitmapData(const Source& source, const std::string& paperId,
                                                             const std::string& factId, double imageScale,
                                                             uint32_t textColor, uint32_t backColor);

  // The picture of an empty criminal fact.
  static constexpr const char* kBlankCriminalPath = "assets/rerivi/BulletinCriminalBlank.png";
  // The folder of the pictures named by a fact's text.
  static constexpr const char* kPicturePrefix = "assets/rerivi/";
};

}  // namespace booth
