#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace altdate {
class Gregorian;
}

namespace booth {

class TravelerName;

// One fact's value. It lives as text, the form saved with the game; a name
// or date value also keeps the object it was made from, and every value
// keeps the text shown to the player beside its stored text.
//
// Values are shared between stores and treated as immutable: the store's
// setters always file a new value. setLocalizedText is the only change made
// in place.
class FactValue {
 public:
  explicit FactValue(std::string text = std::string(), std::shared_ptr<TravelerName> name = nullptr,
                     std::shared_ptr<altdate::Gregorian> date = nullptr);

  // A text value. A display text, when given, becomes the localized text.
  // A missing text with a display text throws "FactValue has no text to
  // localize: " + the display text; a missing text alone gives an empty one.
  static std::shared_ptr<FactValue> makeText(const std::optional<std::string>& text,
                                             const std::optional<std::string>& display = std::nullopt);
  static std::shared_ptr<FactValue> makeInt(int32_t value);
  static std::shared_ptr<FactValue> makeFloat(double value);
  static std::shared_ptr<FactValue> makeName(const std::string& text, std::shared_ptr<TravelerName> name);
  static std::shared_ptr<FactValue> makeDate(const std::string& text,
                                             std::shared_ptr<altdate::Gregorian> date);
  static std::shared_ptr<FactValue> makeStringArray(const std::vector<std::string>& items,
                                                    std::string_view separator = ";");

  // A new value with the same texts, sharing the name and date objects.
  std::shared_ptr<FactValue> copy() const;

  const std::string& text() const { return text_; }
  const std::shared_ptr<TravelerName>& name() const { return name_; }
  const std::shared_ptr<altdate::Gregorian>& date() const { return date_; }
  const std::optional<std::string>& localizedText() const { return localizedText_; }

  bool isSet() const { return !text_.empty(); }
  // Sets the shown text (none clears it); every store sharing this value
  // sees the change.
  FactValue& setLocalizedText(const std::optional<std::string>& text);
  const std::string& toString() const { return text_; }

  // The text forms. Every reading stops at the first character that does
  // not fit and never fails.
  //
  // Integers: decimal with a "-" for negatives.
  static std::string formatInt(int32_t value);
  // "0x"/"0X" at the very start: the hexadecimal digits after it as an
  // unsigned 32-bit number (saturating) taken as signed. Otherwise optional
  // white space, a sign and decimal digits, saturating at the 32-bit
  // limits. 0 when the text does not start with a number.
  static int32_t parseInt(std::string_view text);
  // "%.15g"; negative zero is written "0"; "nan", "inf" and "-inf".
  static std::string formatFloat(double value);
  // What strtod reads, in every locale: white space, a sign, a decimal or
  // hexadecimal number with fraction and exponent, or the infinity and NaN
  // words. NaN when the text does not start with a number.
  static double parseFloat(std::string_view text);
  // The items joined by the separator, unescaped.
  static std::string formatStringArray(const std::vector<std::string>& items,
                                       std::string_view separator = ";");
  // Split at every occurrence of the separator, empty pieces kept; the empty
  // text is the empty list; an empty separator leaves the text whole.
  static std::vector<std::string> parseStringArray(std::string_view text, std::string_view separator = ";");

 private:
  std::string text_;
  std::shared_ptr<TravelerName> name_;
  std::shared_ptr<altdate::Gregorian> date_;
  std::optional<std::string> localizedText_;
};

}  // namespace booth
