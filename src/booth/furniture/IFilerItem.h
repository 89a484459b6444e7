#pragma once

namespace booth {

// What the filer asks of the display objects that share its parent (the
// desk layer): whether one is filed in it. The desk items answer; the
// filer counts the filed ones stacked above it to find a document's slot.
class IFilerItem {
 public:
  virtual ~IFilerItem() = default;
  // True while the item lies in the filer (its placement is FILER).
  virtual bool get_isInFiler() const = 0;
};

}  // namespace booth
