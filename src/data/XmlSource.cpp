/*
 * Parses an XML text into a shared source that holds name, text and document together, and turns
 * errors raised against it into ones that name the file and the line.
 */
#include "data/XmlSource.h"

#include <utility>

#include "core/FileError.h"
#include "core/ParseError.h"

namespace data {

std::shared_ptr<XmlSource> XmlSource::fromText(std::string text, std::string fileName) {
  auto source = std::make_shared<XmlSource>();
  source->fileName = std::move(fileName);
  source->text = std::move(text);
  source->document = std::make_shared<pugi::xml_document>();
  const pugi::xml_parse_result parsed =
      source->document->load_buffer(source->text.data(), source->text.size());
  if (!parsed) throw fileError(source->fileName, XmlAccess::parseError(source->text, parsed));
  return source;
}

std::runtime_error XmlSource::error(const XmlAccess::Error& e) const {
  return fileError(fileName, XmlAccess::errorAt(text, e.what(), e.offset()));
}

std::runtime_error XmlSource::error(const std::string& message, pugi::xml_node node) const {
  // A null node has no offset to ask for, so -1 goes in its stead and marks the place as unknown.
  return error(XmlAccess::Error(message, node ? node.offset_debug() : -1));
}

std::runtime_error XmlSource::error(const std::string& message) const {
  return error(message, pugi::xml_node());
}

}  // namespace data
