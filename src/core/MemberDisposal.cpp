/*
 * Applies the disposal rules to one member at a time and decides whether its reference is cleared.
 * The templates in the header reduce a member to its Pointers, visit acts on them, and its result
 * tells the caller whether to clear. self_ and the shared Run keep an object from being disposed
 * twice in one run.
 */
#include "core/MemberDisposal.h"

#include <algorithm>

#include "core/Helper.h"

bool MemberDisposal::Run::contains(const void* identity) const {
  return std::find(handled.begin(), handled.end(), identity) != handled.end();
}

bool MemberDisposal::startsWithParent(std::string_view name) {
  static constexpr std::string_view kParent = "parent";
  if (name.size() < kParent.size()) return false;
  for (size_t i = 0; i < kParent.size(); ++i) {
    char c = name[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kParent[i]) return false;
  }
  return true;
}

bool MemberDisposal::visit(std::string_view name, const Pointers& p, std::shared_ptr<const void> keep) {
  if (startsWithParent(name)) return false;
  if (p.identity == nullptr) return false;
  Helper::disposeBitmaps(p.display, std::string(name));
  // dispose() takes precedence: the members of an object that is also an IDisposableAuto are not
  // walked from here.
  if (p.disposable != nullptr) {
    if (p.identity == self_ || run_.contains(p.identity)) return false;
    // Recorded and kept alive before dispose(), which may drop other references to the object.
    run_.handled.push_back(p.identity);
    if (keep) run_.keep.push_back(std::move(keep));
    p.disposable->dispose();
  } else if (p.automatic != nullptr) {
    if (p.identity == self_ || run_.contains(p.identity)) return false;
    // Only the keep-alive is added here, as disposeMembers records the identity itself.
    if (keep) run_.keep.push_back(std::move(keep));
    Helper::disposeMembers(*p.automatic, &run_);
  }
  return name.empty() || name[0] != '_';
}

void MemberDisposal::member(std::string_view name, std::string& value) {
  if (startsWithParent(name) || (!name.empty() && name[0] == '_')) return;
  value.clear();
}

void MemberDisposal::member(std::string_view name, std::optional<std::string>& value) {
  if (startsWithParent(name) || (!name.empty() && name[0] == '_')) return;
  value.reset();
}
