/*
 * Fills a confiscated document's record from the visit's texts and carries its five strings to and
 * from snapshot fields, each under its member's name.
 */
#include "records/ConfiscatedPaper.h"

#include <utility>

namespace booth {

// All five parameters are strings, so the compiler accepts swapped arguments; callers must keep
// the original's id ahead of the envelope's.
ConfiscatedPaper::ConfiscatedPaper(std::string id_, std::string title_, std::string originalPaperIdWithIndex_,
                                   std::string envelopePaperIdWithIndex_, std::string nation_)
    : id(std::move(id_)),
      title(std::move(title_)),
      envelopePaperIdWithIndex(std::move(envelopePaperIdWithIndex_)),
      originalPaperIdWithIndex(std::move(originalPaperIdWithIndex_)),
      nation(std::move(nation_)) {}

kit::SerialValue::Fields ConfiscatedPaper::serialFields() const {
  return {
      {"id", kit::SerialValue::text(id)},
      {"title", kit::SerialValue::text(title)},
      {"envelopePaperIdWithIndex", kit::SerialValue::text(envelopePaperIdWithIndex)},
      {"originalPaperIdWithIndex", kit::SerialValue::text(originalPaperIdWithIndex)},
      {"nation", kit::SerialValue::text(nation)},
  };
}

// All five keys are required, though their texts may be empty. Members are set in turn, so a throw
// leaves the earlier ones already replaced.
void ConfiscatedPaper::setSerialFields(const kit::SerialValue::Fields& fields) {
  id = kit::SerialValue::field(fields, "id").asString();
  title = kit::SerialValue::field(fields, "title").asString();
  envelopePaperIdWithIndex = kit::SerialValue::field(fields, "envelopePaperIdWithIndex").asString();
  originalPaperIdWithIndex = kit::SerialValue::field(fields, "originalPaperIdWithIndex").asString();
  nation = kit::SerialValue::field(fields, "nation").asString();
}

}  // namespace booth
