#pragma once

#include <string>

#include "rules/steps/ValidateLookup.h"

namespace data {

// The step language's checks answered by the game's own data: documents
// from the document file (a kind with a look), facts from the facts file.
// Until the speech file has its reader, every speech counts as known.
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
