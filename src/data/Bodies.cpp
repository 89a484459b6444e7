#include "data/Bodies.h"

#include <algorithm>
#include <optional>
#include <pugixml.hpp>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/BitmapDataUtil.h"
#include "core/Num.h"
#include "core/Random.h"
#include "core/Util.h"
#include "core/XmlAccess.h"
#include "data/XmlSource.h"
#include "kit/BitmapData.h"
#include "media/Art.h"

namespace data {

namespace {

struct BodiesState {
  std::shared_ptr<XmlSource> source;
  std::function<bool()> nudity;
  // The kinds of contraband other than bombs, read from the source once
  // (every entrant draws one); empty until asked for.
  std::optional<std::vector<std::string>> nonBombTypes;
};

BodiesState& bodiesState() {
  static BodiesState instance;
  return instance;
}

pugi::xml_node root() {
  if (!bodiesState().source) Bodies::loadXml();
  return XmlAccess::root(*bodiesState().source->document);
}

size_t pickBody(size_t count) {
  return std::min(count - 1,
                  static_cast<size_t>(Num::truncToInt(Random::next() * static_cast<double>(count))));
}

}  // namespace

void Bodies::loadXml() { loadText(Art::getText(kPath), kPath); }

void Bodies::loadText(const std::string& text, const std::string& fileName) {
  bodiesState().source = XmlSource::fromText(text, fileName);
  bodiesState().nonBombTypes.reset();
}

std::string Bodies::getBodyId(bool male, int32_t bmi) {
  return std::string(male ? "M" : "F") + (bmi <= 20 ? "0" : bmi <= 24 ? "1" : "2");
}

std::shared_ptr<kit::BitmapData> Bodies::getBodyBitmapData(const std::string& bodyId) {
  const bool nudity = bodiesState().nudity && bodiesState().nudity();
  return Art::getBitmapData("assets/faces/Body" + bodyId + (nudity ? "" : "c") + ".png");
}

std::shared_ptr<booth::Contraband> Bodies::getContraband(const std::string& bodyId,
                                                         const std::optional<std::string>& types,
                                                         const std::optional<std::string>& locs) {
  const pugi::xml_node top = root();
  const XmlSource& source = *bodiesState().source;
  try {
    std::vector<pugi::xml_node> candidates;
    for (const pugi::xml_node& contra : XmlAccess::children(top, "contra")) {
      if (types && types->find(XmlAccess::att(contra, "type")) == std::string::npos) continue;
      if (locs && locs->find(XmlAccess::att(contra, "loc")) == std::string::npos) continue;
      candidates.push_back(contra);
    }
    if (candidates.empty()) return nullptr;
    const pugi::xml_node chosen = candidates[pickBody(candidates.size())];
    const std::string loc = XmlAccess::att(chosen, "loc");
    pugi::xml_node place;
    for (const pugi::xml_node& each : XmlAccess::children(top, "loc")) {
      if (XmlAccess::optAtt(each, "id") == loc) {
        place = each;
        break;
      }
    }
    if (!place) throw std::runtime_error(source.fileName + ": contraband place not found: " + loc);
    kit::Point shift{0, 0};
    for (const pugi::xml_node& offset : XmlAccess::children(chosen, "offset")) {
      if (XmlAccess::optAtt(offset, "body") == bodyId) {
        shift = Util::parsePoint(XmlAccess::att(offset, "val"));
        break;
      }
    }
    kit::Rectangle rect = Util::parseRectangle(XmlAccess::att(place, "rect"));
    const kit::Point pastePos{rect.x, rect.y};
    rect.x -= shift.x;
    rect.y -= shift.y;
    const auto image = Art::getBitmapData("assets/faces/" + XmlAccess::att(chosen, "file"));
    return std::make_shared<booth::Contraband>(loc, BitmapDataUtil::copy(*image, rect), pastePos);
  } catch (const XmlAccess::Error& e) {
    throw source.error(e);
  }
}

std::optional<std::string> Bodies::getRandomNonBombContrabandType() {
  const pugi::xml_node top = root();
  BodiesState& state = bodiesState();
  if (!state.nonBombTypes) {
    std::vector<std::string> types;
    try {
      for (const pugi::xml_node& contra : XmlAccess::children(top, "contra")) {
        std::string type = XmlAccess::att(contra, "type");
        if (type != "bomb") types.push_back(std::move(type));
      }
    } catch (const XmlAccess::Error& e) {
      throw state.source->error(e);
    }
    state.nonBombTypes = std::move(types);
  }
  const std::vector<std::string>& types = *state.nonBombTypes;
  if (types.empty()) return std::nullopt;
  return types[pickBody(types.size())];
}

void Bodies::setNuditySource(std::function<bool()> source) { bodiesState().nudity = std::move(source); }

void Bodies::reset() { bodiesState() = BodiesState(); }

}  // namespace data
