#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace booth {

// Which pages of a document are present: the text of its fact "PageMask",
// a list of page ids ("Basics-Documents-Seals-"). No mask, or an empty one,
// lets every page through. A page is present when its whole id is one of
// the listed ids, so "p1" is not present under a mask that lists only
// "p10". Ids are runs of letters, digits and "_"; anything else separates
// them.
class PageMask {
 public:
  explicit PageMask(const std::optional<std::string>& text);

  // No mask: every page is present.
  bool isOpen() const { return open_; }
  bool contains(std::string_view pageId) const;
  const std::vector<std::string>& ids() const { return ids_; }

 private:
  bool open_ = true;
  std::vector<std::string> ids_;
};

}  // namespace booth
