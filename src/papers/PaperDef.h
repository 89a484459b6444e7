#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "papers/FilerType.h"
#include "papers/Page.h"
#include "papers/Reveal.h"
#include "papers/SoundsDef.h"
#include "papers/Stay.h"

namespace kit {
class BitmapData;
}
namespace pugi {
class xml_node;
}

namespace booth {

// A document kind as it looks and behaves on the desk, read from a "paper"
// element of the document file: its closed and mounted pictures, its pages
// and marks, how it comes onto the desk, whether it takes stamps, may be
// filed, mounted, inspected or turned, how long it stays and which sounds
// it makes. Shared by every document of the kind; immutable.
class PaperDef {
 public:
  using SoundsDefs = std::map<std::string, std::shared_ptr<const SoundsDef>>;
  // How long a kind of that id stays on the desk as the facts file says
  // ("day", "game", "" or none): the fact store's word, asked by the
  // document file's reader, which stands above this folder.
  using StayOf = std::function<std::optional<std::string>(const std::string& paperId)>;

  // Reads the element with the file's sound sets. `portrait` chooses the
  // pages' portrait pictures; `stayOf` gives the kind's stay (a docked
  // kind stays the day whatever it says). Throws XmlAccess::Error (with the element's
  // place) for a missing "id" or "outer", for the errors of its pages and
  // marks, for a kind without a page ("paper Passport has no page"),
  // which could never be shown, and for a kind id with "_" (the separator
  // of a copy's index in document ids).
  PaperDef(const pugi::xml_node& element, const SoundsDefs& soundsDefs, bool portrait, const StayOf& stayOf);

  // The first mark, pages in order and marks in page order, whose text is
  // exactly `text`; null when none.
  MarkPtr findMarkWithText(const std::string& text) const;
  // The index of the first page of that id ("none" for pages without one);
  // -1 when none.
  int32_t findPageIndex(const std::string& pageId) const;
  // New bitmaps of the closed and the mounted picture ("assets/rerivi/" +
  // the name, a language pack's first); the mounted one is null for a kind
  // that cannot be mounted. Throw the asset pack's error for a missing
  // picture.
  std::shared_ptr<kit::BitmapData> getOuterBitmapData() const;
  std::shared_ptr<kit::BitmapData> getMountBitmapData() const;
  bool get_isMountable() const { return mountImageName.has_value(); }
  // The reveal rule of a text (Reveal::fromRule).
  static Reveal getReveal(const std::string& rule) { return Reveal::fromRule(rule); }

  std::vector<PagePtr> pages;
  std::string id;
  // Empty: the look of every nation.
  std::string nation;
  bool hasDockPoint = false;
  std::optional<std::string> tradeForPaperId;
  bool fromTraveler = false;
  Reveal reveal = Reveal::FROMSLOT();
  bool stampable = false;
  Stay stay = Stay::NONE;
  bool inspectable = true;
  FilerType filerType = FilerType::NONE;
  bool rotateOuter = true;
  // Never null: a kind whose sound set the file does not define gets a set
  // of that name that plays nothing.
  std::shared_ptr<const SoundsDef> sounds;
  // Whether the file defines the kind's sound set (the content check asks).
  bool hasSoundsDef = false;
  bool oddShape = false;
  std::string outerImageName;
  std::optional<std::string> mountImageName;
};

using PaperDefPtr = std::shared_ptr<const PaperDef>;

}  // namespace booth
