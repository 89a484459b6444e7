#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace altdate {
class Gregorian;
}

namespace booth {

// One document handed to the entrant: its kind, its expiry date (shared
// with the facts that show it) and which copy of its kind it is.
class PaperInfo {
 public:
  PaperInfo(std::string id, int32_t multiPaperIndex, std::shared_ptr<altdate::Gregorian> expirationDate);

  std::string id;
  std::shared_ptr<altdate::Gregorian> expirationDate;
  // The id for copy 0, else the id, "_" and the copy index.
  std::string idWithIndex;
  int32_t multiPaperIndex = 0;
};

}  // namespace booth
