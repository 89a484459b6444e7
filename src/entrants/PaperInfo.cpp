#include "entrants/PaperInfo.h"

#include <utility>

namespace booth {

PaperInfo::PaperInfo(std::string id_, int32_t multiPaperIndex_,
                     std::shared_ptr<altdate::Gregorian> expirationDate_)
    : id(std::move(id_)), expirationDate(std::move(expirationDate_)), multiPaperIndex(multiPaperIndex_) {
  // The document ids of copies, as the desk and the facts name them.
  idWithIndex = multiPaperIndex == 0 ? id : id + "_" + std::to_string(multiPaperIndex);
}

}  // namespace booth
