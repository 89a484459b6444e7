#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "booth/furniture/IFilerItem.h"
#include "kit/Bitmap.h"
#include "kit/Point.h"
#include "kit/Rectangle.h"
#include "kit/Sprite.h"
#include "papers/FilerType.h"
#include "papers/Reveal.h"
#include "persistence/stash/DeskItemEnums.h"
#include "ui/Hittable.h"
#include "ui/TouchDrag.h"

namespace kit {
class BitmapData;
class DisplayObjectContainer;
}  // namespace kit
namespace stash {
class RerivItate;
}
namespace ui {
class TouchGlows;
}

namespace booth {

class DockPoint;
class Filer;
class SoundsDef;

// How a desk item goes away when told to hide: sliding off (left off the
// counter, down off the desk), or gliding into its slot in the filer.
// Declaration order is the index.
enum class Hide : int32_t { OFFBOTTOM = 0, TOFILER = 1 };

// A stamp imprint kept with the page it was pressed on, so that a page
// drawn again (turned away and back, redrawn after its facts changed,
// rebuilt from a snapshot) shows it again. `pos` is the imprint's top-left
// corner in the page picture's pixels; `ink` names the imprint for the
// snapshot (empty: it is not written there).
struct Imprint {
  std::string ink;
  int32_t page = 0;
  kit::Point pos;
  std::shared_ptr<kit::BitmapData> picture;
};

class DeskItem;

// What the desk (the booth) hears of an item: handed back, put into and
// taken out of the filer (with whether for the first time), gone from
// sight, mounted on or taken off the wall; and whether it may be handed
// back now (asked at every drag step outside the desk and filer and at
// every drag end).
struct DeskHooks {
  std::function<void(DeskItem&)> given = nullptr;
  std::function<void(DeskItem&, bool firstTime)> putInFiler = nullptr;
  std::function<void(DeskItem&, bool firstTime)> removedFromFiler = nullptr;
  std::function<void(DeskItem&)> hidden = nullptr;
  std::function<void(DeskItem&, bool mounted)> mounted = nullptr;
  std::function<bool(DeskItem&)> giveable = nullptr;
};

// What the paper an item shows hears of it: a click (a press that ended
// without moving further than the click distance, at the release's stage
// position), and whether a hit area of the open page is a link.
struct PageHooks {
  std::function<void(const kit::Point& stagePos)> clicked = nullptr;
  std::function<bool(const Hittable& hit)> hasLink = nullptr;
};

// The draggable thing through which one document exists in the booth. It
// shows one of four looks by where it lies (its placement): the small
// closed picture on the counter (OUTER), the open page on the desk (INNER),
// the filed envelope in the filer (FILER), or the mounted picture on the
// wall (MOUNT). Its state says what it is doing (revealing, lying still or
// dragged, returning to its dock, hiding, being handed back...).
//
// The document builds it, installs its pictures and starts its reveal; the
// booth binds its callbacks, adds it to the desk layer (and its mounted
// picture to the wall layer), feeds it pointer input and steps it once a
// frame. Positions are canvas pixels in the parent layer's coordinates;
// stage positions are canvas pixels times the screen scale
// (ScreenSettings::resMult).
//
// Motion runs in fixed steps of 1/60 s whatever the frame rate: a frame's
// time is gathered and spent in whole steps (at most six a frame), and
// every speed given "per frame" is per step.
//
// Files: DeskItem.cpp (pictures, layers, placement, clipping, hit tests,
// imprints, the filer's slots, the snapshot), DeskItemMotion.cpp (dragging
// and the drop zones, the per-step update, the reveals and the hides).
class DeskItem : public kit::Sprite, public IFilerItem {
 public:
  // Seconds of a printing reveal, and the wait before a bottom print.
  static constexpr double kPrintCountdownMax = 3.0;
  static constexpr double kPrintDelay = 3.0;
  // A bottom print whose place on the desk another paper already takes
  // (lying there untouched, or printing to it) lands this many pixels to
  // the right and higher up, again while the place is taken and the page
  // stays whole on the desk; where that would lay it over an item that
  // keeps prints off (keepPrintsOff), as many higher up instead.
  static constexpr double kPrintOffset = 12;
  // Seconds of the throw onto the desk, and the wait before it.
  static constexpr double kSpitCountdownMax = 0.5;
  static constexpr double kSpitDelay = 0.0;
  // The largest pointer travel, in canvas pixels, that still is a click.
  static constexpr double kDragClickDist = 3.0;
  // One motion step, and the most steps one frame may take.
  static constexpr double kStep = 1.0 / 60.0;
  static constexpr int32_t kMaxStepsPerFrame = 6;
  // The give icon above the closed picture.
  static constexpr const char* kGiveIconPath = "assets/GiveIcon.png";

  // Turns the ink id of a kept imprint back into its picture (the stamp
  // tray's imprint of that id); null drops the imprint.
  using InkLookup = std::function<std::shared_ptr<kit::BitmapData>(const std::string& ink)>;

  // Builds the item with all its looks empty and shown, in state NORMAL
  // and without a placement; the first reveal or restore chooses the look.
  // `filer` and `touchGlows` may be null (a day without a filer, a mouse
  // screen); `soundsDef` may be null, and then the item plays none of its
  // own sounds. Throws the asset pack's error without the give icon.
  DeskItem(std::string id, std::shared_ptr<Filer> filer, Reveal reveal, Hide hide, FilerType filerType,
           std::shared_ptr<const SoundsDef> soundsDef, std::shared_ptr<ui::TouchGlows> touchGlows);
  ~DeskItem() override;
  static std::shared_ptr<DeskItem> create(std::string id, std::shared_ptr<Filer> filer, Reveal reveal,
                                          Hide hide, FilerType filerType,
                                          std::shared_ptr<const SoundsDef> soundsDef,
                                          std::shared_ptr<ui::TouchGlows> touchGlows);

  // The document kind's id; in lower case the key of its dock point.
  const std::string& get_id() const { return id_; }

  // Who hears of the item: the desk (the booth) of its drops, the paper it
  // shows of its clicks and links. A hook left unset hears nothing; an
  // unbound giveable test answers never, an unbound link test no link.
  // Binding again replaces every hook of that party; unbinding drops them.
  void bindDesk(DeskHooks hooks);
  void unbindDesk();
  // A corner of the desk that something stands over (the inspect button),
  // in the item's parent's space: an open page laid whole on the desk keeps
  // clear of it where it can, so that its page arrows are not under it.
  void set_keepClear(std::optional<kit::Rectangle> area) { keepClear_ = area; }
  // Where the action buttons hang from the desk's top edge once dropped
  // (in the item's parent's space): an open page laid whole on the desk
  // lies below any of them it would reach under, where it still fits, so
  // that a button dropping later does not hide the top of the page.
  void set_keepBelow(std::vector<kit::Rectangle> areas) { keepBelow_ = std::move(areas); }
  // An item lying open on the desk that no bottom print comes to lie over
  // (a rifle's key, which the desk would otherwise push the print off
  // again, perhaps onto another).
  void set_keepPrintsOff(bool value) { keepPrintsOff_ = value; }
  // Lays the open page, lying on the desk, aside from the areas (in the
  // item's parent's space): the shortest move to a place where it lies
  // whole on the desk, clear of every area and of the keep-clear corner,
  // where it stops gliding. False, and the item stays, where there is no
  // such place.
  bool layAside(const std::vector<kit::Rectangle>& areas);
  // Where the open page lies on the desk, in its parent's space.
  kit::Rectangle get_openRect() const { return kit::Rectangle(get_x(), get_y(), innerSize_.x, innerSize_.y); }
  void bindPage(PageHooks hooks);
  void unbindPage();

  // The four looks, for reading: the closed picture on the counter, the
  // open page (its picture with its marks over it) and the shadow under
  // it, the filed envelope, the mounted picture (null until
  // setMountBitmapData; it lives in the wall layer), and the give icon.
  const kit::Sprite& closedLook() const { return *outerSprite_; }
  const kit::Sprite& openLook() const { return *innerSprite_; }
  const kit::Bitmap& openPage() const { return *innerBitmap_; }
  const kit::Bitmap& openShadow() const { return *innerShadowBitmap_; }
  const kit::Sprite& filedLook() const { return *filerSprite_; }
  const kit::Sprite* mountedLook() const { return mountSprite_.get(); }
  const kit::Bitmap& giveIcon() const { return *giveIconBitmap_; }
  // The size of the closed, open and filed look as last installed.
  const kit::Point& closedSize() const { return outerSize_; }
  const kit::Point& openSize() const { return innerSize_; }
  const kit::Point& filedSize() const { return filerSize_; }
  // The imprints pressed on the item's pages, oldest first.
  const std::vector<Imprint>& get_imprints() const { return imprints_; }

  State get_state() const { return state_; }
  // Lying still (or dragged): not revealing, hiding, handed back or
  // returning to its dock.
  bool isSettled() const { return state_ == State::NORMAL; }
  // Settled, and not falling or sliding either.
  bool isAtRest() const { return state_ == State::NORMAL && dropVel_ == 0 && !slideTarget_; }
  // Still gliding on from a drag let go in motion.
  bool isGliding() const;
  // Hands the item back at once, without the slide over the counter: it is
  // gone from sight and counts as given. The desk hears nothing (the caller
  // tells it). False, changing nothing, when it was given already.
  bool handBackAtOnce();

  bool isOnDesk() const { return placement_ == Placement::INNER; }
  bool isInFiler() const { return placement_ == Placement::FILER; }
  // For the filer, which counts the filed items under an item's slot.
  bool get_isInFiler() const override { return isInFiler(); }
  bool isHiding() const { return state_ == State::HIDING; }
  bool isHidden() const { return state_ == State::HIDDEN; }
  bool wasGiven() const { return state_ == State::GIVEN; }
  // A drag of the item is in progress.
  bool isDragging() const { return dragging_; }
  // The item was dragged at least once.
  bool get_wasDragged() const { return wasDragged_; }
  bool hasDockPoint() const { return dockPoint_ != nullptr; }
  // Where the item returns to lie (its kind's dock point); null: nowhere.
  const std::shared_ptr<DockPoint>& get_dockPoint() const { return dockPoint_; }
  // How the item first comes into view.
  const Reveal& get_reveal() const { return reveal_; }
  // Seconds left of a printing or throwing reveal.
  double get_animCountdown() const { return animCountdown_; }
  // The touch glow shown over a link of the open page; -1: none.
  int32_t get_touchGlowId() const { return touchGlowId_; }

  // Layers.
  // Adds the item to the desk layer and its mounted picture (when it has
  // one) to the wall layer, then restacks it.
  void addToParent(kit::DisplayObjectContainer& parent, kit::DisplayObjectContainer* mountLayer);
  void removeFromParent();
  // Restacks the item among its siblings (restackDesk), on top of those of
  // its kind: filed, or not.
  void moveDepthToTop();
  // Restacks the desk layer: the documents outside the filer, the drawer,
  // the filed documents (a lower one over a higher one), the document being
  // dragged. While the drawer is not at rest closed (opening, open or
  // closing) it goes with its documents under the others: a paper on the
  // desk stays over it. `raised`, when given, goes on top of its kind. The
  // booth calls it when the drawer starts opening and when it comes to
  // rest closed.
  static void restackDesk(kit::DisplayObjectContainer& parent, const DeskItem* raised = nullptr);

  // Looks. Each draws from the given picture itself (no copy).
  void setOuterBitmapData(const std::shared_ptr<kit::BitmapData>& picture);
  // Installs an open page, removing the marks of the page before; `page`
  // names the page for the imprints kept with it, which are printed into
  // the new picture (and into the marks added afterwards).
  //
  // Given `remake` (the same picture again, as the page's kind gives it),
  // the picture is taken as shared with other documents of the kind: it is
  // copied before an imprint is printed into it. It is held only while the
  // open look shows: let go when the item is closed or mounted, and taken
  // again, its imprints printed into its copy, when the page is opened on
  // the desk again. A desk of documents lying closed holds none of their
  // open pages, and envelopes filed side by side one picture.
  using PictureMaker = std::function<std::shared_ptr<kit::BitmapData>()>;
  void setInnerBitmapData(const std::shared_ptr<kit::BitmapData>& picture, bool oddShape, int32_t page = 0,
                          PictureMaker remake = nullptr);
  void setFilerBitmapData(const std::shared_ptr<kit::BitmapData>& picture);
  void setMountBitmapData(const std::shared_ptr<kit::BitmapData>& picture);
  // A mark on top of the open page; a sprite receives the imprints kept
  // with the page.
  void addInnerChild(const std::shared_ptr<kit::DisplayObject>& child);
  void addFilerChild(const std::shared_ptr<kit::DisplayObject>& child);

  // None until the first reveal or restore.
  std::optional<Placement> get_placement() const { return placement_; }
  // Chooses the look; FILER without a filer becomes INNER. Returns the
  // placement taken.
  Placement set_placement(Placement placement);
  const kit::Point& get_innerShadowOffset() const { return innerShadowOffset_; }

  // The open look's texts that filed pages lying still above the item in
  // the filer hide whole let their pictures go, and those uncovered again
  // draw them again (the same pixels): of the envelopes stacked in the
  // open filer only the top edge of all but the last shows. The booth
  // calls it for every item once all have moved in a frame; an item not
  // lying still in the filer holds its texts as before.
  void updateCoveredTexts();

  // Cuts each look to its region (the open page, its shadow and the filed
  // look to the desk; the closed picture to the outer view, to its dock's
  // clip, above the slot while revealing or hiding, above the counter's
  // edge while being handed back).
  void updateClipRects();
  // False when nothing of the look is left inside the region.
  bool clip(kit::DisplayObject& target, const kit::Point& offset, const kit::Point& size,
            const kit::Rectangle& region);
  // Keeps an item on the desk or the counter inside its clamp area. An
  // open page brought onto the desk from elsewhere (the counter, the
  // filer), centred on the pointer, lies whole on the desk where it fits,
  // as one laid open there at its reveal does, so that nothing at its foot
  // (its page arrows) is under the desk's edge or the closed filer; once
  // picked up on the desk it may be pushed aside as far as the clamp
  // allows.
  void clampInnerOuterPos();

  // Hits. Stage points and rectangles.
  bool hitTestPointVisible(double x, double y) const;
  std::optional<Hittable> getOuterHittable(const kit::Rectangle& region) const;
  // The marks of the open page under the region, topmost first, then the
  // page itself; none when the open page is not shown or not under it.
  std::optional<std::vector<Hittable>> getInnerHittables(const kit::Rectangle& region) const;

  // Stamps. Prints the imprint into the open page (blended over it) and
  // into its marks drawn as sprites, and keeps it with the page (under
  // `ink` in the snapshot); false, changing nothing, when the page is not
  // shown or the imprint misses it.
  bool applyStampInkToInner(const std::shared_ptr<kit::BitmapData>& ink, const kit::Point& stagePos,
                            const std::string& inkId = "");

  // Snapshot. Writes pos, state, placement and the named imprints while
  // the item is revealing, lying still or returning to its dock; false,
  // writing nothing, in any other state.
  bool makeStash(stash::RerivItate& record) const;
  // Puts the item back as recorded; a revealing item replays its reveal at
  // once. The recorded imprints replace the item's, their pictures found
  // by `inks` (an ink it does not know is dropped), and those of the shown
  // page are printed into it.
  void restoreFromStash(const stash::RerivItate& record, const std::optional<kit::Point>& revealPos,
                        const InkLookup& inks = nullptr);

  // Motion.
  void startRevealAnim(const std::optional<kit::Point>& pos = std::nullopt);
  void startHideAnim(std::optional<Hide> hide = std::nullopt);
  void returnToDock();
  // An item lying open on the desk glides to that place (its top-left
  // corner, in its parent's coordinates) over a few frames, as when the
  // filer drawer opening under it pushes it aside; a drag stops it. Nothing
  // for an item that is not lying on the desk.
  void slideAside(const kit::Point& to);
  void initInFiler(const kit::Point& pos);
  bool isOverFiler(const kit::Point& pos) const;
  // Begins a drag; false, changing nothing, unless the item lies still and
  // is not being dragged. A drag of another item of the same layer still
  // in progress (its release never came, or a second touch) is ended
  // first, as if released where its pointer was last.
  bool startCustomDrag(const kit::Point& stagePos);
  void updateCustomDrag(const kit::Point& stagePos, double dt);
  // Ends the drag and applies the drop; nothing when no drag is in
  // progress.
  void endCustomDrag(const kit::Point& stagePos);
  // The frame's motion: its time spent in fixed steps.
  void onEnterFrame(double dt);
  // One motion step of kStep seconds.
  void step();

 private:
  void playSound(const std::optional<std::string> SoundsDef::*which) const;
  bool isOnTop() const;
  void showGiveIcon(bool show);
  void showInnerShadow(bool show);
  bool giveIconShown() const;
  void setPos(double x, double y);
  // Moves the open page inside the desk, on each axis where it fits, and
  // off the keep-clear corner by the shorter way that keeps it on the desk.
  void keepWholeOnDesk();
  // Where an open page lies whole on the desk: the desk, above the closed
  // filer's lip when the page fits there.
  kit::Rectangle wholeOnDeskArea() const;
  void roundPos();
  void moveMountToItem();
  void printImprint(const Imprint& imprint);
  void printImprintIntoPicture(const Imprint& imprint);
  // Whether the open look is on show: chosen, and not cut away whole by
  // the desk's edge (an envelope in the closed filer).
  bool innerLookShown() const;
  // Holds the open page's picture (when it can be made again) and its text
  // marks' pictures while the open look shows, and lets them go while it
  // does not.
  void keepInnerPictureWhileShown();
  // The pictures of the open page's text marks drawn again, or let go.
  void holdTextPictures(bool hold);
  // Filed in its slot, lying still, its open page shown: an envelope in
  // the filer, whose texts may be covered or cover others.
  bool liesStillInFiler() const;
  // Whether this item's open page, lying still in the filer, drawn plainly
  // and opaque throughout, hides `area` (in the parent's coordinates)
  // whole, with a pixel to spare on every side.
  bool hidesInFiler(const kit::Rectangle& area) const;
  // Gives back the texts let go under cover, this item's and, when it
  // lies still in the filer, those of the items under it, before it
  // moves, goes or changes its look between two frames'
  // updateCoveredTexts.
  void uncoverTexts();
  void printIntoSprite(kit::Sprite& sprite, const std::shared_ptr<kit::BitmapData>& ink,
                       const kit::Point& pagePos);
  // Where a bottom print of this page comes to lie: the middle of the
  // desk, 20 pixels above its bottom edge, or beside a paper lying there.
  kit::Point freePrintLanding() const;
  // Filer helpers: null-safe.
  std::optional<kit::Point> filerSlotLocal() const;
  std::optional<kit::Point> filerSlotInParent() const;
  kit::Point parentToFiler(const kit::Point& p) const;
  kit::Point filerToParent(const kit::Point& p) const;
  void animateStep(double dt);

  // Tests stage an item's state and looks directly through it.
  friend struct DeskItemPeer;

  // What only the item's own files call.
  bool isOnWall() const { return placement_ == Placement::MOUNT; }
  // The page the open look shows, as given to setInnerBitmapData.
  int32_t get_innerPage() const { return innerPage_; }
  kit::Point set_innerShadowOffset(const kit::Point& offset);
  bool pasteBitmapDataIntoSprite(kit::Sprite& sprite, const std::shared_ptr<kit::BitmapData>& ink,
                                 const kit::Point& stagePos);
  void animateReveal(double dt);
  void animateHide(double dt);

  DeskHooks desk_;
  PageHooks page_;

  std::shared_ptr<kit::Sprite> outerSprite_;
  std::shared_ptr<kit::Sprite> innerSprite_;
  std::shared_ptr<kit::Sprite> filerSprite_;
  std::shared_ptr<kit::Sprite> mountSprite_;
  // Pixels per step of the current fall or slide.
  double dropVel_ = 0;
  // Where slideAside glides the open page to.
  std::optional<kit::Point> slideTarget_;
  // Where a bottom print comes to lie (its top-left corner), while it
  // prints.
  std::optional<kit::Point> printLanding_;
  kit::Point outerSize_{10, 10};
  kit::Point innerSize_{10, 10};
  kit::Point filerSize_{10, 10};
  std::shared_ptr<kit::Bitmap> innerShadowBitmap_;
  // The page picture (and its version) the shadow was made from.
  std::weak_ptr<const kit::BitmapData> shadowOf_;
  uint64_t shadowOfVersion_ = 0;
  std::shared_ptr<kit::Bitmap> innerBitmap_;
  std::shared_ptr<kit::Bitmap> giveIconBitmap_;
  State state_ = State::NORMAL;
  std::vector<Imprint> imprints_;

  // Made with the item.
  std::string id_;
  Reveal reveal_;
  Hide hide_;
  std::shared_ptr<Filer> filer_;
  FilerType filerType_;
  std::shared_ptr<const SoundsDef> soundsDef_;
  std::shared_ptr<ui::TouchGlows> touchGlows_;
  std::shared_ptr<DockPoint> dockPoint_;

  // The drag in progress.
  bool dragging_ = false;
  bool wasDragged_ = false;
  kit::Point dragStartOffset_;
  kit::Point dragStartStagePos_;
  Placement dragStartPlacement_ = Placement::OUTER;
  kit::Point dragCurStagePos_;
  bool draggingMoved_ = false;
  ui::TouchDrag touchDrag_{0.75};
  int32_t touchGlowId_ = -1;

  bool innerIsOddShape_ = false;
  // Makes the open page's picture again after it was let go; null: the
  // picture is kept whatever the look.
  PictureMaker innerRemake_;
  // The open page's picture is shared (from innerRemake_'s kind): copied
  // before anything is printed into it.
  bool innerShared_ = false;
  // The open look lies wholly outside the desk (updateClipRects).
  bool innerCutAway_ = false;
  // Some of the open look's texts are let go because filed pages above
  // cover them (updateCoveredTexts).
  bool textsCovered_ = false;
  // The open page's picture last found opaque throughout, and its version
  // then.
  mutable std::weak_ptr<kit::BitmapData> opaquePicture_;
  mutable uint64_t opaqueVersion_ = 0;
  // Seconds left of a printing or throwing reveal.
  double animCountdown_ = 0;
  // The item's position in the filer's own coordinates while filed.
  kit::Point posInFiler_{0, 20};
  bool putInFilerOnce_ = false;
  bool removedFromFilerOnce_ = false;
  std::optional<Placement> placement_;
  kit::Point innerShadowOffset_{4, 4};
  int32_t innerPage_ = 0;
  double stepTime_ = 0;
  // The open page was brought onto the desk from elsewhere and has not
  // been picked up on the desk since (clampInnerOuterPos).
  bool wholeOnDesk_ = false;
  std::optional<kit::Rectangle> keepClear_;
  bool keepPrintsOff_ = false;
  std::vector<kit::Rectangle> keepBelow_;
};

}  // namespace booth
