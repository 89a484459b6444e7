#include "data/XmlSource.h"

namespace data {

std::runtime_error XmlSource::error(const XmlAccess::Error& e) const {
  const int32_t line = XmlAccess::lineAt(text, e.offset());
  if (line <= 0) return error(e.what());
  return std::runtime_error(fileName + " line " + std::to_string(line) + ": " + e.what());
}

std::runtime_error XmlSource::error(const std::string& message, pugi::xml_node node) const {
  return error(XmlAccess::Error(message, node ? node.offset_debug() : -1));
}

std::runtime_error XmlSource::error(const std::string& message) const {
  return std::runtime_error(fileName + ": " + message);
}

}  // namespace data
