#pragma once

#include <memory>
#include <optional>
#include <string>

namespace loc {

// Presentation hints that a translatable text may carry. No hint is ever
// made (the makers give null) and nothing reads one; entries carry the
// record so that a translation tool could use it.
class Display {
 public:
  std::optional<std::string> cssClass;
  std::optional<std::string> cssStyle;
  std::optional<std::string> section;
  std::optional<std::string> comment;

  Display() = default;
  // A copy of `other`'s hints; none when `other` is null.
  explicit Display(const Display* other);

  static std::shared_ptr<Display> makeSection(const std::string& text);
  static std::shared_ptr<Display> makeClass(const std::string& text);
  static std::shared_ptr<Display> makeStyle(const std::string& text);
};

}  // namespace loc
