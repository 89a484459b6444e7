/*
 * Fills a sound set from the attributes of its element and plays single sounds by id; an attribute
 * left out stays an empty optional, which play skips, so callers need no check.
 */
#include "papers/SoundsDef.h"

#include <pugixml.hpp>

#include "core/XmlAccess.h"
#include "media/Speaker.h"

namespace booth {

SoundsDef::SoundsDef(const pugi::xml_node& element)
    : id(XmlAccess::att(element, "id")),
      dragStart(XmlAccess::optAtt(element, "dragstart")),
      dragStop(XmlAccess::optAtt(element, "dragstop")),
      drop(XmlAccess::optAtt(element, "drop")),
      toTop(XmlAccess::optAtt(element, "totop")),
      turnPage(XmlAccess::optAtt(element, "turnpage")) {}

void SoundsDef::play(const std::optional<std::string>& soundId) {
  if (soundId) Speaker::play(*soundId);
}

}  // namespace booth
