#include "papers/PaperId.h"

#include <string_view>

#include "core/Num.h"

namespace booth {

namespace {

// An optional sign and decimal digits ("0x10" is 0, not sixteen), up to the
// first other character; 0 when the text does not begin with a number.
int32_t readDecimal(std::string_view text) {
  size_t pos = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) pos = 1;
  uint32_t value = 0;
  for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
    value = value * 10u + static_cast<uint32_t>(text[pos] - '0');  // wraps as 32-bit Int arithmetic does
  }
  return static_cast<int32_t>(negative ? 0u - value : value);
}

}  // namespace

std::string PaperId::makeIdWithIndex(const std::string& id, int32_t index) {
  return index == 0 ? id : id + "_" + Num::formatInt(index);
}

PaperId::IdAndIndex PaperId::getIdAndIndex(const std::string& idWithIndex) {
  const size_t separator = idWithIndex.find('_');
  if (separator == std::string::npos) return {idWithIndex, 0};
  return {idWithIndex.substr(0, separator), readDecimal(std::string_view(idWithIndex).substr(separator + 1))};
}

}  // namespace booth
