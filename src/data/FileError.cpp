/*
 * Joins file, line and message into one error; a line of 0 or less is left out.
 */
#include "data/FileError.h"

#include "core/Num.h"
#include "core/ParseError.h"

namespace data {

std::runtime_error fileError(const std::string& fileName, const ParseError& error) {
  const std::string line = error.line() > 0 ? ":" + Num::formatInt(error.line()) : "";
  return std::runtime_error(fileName + line + ": " + error.what());
}

}  // namespace data
