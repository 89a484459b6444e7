#pragma once

#include <string>

namespace booth {

// What checking steps against the data needs to know: whether a speech, a
// document kind or a fact path is defined. The data readers that own these
// (speech file, document definitions, facts file) answer through one object
// that the game installs with Helper::setValidateLookup; tests give their
// own.
class ValidateLookup {
 public:
  virtual ~ValidateLookup() = default;
  // The speech file has a response with this key.
  virtual bool hasSpeech(const std::string& key) const = 0;
  // A document definition with this id exists for no particular nation.
  virtual bool hasPaper(const std::string& paperId) const = 0;
  // The facts file defines this fact path (given without a leading "~").
  virtual bool hasFact(const std::string& path) const = 0;
};

}  // namespace booth
