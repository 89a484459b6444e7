#include "data/XmlSource.h"

#include <algorithm>
#include <utility>

#include "core/ParseError.h"
#include "data/FileError.h"

namespace data {

std::shared_ptr<XmlSource> XmlSource::fromText(std::string text, std::string fileName) {
  auto source = std::make_shared<XmlSource>();
  source->fileName = std::move(fileName);
  source->text = std::move(text);
  source->document = std::make_shared<pugi::xml_document>();
  const pugi::xml_parse_result parsed =
      source->document->load_buffer(source->text.data(), source->text.size());
  if (!parsed) {
    throw source->error(
        XmlAccess::Error(std::string("not well-formed XML (") + parsed.description() + ")", parsed.offset));
  }
  return source;
}

namespace {

// The text of the line an offset stands on, without its line break; at
// most 120 characters of it.
std::string lineTextAt(const std::string& text, ptrdiff_t offset) {
  if (offset < 0 || static_cast<size_t>(offset) > text.size()) return {};
  const size_t at = static_cast<size_t>(offset);
  const size_t before = at == 0 ? std::string::npos : text.rfind('\n', at - 1);
  const size_t start = before == std::string::npos ? 0 : before + 1;
  size_t end = text.find('\n', start);
  if (end == std::string::npos) end = text.size();
  return text.substr(start, std::min<size_t>(end - start, 120));
}

}  // namespace

std::runtime_error XmlSource::error(const XmlAccess::Error& e) const {
  const int32_t line = XmlAccess::lineAt(text, e.offset());
  return fileError(fileName,
                   ParseError(e.what(), line, line > 0 ? lineTextAt(text, e.offset()) : std::string()));
}

std::runtime_error XmlSource::error(const std::string& message, pugi::xml_node node) const {
  return error(XmlAccess::Error(message, node ? node.offset_debug() : -1));
}

std::runtime_error XmlSource::error(const std::string& message) const {
  return error(message, pugi::xml_node());
}

}  // namespace data
