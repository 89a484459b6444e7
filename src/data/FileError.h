#pragma once

#include <stdexcept>
#include <string>

class ParseError;

namespace data {

// A text reader's error as a data reader reports it: "file:line: message",
// or "file: message" when the error has no line.
std::runtime_error fileError(const std::string& fileName, const ParseError& error);

}  // namespace data
