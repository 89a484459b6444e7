#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "booth/inspect/Inspectable.h"
#include "kit/Point.h"
#include "kit/Rectangle.h"
#include "papers/PaperDef.h"
#include "papers/PaperId.h"
#include "ui/Hittable.h"

namespace kit {
class BitmapData;
class DisplayObject;
}  // namespace kit
namespace ui {
class TouchGlows;
}

namespace booth {

class DeskItem;
class Env;
class Filer;
class PageMask;

// One document in the booth: a document the entrant hands over, the rule
// book, the bulletin, the transcript... It joins its kind (how it looks,
// its pages and marks), the rules environment of the current entrant (whose
// facts it writes on its pages) and its desk item (through which the
// player moves, opens, files, mounts and stamps it).
//
// Its id is the kind id, or the kind id, "_" and its index among the
// documents of that kind; its facts live under that id. It shows one page
// at a time, chosen through its page mask and kept in a history for
// "#back"; its pages' links turn pages or go to the booth. A document on
// the wall keeps its place in the game's facts.
//
// The booth makes one per document the visit engine adds, binds
// whenUnhandledLinkClicked and its desk item's booth callbacks, and drops
// it when the engine removes the document. Not copyable.
//
// Files: Paper.cpp (pages, links, marks' facts, the wall place),
// PaperPage.cpp (drawing a page and its marks), PaperInspect.cpp (what
// inspect mode and the stamps ask of it).
class Paper {
 public:
  // A link that the document leaves to the booth: the document, the link
  // as written, the link's area in the booth's coordinates.
  using LinkCallback = std::function<void(Paper&, const std::string&, const kit::Rectangle&)>;

  static constexpr const char* kOpenToPageSuffix = "/OpenToPage";
  static constexpr const char* kPageMaskFactId = "PageMask";
  static constexpr const char* kMountPosPrefix = "Game/MountPos/";
  static constexpr const char* kMountedReriviPath = "Game/MountedRerivi";
  static constexpr const char* kMarkNamePrefix = "MARK#";
  static constexpr const char* kFilerEnvelopePath = "assets/rerivi/FilerEnvelopeOpen.png";
  static constexpr const char* kFilerLabelFont = "small_tight";
  // The filed look: its label's x, and the strip of the kept document at
  // the envelope's right edge (one pixel in).
  static constexpr int32_t kFiledLabelX = 13;
  static constexpr int32_t kFiledStripWidth = 31;
  // The narrowest fact text when larger touch targets are wanted.
  static constexpr int32_t kTouchTextMinWidth = 55;

  // Builds the document and its desk item with its looks, shows its first
  // page and starts the item's reveal. `filer` and `touchGlows` may be
  // null; a `deskSlot` of 0 or more lays it open on the desk in that slot.
  // Throws the asset pack's error for a missing picture and "Font not
  // found: " + id for a missing font.
  Paper(std::shared_ptr<Filer> filer, PaperDefPtr def, std::shared_ptr<Env> env, int32_t index,
        std::shared_ptr<ui::TouchGlows> touchGlows, std::optional<int32_t> deskSlot = std::nullopt);
  ~Paper();
  Paper(const Paper&) = delete;
  Paper& operator=(const Paper&) = delete;

  static std::string makeIdWithIndex(const std::string& id, int32_t index) {
    return PaperId::makeIdWithIndex(id, index);
  }
  static PaperId::IdAndIndex getIdAndIndex(const std::string& idWithIndex) {
    return PaperId::getIdAndIndex(idWithIndex);
  }

  std::string idWithIndex;
  PaperDefPtr def;
  std::shared_ptr<DeskItem> deskItem;
  int32_t pageIndex = 0;
  std::shared_ptr<Env> env;
  // The pages shown, oldest first; the last is the shown one.
  std::vector<int32_t> pageStack;
  bool filerEnabled = false;
  LinkCallback whenUnhandledLinkClicked;

  // Pages.
  int32_t get_page() const { return pageIndex; }
  int32_t set_page(int32_t page);
  // Shows page i, or the first present page after it (the last page when
  // none after it is present); redraws even when the page is the same.
  void setPage(int32_t i);
  // Draws the shown page again (after its facts changed).
  void updatePage();
  bool hasPage(int32_t i) const;
  bool hasPageFromId(const std::string& pageId) const;
  // The next present page after the shown one, the nearest before it; -1
  // for none.
  int32_t getNextPageIndex() const;
  int32_t getPrevPageIndex() const;
  // The page id a page link leads to ("a,b": the first alternative the mask
  // lets through); none when the mask lets none through.
  std::optional<std::string> getExistingPageId(const std::string& link) const;
  // Turns the page when the shown page has a "#next" (or "#prev") mark.
  void flipPageIfPossible(bool forward);
  void goPrevPageIfPossible();
  // "#next", "#prev", "#home", "#back" and page links turn pages; other
  // "#" links go to whenUnhandledLinkClicked.
  void followLink(const std::string& link, const kit::Rectangle& rect);
  // The desk item's click: follows the first link under the stage point.
  void onClick(const kit::Point& stagePoint);
  bool testHasLink(const Hittable& hit) const;
  // The mark of the shown page a drawn display object ("MARK#<k>") stands
  // for; null for any other name.
  MarkPtr getMarkFromName(const std::string& name) const;
  // The fact a mark's fact id stands for on this day (the day's rules, the
  // newspaper's remap).
  std::optional<std::string> getRemappedFactId(const std::optional<std::string>& id) const;

  // The wall position, kept in the game's facts under
  // "Game/MountPos/" + id, in canvas pixels of the booth; none when the
  // document is not on the wall.
  std::string getMountPosFactPath() const;
  std::optional<kit::Point> get_mountPos() const;
  const std::optional<kit::Point>& set_mountPos(const std::optional<kit::Point>& pos);

  // Inspection and stamps.
  // The inspectables under a stage rectangle: one per inspectable field of
  // the shown page under it, then the document itself (the closed look on
  // the counter); none for a kind that is not inspectable or a document on
  // the wall. Rectangles in the coordinates of the desk item's parent.
  std::vector<Inspectable> getInspectables(const kit::Rectangle& region) const;
  // The best inspectable under a stage point: a field inside another
  // before it, then the one the point lies deeper in, then the one whose
  // centre is nearest; of equals the topmost. `boothSpace` is the booth
  // scene's display object.
  std::optional<Inspectable> getInspectable(const kit::Point& point,
                                            const kit::DisplayObject& boothSpace) const;
  // Prints a stamp's imprint into the open page when the kind comes from
  // the entrant and takes stamps; kept under `inkId` for the snapshot.
  bool applyStampInk(const std::shared_ptr<kit::BitmapData>& ink, const kit::Point& stagePos,
                     const std::string& inkId = "");
  // Follows the first link of the shown page whose stamp area the imprint
  // (top-left corner at a stage point, of the given size) overlaps.
  bool pressLinksWithStamp(const kit::DisplayObject& boothSpace, const kit::Point& stagePos,
                           const kit::Point& size);

 private:
  PageMask pageMask() const;
  // A fact's text by full path from the store its scope selects; "" when
  // missing.
  std::string scopedText(const std::string& path) const;
  void playTurnPage() const;
  bool linkIsShown(const Mark& mark) const;
  void drawPage(int32_t i);
  std::shared_ptr<kit::DisplayObject> makeTextMark(const Mark& mark, const std::optional<std::string>& factId,
                                                   const kit::Point& pos, kit::Point& flow) const;
  std::shared_ptr<kit::DisplayObject> makeImageMark(const Mark& mark,
                                                    const std::optional<std::string>& factId,
                                                    const kit::Point& pos, kit::Point& flow) const;
  std::shared_ptr<kit::DisplayObject> makeEmblemMark(const Mark& mark,
                                                     const std::optional<std::string>& factId) const;
  std::string inspectablePath(const Mark& mark) const;
};

}  // namespace booth
