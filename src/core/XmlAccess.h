#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <pugixml.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/ParseError.h"

// Reading the elements and attributes of an XML data file with the errors
// every data reader gives for what is missing: the element's name, then
// " is missing element " or " is missing attribute ", then the missing name
// ("paper is missing attribute id"). The error keeps where the element
// stands in the parsed text, so that the reader, which knows the file, can
// name the line (lineOf).
class XmlAccess {
 public:
  class Error : public std::runtime_error {
   public:
    Error(const std::string& message, ptrdiff_t offset) : std::runtime_error(message), offset_(offset) {}
    // Where the element stands in the parsed text, -1 when unknown.
    ptrdiff_t offset() const { return offset_; }

   private:
    ptrdiff_t offset_ = -1;
  };

  // The first child element of that name; throws when there is none.
  static pugi::xml_node child(pugi::xml_node parent, const char* name);
  // Every child element of that name, in document order.
  static std::vector<pugi::xml_node> children(pugi::xml_node parent, const char* name);
  // The attribute's text; throws when the element has no such attribute.
  static std::string att(pugi::xml_node element, const char* name);
  // The attribute's text, none when the element has no such attribute.
  static std::optional<std::string> optAtt(pugi::xml_node element, const char* name);
  static bool has(pugi::xml_node element, const char* name) {
    return static_cast<bool>(element.attribute(name));
  }
  // A flag attribute: on only when its text is exactly "true"; a missing
  // attribute gives the default.
  static bool flag(pugi::xml_node element, const char* name, bool defaultValue);
  // The first element of the document (its root), whatever its name; null
  // when the document has none.
  static pugi::xml_node root(const pugi::xml_document& document);

  // The 1-based line of a text offset; 0 for an offset outside the text.
  static int32_t lineAt(std::string_view text, ptrdiff_t offset);
  // The same for many offsets of one text: its line breaks found once, so
  // that each look-up does not count them from the start again.
  class Lines {
   public:
    explicit Lines(std::string_view text);
    int32_t at(ptrdiff_t offset) const;

   private:
    std::vector<size_t> breaks_;
    size_t size_ = 0;
  };
  // The text of the line an offset stands on, without its line break; at
  // most 120 bytes of it; empty for an offset outside the text.
  static std::string lineTextAt(std::string_view text, ptrdiff_t offset);
  // Where in the text something went wrong, as a reader's error: the
  // message with the line and the text of the line the offset stands on.
  static ParseError errorAt(std::string_view text, const std::string& message, ptrdiff_t offset);
  // The parser's failure on the text: "not well-formed XML (" + what the
  // parser says + ")" at the line where it stopped (fileError prints it);
  // a text that ends before the parser is done names its last line.
  static ParseError parseError(std::string_view text, const pugi::xml_parse_result& result);
};
