#include "core/FileError.h"

#include "core/Num.h"
#include "core/ParseError.h"

namespace {

// "  12 | text", with each TAB of the text shown as two blanks.
std::string placeLine(int32_t number, const std::string& text) {
  std::string shown;
  for (const char c : text) {
    if (c == '\t') {
      shown += "  ";
    } else if (c != '\r' && c != '\n') {
      shown += c;
    }
  }
  return "\n  " + Num::formatInt(number) + " | " + shown;
}

}  // namespace

std::string fileErrorText(const std::string& fileName, const ParseError& error) {
  const std::string line = error.line() > 0 ? ":" + Num::formatInt(error.line()) : "";
  std::string out = fileName + line + ": " + error.what();
  if (error.line() > 0 && !error.excerpt().empty()) {
    out += placeLine(error.line(), error.excerpt());
    for (const ParseError::Line& up : error.enclosing()) out += placeLine(up.number, up.text);
  }
  return out;
}

std::string fileWarningText(const std::string& fileName, const ParseWarning& warning) {
  return fileName + ":" + Num::formatInt(warning.line) + ": " + warning.message +
         placeLine(warning.line, warning.excerpt);
}

std::runtime_error fileError(const std::string& fileName, const ParseError& error) {
  return std::runtime_error(fileErrorText(fileName, error));
}
