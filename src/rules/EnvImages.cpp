// The rules environment's pictures of image facts (rules/engine/ImageFacts).
#include "entrants/Criminal.h"
#include "entrants/Day.h"
#include "rules/Env.h"
#include "rules/engine/ImageFacts.h"

namespace booth {

// Gathers what ImageFacts needs to draw an image fact into a source made afresh for each call,
// whose bare pointers and lookups stay valid only while this environment keeps its facts and
// traveler.
std::shared_ptr<kit::BitmapData> Env::getImageBitmapData(const std::string& paperId,
                                                         const std::string& factId, double imageScale,
                                                         uint32_t textColour, uint32_t backColour) {
  ImageFacts::Source source;
  source.facts = facts.get();
  source.traveler = traveler.get();
  source.findInvalidFactPath = [this](const std::string& path) { return findInvalidFactPath(path); };
  source.criminalFace = [this](int32_t index) -> std::shared_ptr<face::Face> {
    // An index outside the day's list of criminals, negative ones included, gives no face.
    if (!day || index < 0 || index >= static_cast<int32_t>(day->criminals.size())) return nullptr;
    return day->criminals[static_cast<size_t>(index)]->get_face();
  };
  return ImageFacts::getImageBitmapData(source, paperId, factId, imageScale, textColour, backColour);
}

}  // namespace booth
