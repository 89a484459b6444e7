#pragma once

#include "kit/SerialRecord.h"
#include "records/NewsArticleFields.h"

namespace stash {

// One article of the day's newspaper, as drawn for the day
// ("stash.StashedNewsArticle"): its kept part whole (NewsArticleFields).
class StashedNewsArticle : public kit::SerialRecord, public NewsArticleFields {
 public:
  static constexpr const char* kClassName = "stash.StashedNewsArticle";

  std::string serialClassName() const override { return kClassName; }
  kit::SerialValue::Fields serialFields() const override;
  void setSerialFields(const kit::SerialValue::Fields& fields) override;
};

}  // namespace stash
