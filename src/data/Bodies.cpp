/*
 * Serves body and contraband pictures from one parsed XML file kept in a shared state. Readers
 * reach it through root(), which loads the file on first use; a later load replaces the source and
 * drops the list derived from it. getContraband filters the pictures, draws one, then looks up its
 * place and the body's shift to cut it out. getErrors walks the same elements by the same lookup
 * rules, but collects messages where getContraband would throw.
 */
#include "data/Bodies.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <pugixml.hpp>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/BitmapDataUtil.h"
#include "core/Num.h"
#include "core/Random.h"
#include "core/StringUtil.h"
#include "core/Util.h"
#include "core/XmlAccess.h"
#include "data/XmlSource.h"
#include "kit/BitmapData.h"
#include "media/Art.h"

namespace data {

namespace {

struct BodiesState {
  // Owns the document that the nodes from root() point into, so it must not be replaced while such
  // nodes are in use.
  std::shared_ptr<XmlSource> source;
  std::function<bool()> nudity;
  // The kinds of contraband other than bombs, read from the source once
  // (every entrant draws one); empty until asked for.
  std::optional<std::vector<std::string>> nonBombTypes;
};

// Built on the first call, so it does not depend on the order in which static objects of other
// files are initialised.
BodiesState& bodiesState() {
  static BodiesState instance;
  return instance;
}

pugi::xml_node root() {
  if (!bodiesState().source) Bodies::loadXml();
  return XmlAccess::root(*bodiesState().source->document);
}

// Scales a random number to an index: 0.5 over 3 entries gives 1.5, cut to 1. The minimum caps the
// result at the last index. A count of 0 would wrap count - 1 round to a huge number, so callers
// test for an empty list first.
size_t pickBody(size_t count) {
  return std::min(count - 1,
                  static_cast<size_t>(Num::truncToInt(Random::next() * static_cast<double>(count))));
}

}  // namespace

void Bodies::loadXml() { loadText(Art::getText(kPath), kPath); }

void Bodies::loadText(const std::string& text, const std::string& fileName) {
  // If parsing throws, the assignment does not happen, and the old source stays together with the
  // list that belongs to it.
  bodiesState().source = XmlSource::fromText(text, fileName);
  // The list came from the previous text and would otherwise go on naming its types.
  bodiesState().nonBombTypes.reset();
}

// A male with bmi 25 gets "M2", the same key an offset's "body" attribute is compared with.
std::string Bodies::getBodyId(bool male, int32_t bmi) {
  return std::string(male ? "M" : "F") + (bmi <= 20 ? "0" : bmi <= 24 ? "1" : "2");
}

std::shared_ptr<kit::BitmapData> Bodies::getBodyBitmapData(const std::string& bodyId) {
  // The function is tested before the call because calling an empty std::function throws. It is
  // asked for each picture, so a changed setting shows on the next one; without permission "F1"
  // gives "BodyF1c.png".
  const bool nudity = bodiesState().nudity && bodiesState().nudity();
  return Art::getBitmapData("assets/faces/Body" + bodyId + (nudity ? "" : "c") + ".png");
}

std::shared_ptr<booth::Contraband> Bodies::getContraband(const std::string& bodyId,
                                                         const std::optional<std::string>& types,
                                                         const std::optional<std::string>& locs) {
  // Must come before the source is dereferenced below, since this call loads it when there is none
  // yet.
  const pugi::xml_node top = root();
  const XmlSource& source = *bodiesState().source;
  try {
    std::vector<pugi::xml_node> candidates;
    for (const pugi::xml_node& contra : XmlAccess::children(top, "contra")) {
      // A plain text search: "gun-knife" keeps pictures of type "gun" and of type "knife" and
      // drops "bomb".
      if (types && types->find(XmlAccess::att(contra, "type")) == std::string::npos) continue;
      if (locs && locs->find(XmlAccess::att(contra, "loc")) == std::string::npos) continue;
      candidates.push_back(contra);
    }
    if (candidates.empty()) return nullptr;
    // Each picture left has the same weight, so a type with more pictures comes up more often.
    const pugi::xml_node chosen = candidates[pickBody(candidates.size())];
    const std::string loc = XmlAccess::att(chosen, "loc");
    pugi::xml_node place;
    for (const pugi::xml_node& each : XmlAccess::children(top, "loc")) {
      // The first place with the id wins; getErrors relies on the same rule.
      if (XmlAccess::optAtt(each, "id") == loc) {
        place = each;
        break;
      }
    }
    // The file name is put in here because this is a plain runtime_error, not the XmlAccess::Error
    // that the handler below converts.
    if (!place) throw std::runtime_error(source.fileName + ": contraband place not found: " + loc);
    kit::Point shift{0, 0};
    for (const pugi::xml_node& offset : XmlAccess::children(chosen, "offset")) {
      if (XmlAccess::optAtt(offset, "body") == bodyId) {
        shift = Util::parsePoint(XmlAccess::att(offset, "val"));
        break;
      }
    }
    kit::Rectangle rect = Util::parseRectangle(XmlAccess::att(place, "rect"));
    // Taken before the rectangle moves: the shift changes which pixels are cut, not where they are
    // pasted. With rect "10 20 30 40" and shift "3 -2" the cut starts at 7, 22 and the paste stays
    // at 10, 20.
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
        // Repeats are kept on purpose of the draw: two gun pictures and one knife make "gun" two
        // entries of three.
        if (type != "bomb") types.push_back(std::move(type));
      }
    } catch (const XmlAccess::Error& e) {
      throw state.source->error(e);
    }
    // Stored only once complete, so an element without a type throws and leaves the list unset for
    // the next call. An empty list is stored too and answers none from then on.
    state.nonBombTypes = std::move(types);
  }
  const std::vector<std::string>& types = *state.nonBombTypes;
  if (types.empty()) return std::nullopt;
  return types[pickBody(types.size())];
}

namespace {

// Four whole numbers x y width height, as a place's "rect" must be; none
// for any other text.
std::optional<kit::Rectangle> wholeRectangle(const std::string& text) {
  const std::vector<std::string> parts = StringUtil::split(text, " ");
  if (parts.size() != 4) return std::nullopt;
  double n[4] = {};
  for (size_t i = 0; i < 4; ++i) {
    n[i] = Num::parseFloat(StringUtil::trimView(parts[i]));
    // Refuses NaN and infinity, then fractions: 2.5 floors to 2 and differs. Zero and negative
    // numbers pass, so getErrors tests the size itself.
    if (!std::isfinite(n[i]) || std::floor(n[i]) != n[i]) return std::nullopt;
  }
  return kit::Rectangle(n[0], n[1], n[2], n[3]);
}

// Two whole numbers, as an offset's "val" must be.
std::optional<kit::Point> wholePoint(const std::string& text) {
  const std::vector<std::string> parts = StringUtil::split(text, " ");
  if (parts.size() != 2) return std::nullopt;
  double n[2] = {};
  for (size_t i = 0; i < 2; ++i) {
    n[i] = Num::parseFloat(StringUtil::trimView(parts[i]));
    // Negative numbers are valid here, as a shift may go either way: "3 -2" gives 3, -2.
    if (!std::isfinite(n[i]) || std::floor(n[i]) != n[i]) return std::nullopt;
  }
  return kit::Point(n[0], n[1]);
}

}  // namespace

// Gathers the places first, then checks each picture against them. Attributes are read with
// optAtt, so a missing one becomes a message and the walk goes on; a file that cannot be loaded
// still throws from root().
std::vector<std::string> Bodies::getErrors() {
  const pugi::xml_node top = root();
  const XmlSource& source = *bodiesState().source;
  std::vector<std::string> errors;
  const auto fail = [&](pugi::xml_node node, const std::string& message) {
    // source.error builds the exception; only its text is kept and nothing is thrown.
    errors.emplace_back(source.error(message, node).what());
  };
  // The places as getContraband finds them (the first of an id), each with
  // its rectangle when that is sound, and told once.
  struct Place {
    pugi::xml_node node;
    std::string text;
    std::optional<kit::Rectangle> rect;
    bool told = false;
  };
  std::map<std::string, Place> places;
  for (const pugi::xml_node& loc : XmlAccess::children(top, "loc")) {
    const std::optional<std::string> id = XmlAccess::optAtt(loc, "id");
    const std::optional<std::string> text = XmlAccess::optAtt(loc, "rect");
    if (!id || !text) {
      fail(loc, std::string("a place without ") + (!id ? "an id" : "a rect"));
      continue;
    }
    Place place{loc, *text, wholeRectangle(*text)};
    if (!place.rect) {
      fail(loc, "place " + *id + ": rect \"" + *text + "\" is not four whole numbers (x y width height)");
    } else if (place.rect->width < 1 || place.rect->height < 1) {
      fail(loc, "place " + *id + ": rect \"" + *text + "\" is " + Num::formatFloat(place.rect->width) +
                    " x " + Num::formatFloat(place.rect->height) + " pixels; a picture is at least 1 x 1");
      // Marks the rectangle as unsound so that the sheet check skips it. The place itself stays in
      // the map, so its pictures are not also reported as naming an unknown place.
      place.rect.reset();
    }
    // emplace leaves an id that is already there alone, which keeps the first place, as
    // getContraband does.
    places.emplace(*id, std::move(place));
  }
  // Every picture is cut whole from its sheet, on every body.
  for (const pugi::xml_node& contra : XmlAccess::children(top, "contra")) {
    const std::optional<std::string> type = XmlAccess::optAtt(contra, "type");
    const std::optional<std::string> locId = XmlAccess::optAtt(contra, "loc");
    const std::optional<std::string> file = XmlAccess::optAtt(contra, "file");
    if (!type || !locId || !file) {
      fail(contra, std::string("a contraband picture without ") + (!type    ? "a type"
                                                                   : !locId ? "a place (loc)"
                                                                            : "a file"));
      continue;
    }
    const auto found = places.find(*locId);
    if (found == places.end()) {
      fail(contra, "contraband " + *type + ": no place \"" + *locId + "\" in the file");
      continue;
    }
    const std::string path = "assets/faces/" + *file;
    if (!Art::has(path)) {
      fail(contra, "contraband " + *type + ": no picture \"" + path + "\" in the asset pack");
      continue;
    }
    // Starts with the zero shift of a body without an offset; its empty name keeps "for body" out
    // of the message.
    std::vector<std::pair<std::string, kit::Point>> shifts = {{"", kit::Point(0, 0)}};
    for (const pugi::xml_node& offset : XmlAccess::children(contra, "offset")) {
      const std::string val = XmlAccess::optAtt(offset, "val").value_or("");
      const std::optional<kit::Point> shift = wholePoint(val);
      if (!shift) {
        fail(offset, "contraband " + *type + ": shift val \"" + val + "\" is not two whole numbers (x y)");
        continue;
      }
      shifts.emplace_back(XmlAccess::optAtt(offset, "body").value_or("") + " (shift \"" + val + "\")",
                          *shift);
    }
    Place& place = found->second;
    // Stands after the offsets loop so that bad shifts are reported even when the place is unsound
    // or already told.
    if (!place.rect || place.told) continue;
    // The sheet's size from its file's header, as the game would read the
    // picture (a language pack's first): decoding sixteen sheets to learn
    // their sizes cost start-up a millisecond.
    const kit::PictureSize sheet = Art::getPictureSize(path);
    const double width = sheet.width;
    const double height = sheet.height;
    for (const auto& [body, shift] : shifts) {
      const kit::Rectangle& rect = *place.rect;
      const double x = rect.x - shift.x;
      const double y = rect.y - shift.y;
      // The far edges may touch the border: on a sheet 100 wide, x 70 with width 30 ends at 100
      // and fits, while x 71 does not.
      if (x >= 0 && y >= 0 && x + rect.width <= width && y + rect.height <= height) continue;
      fail(place.node, "place " + *locId + ": rect \"" + place.text + "\" " +
                           (body.empty() ? std::string() : "for body " + body + " ") +
                           "does not lie on the sheet " + path + " (" + Num::formatFloat(width) + " x " +
                           Num::formatFloat(height) + " pixels) of the picture on line " +
                           Num::formatInt(XmlAccess::lineAt(source.text, contra.offset_debug())));
      // One message per place: its other bodies and later pictures are then passed over.
      place.told = true;
      break;
    }
  }
  return errors;
}

void Bodies::setNuditySource(std::function<bool()> source) { bodiesState().nudity = std::move(source); }

// Clears the setting's source as well, which a load leaves in place, so pictures are censored
// until it is set again.
void Bodies::reset() { bodiesState() = BodiesState(); }

}  // namespace data
