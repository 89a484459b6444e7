/*
 * Switches a list from shared groups to its own copy on the first addition.
 */
#include "facts/FactGroupList.h"

namespace booth {

void FactGroupList::push_back(FactGroup group) {
  if (!own_) {
    // The copy is taken before appending, so other holders of the shared vector see no change.
    own_ = shared_ ? std::make_shared<std::vector<FactGroup>>(*shared_)
                   : std::make_shared<std::vector<FactGroup>>();
    shared_.reset();
  }
  own_->push_back(std::move(group));
}

const std::vector<FactGroup>& FactGroupList::list() const {
  static const std::vector<FactGroup> kNone;
  if (own_) return *own_;
  return shared_ ? *shared_ : kNone;
}

}  // namespace booth
