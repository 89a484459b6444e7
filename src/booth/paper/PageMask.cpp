/*
 * Cuts the mask text into ids once, at construction, and answers each lookup by searching them.
 */
#include "booth/paper/PageMask.h"

#include <algorithm>

namespace booth {

namespace {

bool isPageIdChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

PageMask::PageMask(const std::optional<std::string>& text) {
  if (!text || text->empty()) return;
  // A text of separators alone, such as "-", lists no id and so lets no page through.
  open_ = false;
  std::string id;
  // The added space ends the last id: "p1-p2" gives p1 and p2.
  for (const char c : *text + " ") {
    if (isPageIdChar(c)) {
      id += c;
    } else if (!id.empty()) {
      ids_.push_back(id);
      id.clear();
    }
  }
}

bool PageMask::contains(std::string_view pageId) const {
  if (open_) return true;
  return std::find(ids_.begin(), ids_.end(), pageId) != ids_.end();
}

}  // namespace booth
