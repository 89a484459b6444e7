/*
 * Builds a document kind from its element in one constructor, which checks the id early and the
 * page count last, so a finished object has at least one page. The look of the paper is read once
 * and handed down to the pages, which hand it on to their marks. Lookups walk the pages in file
 * order and answer a miss with null or -1, while the pictures are loaded by name at each request.
 */
#include "papers/PaperDef.h"

#include <pugixml.hpp>

#include "core/XmlAccess.h"
#include "kit/BitmapData.h"
#include "media/Art.h"

namespace booth {

namespace {

constexpr const char* kPaperPicturePrefix = "assets/rerivi/";

}  // namespace

PaperDef::PaperDef(const pugi::xml_node& element, const SoundsDefs& soundsDefs, bool portrait,
                   const StayOf& stayOf)
    : id(XmlAccess::att(element, "id")),
      nation(XmlAccess::optAtt(element, "nation").value_or("")),
      outerImageName(XmlAccess::att(element, "outer")) {
  // "Citation_2" names the third citation, so a kind id with "_" could
  // never be told from a copy of another kind.
  if (id.find('_') != std::string::npos) {
    throw XmlAccess::Error("paper " + id + " has \"_\" in its id, which separates a kind from a copy's index",
                           element.offset_debug());
  }
  mountImageName = XmlAccess::optAtt(element, "mount");
  tradeForPaperId = XmlAccess::optAtt(element, "trade");
  fromTraveler = XmlAccess::flag(element, "fromtraveler", false);
  stampable = XmlAccess::flag(element, "stampable", false);
  inspectable = XmlAccess::flag(element, "inspectable", true);
  rotateOuter = XmlAccess::flag(element, "rotate", true);

  const std::string soundsId = XmlAccess::optAtt(element, "sounds").value_or("paper");
  const auto found = soundsDefs.find(soundsId);
  // An undefined set is no error here; this flag keeps the difference that the silent replacement
  // set would otherwise hide.
  hasSoundsDef = found != soundsDefs.end();
  sounds = hasSoundsDef ? found->second : std::make_shared<const SoundsDef>(soundsId);

  oddShape = XmlAccess::flag(element, "oddshape", false);
  hasDockPoint = XmlAccess::flag(element, "dock", false);

  // An empty `stayOf` is allowed and counts as no answer; an empty optional equals none of the
  // words below.
  const std::optional<std::string> stayText = stayOf ? stayOf(id) : std::nullopt;
  if (stayText == "day") {
    stay = Stay::DAY;
  } else if (hasDockPoint) {
    stay = Stay::DAY;
  } else if (stayText == "game") {
    stay = Stay::GAME;
  }

  // A written rule wins over the dock. As an unknown rule reads as FROMSLOT, a misspelt one on a
  // docked kind gives FROMSLOT, not DOCKED.
  if (const auto rule = XmlAccess::optAtt(element, "reveal")) {
    reveal = getReveal(*rule);
  } else {
    reveal = hasDockPoint ? Reveal::DOCKED() : Reveal::FROMSLOT();
  }

  // This kind is settled by its id alone, and its "canconfiscate" attribute is not read.
  if (id == "FilerEnvelope") {
    filerType = FilerType::ONLYFILER;
  } else if (XmlAccess::flag(element, "canconfiscate", false)) {
    filerType = FilerType::CANFILER;
  }

  // The paper element is read as a mark without a parent, which makes it the top of the
  // inheritance chain.
  const Mark paperDefaults(element, nullptr);
  for (const pugi::xml_node& child : XmlAccess::children(element, "page")) {
    pages.push_back(std::make_shared<const Page>(child, paperDefaults, portrait));
  }
  if (pages.empty()) {
    throw XmlAccess::Error("paper " + id + " has no page", element.offset_debug());
  }
}

MarkPtr PaperDef::findMarkWithText(const std::string& text) const {
  for (const auto& page : pages) {
    for (const auto& mark : page->marks) {
      // A mark without a text never matches, not even when `text` is empty.
      if (mark->text == text) return mark;
    }
  }
  return nullptr;
}

int32_t PaperDef::findPageIndex(const std::string& pageId) const {
  for (size_t i = 0; i < pages.size(); ++i) {
    if (pages[i]->id == pageId) return static_cast<int32_t>(i);
  }
  return -1;
}

std::shared_ptr<kit::BitmapData> PaperDef::getOuterBitmapData() const {
  return Art::getBitmapData(kPaperPicturePrefix + outerImageName);
}

std::shared_ptr<kit::BitmapData> PaperDef::getMountBitmapData() const {
  if (!mountImageName) return nullptr;
  return Art::getBitmapData(kPaperPicturePrefix + *mountImageName);
}

}  // namespace booth
