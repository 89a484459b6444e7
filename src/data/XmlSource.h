#pragma once

#include <memory>
#include <pugixml.hpp>
#include <stdexcept>
#include <string>

#include "core/XmlAccess.h"

namespace data {

// A parsed XML data file together with its name and text. The definitions
// read from it keep it: their elements live in its document, and errors
// found in them later, when a query first reads an attribute, still name
// the file and the line.
struct XmlSource {
  std::string fileName;
  std::string text;
  std::shared_ptr<pugi::xml_document> document;

  // The text parsed; text that is not well-formed XML throws
  // "<file>:<line>: not well-formed XML (<what the parser says>)".
  static std::shared_ptr<XmlSource> fromText(std::string text, std::string fileName);

  // "<file>:<line>: <message>" (fileError), or "<file>: <message>"
  // when the place is not known.
  std::runtime_error error(const XmlAccess::Error& e) const;
  std::runtime_error error(const std::string& message, pugi::xml_node node) const;
  std::runtime_error error(const std::string& message) const;
};

}  // namespace data
