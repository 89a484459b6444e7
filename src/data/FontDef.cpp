/*
 * Reads a font's definition from XML and makes text fields from it, loading the bitmap font when
 * it is first needed.
 */
#include "data/FontDef.h"

#include <pugixml.hpp>
#include <stdexcept>

#include "core/Num.h"
#include "core/XmlAccess.h"
#include "media/PxBitmapFont.h"
#include "media/PxTextField.h"
#include "media/UtilMedia.h"

namespace data {

namespace {

// An attribute that is present but empty passes; only a missing one throws, with the element's
// offset so the reader can find the line.
std::string requiredAttribute(const pugi::xml_node& element, const char* name) {
  const pugi::xml_attribute attribute = element.attribute(name);
  if (!attribute) {
    throw XmlAccess::Error(std::string(element.name()) + " is missing attribute " + name,
                           element.offset_debug());
  }
  return attribute.value();
}

}  // namespace

FontDef::FontDef(const pugi::xml_node& element)
    : id(requiredAttribute(element, "id")),
      lineHeight(Num::parseInt(element.attribute("lineheight").value())),
      filename(requiredAttribute(element, "file")) {}

const std::shared_ptr<pxBitmapFont::PxBitmapFont>& FontDef::get_font() {
  // If loading throws, nothing is stored and the next call tries again.
  if (!font_) font_ = Util::getFont(filename);
  return font_;
}

std::shared_ptr<pxBitmapFont::PxTextField> FontDef::makeTextField() {
  auto field = pxBitmapFont::PxTextField::create(get_font());
  // For example, a line height of 12 with a font 15 high gives a spacing of -3.
  if (lineHeight != 0) field->set_lineSpacing(lineHeight - get_font()->getFontHeight());
  return field;
}

}  // namespace data
