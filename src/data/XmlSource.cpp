#include "data/XmlSource.h"

#include "core/ParseError.h"
#include "data/FileError.h"

namespace data {

std::runtime_error XmlSource::error(const XmlAccess::Error& e) const {
  const int32_t line = XmlAccess::lineAt(text, e.offset());
  return fileError(fileName, ParseError(e.what(), line, std::string()));
}

std::runtime_error XmlSource::error(const std::string& message, pugi::xml_node node) const {
  return error(XmlAccess::Error(message, node ? node.offset_debug() : -1));
}

std::runtime_error XmlSource::error(const std::string& message) const {
  return error(message, pugi::xml_node());
}

}  // namespace data
