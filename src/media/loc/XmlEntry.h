/*
 * Ties an attribute name to an element, so that its text can be read and replaced later through
 * the Entry interface.
 */
#pragma once

#include <memory>
#include <pugixml.hpp>
#include <string>

#include "media/loc/Entry.h"

namespace loc {

// A translatable attribute: the attribute `attr` of element `xml`.
class XmlEntry : public Entry {
 public:
  XmlEntry(pugi::xml_node xml, std::string attr, std::shared_ptr<Display> display)
      : display(std::move(display)), xml(xml), attr(std::move(attr)) {}

  std::shared_ptr<Display> get_display() const override { return display; }
  std::string set_text(const std::string& text) override;
  std::string get_text() const override;

  std::shared_ptr<Display> display;
  // A handle that does not own the element: the document must outlive this entry.
  pugi::xml_node xml;
  std::string attr;
};

}  // namespace loc
