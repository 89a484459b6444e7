#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kit/SerialRecord.h"

namespace stash {

// One article of the day's newspaper, as drawn for the day
// ("stash.StashedNewsArticle").
class StashedNewsArticle : public kit::SerialRecord {
 public:
  static constexpr const char* kClassName = "stash.StashedNewsArticle";

  std::optional<std::string> title;
  std::optional<std::string> sub;
  std::optional<std::string> image;
  std::optional<std::string> stamp;
  std::optional<std::string> factId;
  int32_t sortScore = 0;

  std::string serialClassName() const override { return kClassName; }
  kit::SerialValue::Fields serialFields() const override;
  void setSerialFields(const kit::SerialValue::Fields& fields) override;
};

}  // namespace stash
