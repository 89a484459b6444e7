#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

class ParseError;
struct ParseWarning;

// A text reader's error as a data reader reports it: "file:line: message",
// then the offending line and each line it stands under, nearest first, one
// a line as "  12 | text" (TABs shown as two blanks):
//
//   Errors.txt:3: Invalid indent on line 3 (3)
//     3 |       \ too deep
//     2 |   + Passport
//     1 | A
//
// An error without a line reads "file: message"; one without the offending
// text gives the first line alone. Bytes of the file that are no UTF-8, and
// control characters, are written escaped (StringUtil::escapeForMessage).
std::string fileErrorText(const std::string& fileName, const ParseError& error);
// The same for an error without enclosing lines, from its parts.
std::string fileErrorText(std::string_view fileName, int32_t line, std::string_view message,
                          std::string_view excerpt);
std::runtime_error fileError(const std::string& fileName, const ParseError& error);
// A text reader's warning the same way: "file:line: message", then the line.
std::string fileWarningText(const std::string& fileName, const ParseWarning& warning);
