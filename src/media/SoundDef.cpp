#include "media/SoundDef.h"

#include <cmath>
#include <stdexcept>

#include "core/Num.h"
#include "core/Random.h"
#include "core/StringUtil.h"

namespace {

// A decimal attribute; text that is not a number keeps the default rather
// than turning into a volume or fade time of NaN.
double readNumber(const pugi::xml_attribute& attribute, double fallback) {
  if (!attribute) return fallback;
  const double v = Num::parseFloat(attribute.value());
  return std::isfinite(v) ? v : fallback;
}

}  // namespace

SoundDef::SoundDef(const pugi::xml_node& element) {
  const pugi::xml_attribute idAttribute = element.attribute("id");
  if (!idAttribute) throw std::runtime_error(std::string(element.name()) + " is missing attribute id");
  id = idAttribute.value();
  const pugi::xml_attribute file = element.attribute("file");
  if (file) {
    // Split at every single blank, as the data is written.
    for (const std::string_view name : StringUtil::splitViews(file.value(), ' '))
      filenames.emplace_back(name);
  } else {
    filenames.push_back(id + ".wav");
  }
  loop = std::string(element.attribute("loop").value()) == "true";
  volScale = readNumber(element.attribute("vol"), 1.0);
  hasFade = static_cast<bool>(element.attribute("fade"));
  fade = readNumber(element.attribute("fade"), 3.0);
  if (const pugi::xml_attribute r = element.attribute("room")) room = r.value();
  // Every file takes part in the shuffle, however many there are.
  if (filenames.size() >= 3)
    shuffledSequence = std::make_unique<ShuffledSequence>(static_cast<int32_t>(filenames.size()));
}

std::string SoundDef::get_filename() {
  if (filenames.size() == 1) return filenames[0];
  size_t index = 0;
  if (shuffledSequence) {
    index = static_cast<size_t>(shuffledSequence->getNext());
  } else {
    index = static_cast<size_t>(std::floor(Random::next() * static_cast<double>(filenames.size())));
  }
  return index < filenames.size() ? filenames[index] : std::string();
}
