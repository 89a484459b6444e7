#pragma once

#include <string>

#include "kit/SerialRecord.h"

namespace booth {

// One document the inspector confiscated during the day, and the filer
// envelope that stands in for it on the desk. The visit engine fills it and
// hands it to the day (Day::addConfiscatedPaper). Snapshots keep it as
// "booth.ConfiscatedPaper" with its members by name.
class ConfiscatedPaper : public kit::SerialRecord {
 public:
  static constexpr const char* kClassName = "booth.ConfiscatedPaper";

  ConfiscatedPaper() = default;
  // The confiscated document's id comes before the envelope's here, the
  // other way round from the members.
  ConfiscatedPaper(std::string id, std::string title, std::string originalPaperIdWithIndex,
                   std::string envelopePaperIdWithIndex, std::string nation);

  // The document kind id, the entrant's first name, last name and
  // nationality joined by "-": the day's key for the record.
  std::string id;
  // The document's name in the filer.
  std::string title;
  std::string envelopePaperIdWithIndex;
  std::string originalPaperIdWithIndex;
  std::string nation;

  std::string serialClassName() const override { return kClassName; }
  kit::SerialValue::Fields serialFields() const override;
  void setSerialFields(const kit::SerialValue::Fields& fields) override;
};

}  // namespace booth
