/*
 * Reads and writes one attribute directly in the XML document, adding it on write when it is
 * missing.
 */
#include "media/loc/XmlEntry.h"

namespace loc {

std::string XmlEntry::set_text(const std::string& text) {
  pugi::xml_attribute a = xml.attribute(attr.c_str());
  if (!a) a = xml.append_attribute(attr.c_str());
  a.set_value(text.c_str());
  return text;
}

// A missing attribute reads as an empty text.
std::string XmlEntry::get_text() const { return xml.attribute(attr.c_str()).value(); }

}  // namespace loc
