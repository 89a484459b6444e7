#pragma once

#include <string>

#include "steps/ValidateLookup.h"

namespace data {

// The step language's checks answered by the game's own data: speeches
// from the speech file, documents from the document file (a kind with a
// look), facts from the facts file.
//
// A speech key of the id form (letters, digits, "-" and "_", after an
// optional "$") must be a response of the speech file: a key like
// "ask-gendr" is a typo. A key written as words ("Good day.", or with a
// blank or any other character) is spoken as it stands, as the speech
// reader speaks every key it does not hold, and counts as known.
class DataLookup : public booth::ValidateLookup {
 public:
  bool hasSpeech(const std::string& key) const override;
  bool hasPaper(const std::string& paperId) const override;
  bool hasFact(const std::string& path) const override;

  // Installs the lookup for the step language (at start-up, once the asset
  // pack is open) and checks the files read before it again, so that their
  // problems name what the data does not define.
  static void install();
};

}  // namespace data
