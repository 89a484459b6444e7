/*
 * Turns one document fact into the bitmap drawn in its place. getImageBitmapData looks the fact up
 * under paperId + "/" + factId, then routes it: with an entrant present, "Face" goes to
 * facePicture and the "Photo" paper to searchPhoto, and both results are returned as they come.
 * Everything else goes to plainPicture, whose result is scaled as the last step. A null from any
 * stage means that no picture is shown.
 */
#include "rules/engine/ImageFacts.h"

#include "core/BitmapDataUtil.h"
#include "data/EmblemIndex.h"
#include "data/Emblems.h"
#include "data/FaceSpec.h"
#include "data/Facts.h"
#include "entrants/FingerprintCode.h"
#include "entrants/Traveler.h"
#include "entrants/face/Face.h"
#include "facts/FactSet.h"
#include "facts/FactValue.h"
#include "kit/BitmapData.h"
#include "kit/ColorTransform.h"
#include "media/Art.h"

namespace booth {

namespace {

using Picture = std::shared_ptr<kit::BitmapData>;

// The face of a "Face" fact: the entrant's own document face for "VALID",
// else the face its recipe describes. The passport prints it as it is;
// every other document mirrored and in its own two inks.
Picture facePicture(Traveler& traveler, const std::string& paperId, const std::string& text, double scale,
                    uint32_t textColor, uint32_t backColor) {
  std::shared_ptr<face::Face> face;
  if (text == "VALID") {
    face = traveler.get_docFace();
  } else {
    face = std::make_shared<face::Face>(face::Spec::fromString(text), true);
  }
  if (!face) {
    return nullptr;
  }
  const bool onOtherPaper = paperId != "Passport";
  // The scale goes to the face itself, which is why getImageBitmapData returns this bitmap without
  // its own scaling step.
  return face->getDocBitmapData(scale, onOtherPaper, onOtherPaper, textColor, backColor);
}

// The search photos read the entrant, not the fact; contraband shows only
// while the fact is wrong.
Picture searchPhoto(const ImageFacts::Source& source, const std::string& path, const std::string& factId) {
  Traveler& traveler = *source.traveler;
  if (factId == "HeadFront" || factId == "HeadBack") {
    return traveler.face ? traveler.face->getPhotoHeadBitmapData(factId == "HeadFront") : nullptr;
  }
  if (factId == "BodyFront") {
    return traveler.get_bodyFrontBitmapData();
  }
  if (factId == "BodyBack") {
    return traveler.get_bodyBackBitmapData();
  }
  std::string place;
  if (factId == "ContrabandBack") {
    place = "back";
  } else if (factId == "ContrabandBackLegL") {
    place = "legl";
  } else if (factId == "ContrabandBackLegR") {
    place = "legr";
  } else {
    // Any other id on the "Photo" paper has no picture, whatever its fact says.
    return nullptr;
  }
  // Only the presence of a wrong-fact path counts, not its content. An unset callback reads as
  // "right", so the contraband stays hidden.
  const bool wrong = source.findInvalidFactPath && source.findInvalidFactPath(path).has_value();
  return wrong ? traveler.getContrabandBitmapData(place) : nullptr;
}

// "32" serves twice, as the default handed to getFactFormat and as the fallback for an empty
// result, so parseInt receives a number's text even when the fact has no format.
int32_t fingerprintCellWidth(const std::string& path) {
  const std::optional<std::string> format = data::Facts::getFactFormat(path, std::string("32"));
  return FactValue::parseInt(format.value_or("32"));
}

// Every other image fact, at its own size (the caller scales it).
Picture plainPicture(const ImageFacts::Source& source, const std::string& path, const std::string& factId,
                     const std::string& text, uint32_t textColor, uint32_t backColor) {
  if (factId == "Fingerprints") {
    return FingerprintCode::fromString(text).getBitmapData(textColor, true, fingerprintCellWidth(path));
  }
  if (factId == "Thumbprint") {
    return FingerprintCode::fromString(text).getBitmapData(textColor, false);
  }
  // A prefix test, so one branch serves every id that begins with "Criminal". The text is the
  // index: "2" asks criminalFace for 2. Empty text never reaches parseInt and ends at the blank
  // picture, as does a null face.
  if (factId.rfind("Criminal", 0) == 0) {
    std::shared_ptr<face::Face> face;
    if (!text.empty() && source.criminalFace) {
      face = source.criminalFace(FactValue::parseInt(text));
    }
    if (!face) {
      return Art::getBitmapData(ImageFacts::kBlankCriminalPath);
    }
    // Drawn at 1.0 because the caller scales this picture afterwards; passing the image scale here
    // would apply it twice.
    return face->getDocBitmapData(1.0, false, true, textColor, backColor);
  }
  if (factId == "SealsOoe") {
    return data::Emblems::getValidBitmapData("OfficeOfEntry", backColor);
  }
  if (factId == "SealsOow") {
    return data::Emblems::getValidBitmapData("OfficeOfWork", backColor);
  }
  // Chosen by the text, not the fact id, and tested before the general lookup below, which would
  // take "BulletinEmblem" for a file name under kPicturePrefix.
  if (text == "BulletinEmblem") {
    auto emblem =
        data::Emblems::getEmblemBitmapData("OfficeOfEntry", std::nullopt, data::EmblemIndex::AT_INDEX(0));
    kit::ColorTransform half;
    half.alphaMultiplier = 0.5;
    return BitmapDataUtil::applyColorTransform(emblem, half);
  }
  if (text.empty()) {
    return nullptr;
  }
  return Art::getBitmapData(ImageFacts::kPicturePrefix + text);
}

}  // namespace

std::shared_ptr<kit::BitmapData> ImageFacts::getImageBitmapData(const Source& source,
                                                                const std::string& paperId,
                                                                const std::string& factId, double imageScale,
                                                                uint32_t textColor, uint32_t backColor) {
  const std::string path = paperId + "/" + factId;
  std::shared_ptr<FactValue> value;
  if (source.facts) {
    value = source.facts->getValue(path);
  }
  if (source.traveler) {
    if (factId == "Face") {
      if (!value) {
        return nullptr;
      }
      return facePicture(*source.traveler, paperId, value->text(), imageScale, textColor, backColor);
    }
    // Comes before the check for a missing value, so a search photo can show even when the store
    // holds no fact for its path.
    if (paperId == "Photo") {
      return searchPhoto(source, path, factId);
    }
  }
  if (!value) {
    return nullptr;
  }
  Picture picture = plainPicture(source, path, factId, value->text(), textColor, backColor);
  if (!picture) {
    return nullptr;
  }
  return BitmapDataUtil::getPixelatedTransformed(picture, 0, imageScale).bitmapData;
}

}  // namespace booth
