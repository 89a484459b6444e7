/*
 * Builds the message text for a reader's error or warning: a head line, then the quoted source
 * lines. The ParseError overload lets the overload taking parts write the head and the offending
 * line, then adds the enclosing lines; fileError wraps that text in an exception. Text from the
 * file goes in raw, and each of the three text functions escapes its result as the last step.
 */
#include "core/FileError.h"

#include <algorithm>

#include "core/Num.h"
#include "core/ParseError.h"
#include "core/StringUtil.h"

namespace {

// Appends "\n  12 | text", with each TAB of the text shown as two blanks.
void appendPlaceLine(std::string& out, int32_t number, std::string_view text) {
  out += "\n  ";
  out += Num::formatInt(number);
  out += " | ";
  // Line ends are dropped so that one excerpt stays on one line: "a\tb\r\n" gives "a  b".
  for (const char c : text) {
    if (c == '\t') {
      out += "  ";
    } else if (c != '\r' && c != '\n') {
      out += c;
    }
  }
}

// The room a place line of `text` takes at most.
size_t placeLineSize(std::string_view text) { return 16 + 2 * text.size(); }

}  // namespace

std::string fileErrorText(std::string_view fileName, int32_t line, std::string_view message,
                          std::string_view excerpt) {
  std::string out;
  out.reserve(fileName.size() + message.size() + 16 + (line > 0 ? placeLineSize(excerpt) : 0));
  out += fileName;
  if (line > 0) {
    out += ':';
    out += Num::formatInt(line);
  }
  out += ": ";
  out += message;
  if (line > 0 && !excerpt.empty()) appendPlaceLine(out, line, excerpt);
  return StringUtil::escapeForMessage(out);
}

std::string fileErrorText(const std::string& fileName, const ParseError& error) {
  std::string out = fileErrorText(fileName, error.line(), error.what(), error.excerpt());
  if (error.line() > 0 && !error.excerpt().empty()) {
    for (const ParseError::Line& up : error.enclosing()) appendPlaceLine(out, up.number, up.text);
  }
  // The inner call escaped only its own part, so the enclosing lines added since then need this
  // pass.
  return StringUtil::escapeForMessage(out);
}

std::string fileWarningText(const std::string& fileName, const ParseWarning& warning) {
  std::string out;
  out.reserve(fileName.size() + warning.message.size() + 16 + placeLineSize(warning.excerpt));
  out += fileName;
  out += ':';
  out += Num::formatInt(warning.line);
  out += ": ";
  out += warning.message;
  // Written without the checks an error gets: an empty excerpt still gives a bare "  12 | ".
  appendPlaceLine(out, warning.line, warning.excerpt);
  return StringUtil::escapeForMessage(out);
}

std::runtime_error fileError(const std::string& fileName, const ParseError& error) {
  return std::runtime_error(fileErrorText(fileName, error));
}
