/*
 * Draws, places and stamps one item of the booth's desk, which has an outer look for the counter,
 * an inner one for the desk, one for the filer and perhaps a mounted one. set_placement chooses
 * the look, and updateClipRects cuts the looks to their regions from the current position, so it
 * has to follow a move. Page pictures that can be remade, text pictures and shadows are let go
 * when out of sight; stamps live on in imprints_, from which a new picture is printed again. The
 * order restackDesk gives the siblings decides which filed page covers another's texts. makeStash
 * and restoreFromStash carry place and imprints through a saved day.
 */
#include "booth/desk/DeskItem.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "core/BitmapDataUtil.h"
#include "core/ScreenSettings.h"
#include "core/StringUtil.h"
#include "core/Util.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/DisplayObjectContainer.h"
#include "kit/Graphics.h"
#include "kit/Matrix.h"
#include "media/Art.h"
#include "media/PxTextField.h"
#include "papers/SoundsDef.h"
#include "persistence/stash/RerivItate.h"
#include "ui/DockPoint.h"
#include "ui/Layout.h"
#include "ui/TouchGlow.h"

#if __has_include("booth/furniture/Filer.h")
#include "booth/furniture/Filer.h"
// Code that reaches into Filer stands behind this macro. Without the header, filer_ can still be
// held and tested but not used.
#define CHECKPOINT_DESK_HAS_FILER 1
#endif

namespace booth {

namespace {

const kit::Point kPointZero(0, 0);

// The game's plain text field, else null: a kind of its own may draw its
// text its own way.
pxBitmapFont::PxTextField* plainTextField(kit::DisplayObject& object) {
  // An exact typeid match, because a dynamic_cast would let derived fields through as well.
  return typeid(object) == typeid(pxBitmapFont::PxTextField)
             ? static_cast<pxBitmapFont::PxTextField*>(&object)
             : nullptr;
}

// Drawn as it is: shown, wholly opaque where its content is, neither
// tinted, blended nor turned or scaled.
bool drawnPlainly(const kit::DisplayObject& object) {
  // Looks at this object's own settings and not at its parents', which is why hidesInFiler asks it
  // of the item, the inner sprite and the bitmap in turn.
  return object.get_visible() && object.get_alpha() == 1 && object.get_colorTransform().isIdentity() &&
         object.get_blendMode() == kit::BlendMode::NORMAL && object.get_scaleX() == 1 &&
         object.get_scaleY() == 1 && object.get_rotation() == 0;
}

// Every pixel of the picture is opaque.
bool opaqueThroughout(const kit::BitmapData& picture) {
  if (!picture.get_transparent()) return true;
  const int32_t w = picture.get_width();
  const kit::BitmapData::RowSpan* rows = picture.rowSpans();
  // Each row has to be one solid span from edge to edge: in a page 100 wide, a row ending at 99 is
  // enough to fail it.
  for (int32_t y = 0; y < picture.get_height(); ++y) {
    if (!rows[y].solid || rows[y].x0 != 0 || rows[y].x1 != w) return false;
  }
  return true;
}

// x rounded to the nearest whole pixel, halves up.
double roundHalfUp(double v) { return std::floor(v + 0.5); }

}  // namespace

DeskItem::DeskItem(std::string idIn, std::shared_ptr<Filer> filerIn, Reveal revealIn, Hide hideIn,
                   FilerType filerTypeIn, std::shared_ptr<const SoundsDef> soundsDefIn,
                   std::shared_ptr<ui::TouchGlows> touchGlowsIn)
    : id_(std::move(idIn)),
      reveal_(revealIn),
      hide_(hideIn),
      filer_(std::move(filerIn)),
      filerType_(filerTypeIn),
      soundsDef_(std::move(soundsDefIn)),
      touchGlows_(std::move(touchGlowsIn)) {
  // The dock is looked up by the id in lower case; an id without one leaves dockPoint_ empty, and
  // the item is then cut to the common counter area.
  const auto dock = Layout::current().dockPoints.find(StringUtil::toLowerAscii(id_));
  if (dock != Layout::current().dockPoints.end()) dockPoint_ = dock->second;

  // The order of the addChild calls is the drawing order: the shadow lies under the page and the
  // give icon over all the looks.
  innerShadowBitmap_ = std::make_shared<kit::Bitmap>(nullptr, false);
  innerShadowBitmap_->set_alpha(0.5);
  addChild(innerShadowBitmap_);
  innerSprite_ = std::make_shared<kit::Sprite>();
  addChild(innerSprite_);
  innerBitmap_ = std::make_shared<kit::Bitmap>(nullptr, false);
  innerSprite_->addChild(innerBitmap_);
  outerSprite_ = std::make_shared<kit::Sprite>();
  outerSprite_->set_buttonMode(true);
  outerSprite_->set_useHandCursor(true);
  addChild(outerSprite_);
  filerSprite_ = std::make_shared<kit::Sprite>();
  addChild(filerSprite_);
  giveIconBitmap_ = std::make_shared<kit::Bitmap>(Art::getBitmapData(kGiveIconPath), false);
  addChild(giveIconBitmap_);
  set_innerShadowOffset(kit::Point(4, 4));
}

DeskItem::~DeskItem() = default;

void DeskItem::bindDesk(DeskHooks hooks) { desk_ = std::move(hooks); }
void DeskItem::unbindDesk() { desk_ = {}; }
void DeskItem::bindPage(PageHooks hooks) { page_ = std::move(hooks); }
void DeskItem::unbindPage() { page_ = {}; }

// Gives the item back without an animation and answers false if it was given already. uncoverTexts
// has to come before the change of state: liesStillInFiler asks for NORMAL, so afterwards the
// texts under this page would not get their pictures back here.
bool DeskItem::handBackAtOnce() {
  if (state_ == State::GIVEN) return false;
  uncoverTexts();
  state_ = State::GIVEN;
  set_visible(false);
  return true;
}

std::shared_ptr<DeskItem> DeskItem::create(std::string id, std::shared_ptr<Filer> filer, Reveal reveal,
                                           Hide hide, FilerType filerType,
                                           std::shared_ptr<const SoundsDef> soundsDef,
                                           std::shared_ptr<ui::TouchGlows> touchGlows) {
  return std::make_shared<DeskItem>(std::move(id), std::move(filer), reveal, hide, filerType,
                                    std::move(soundsDef), std::move(touchGlows));
}

// The caller names the sound by a pointer to the SoundsDef field, so one method serves them all.
// An item without a SoundsDef is silent.
void DeskItem::playSound(const std::optional<std::string> SoundsDef::*which) const {
  if (soundsDef_) SoundsDef::play((*soundsDef_).*which);
}

// Layers -------------------------------------------------------------------

void DeskItem::addToParent(kit::DisplayObjectContainer& parent, kit::DisplayObjectContainer* mountLayer) {
  // The item must already be owned by a shared_ptr, as one from create is. It joins the parent
  // before moveDepthToTop, which does nothing for an item without one.
  parent.addChild(sharedFromThis());
  if (mountSprite_ && mountLayer) mountLayer->addChild(mountSprite_);
  moveDepthToTop();
}

void DeskItem::removeFromParent() {
  // Has to run while the item still has its parent, through which the pages lying under it are
  // found.
  uncoverTexts();
  // The caller needs a share of its own: the parent lets go of its share here, and mountSprite_ is
  // still used below.
  if (auto* parent = get_parent()) parent->removeChild(*this);
  if (mountSprite_) {
    if (auto* parent = mountSprite_->get_parent()) parent->removeChild(*mountSprite_);
  }
}

// The desk layer, bottom to top: the documents lying on the desk or the
// counter, the filer drawer, the documents filed in it (by their height
// in the drawer, the lower slot over the higher), and the item being
// dragged. Once the drawer leaves its closed place it sinks under the
// documents on the desk, so that a paper lying there stays over the drawer
// pulled up beneath it: the drawer and its documents come first then. A
// drawer closed again takes its place over them once it is at rest, its
// handle within reach along the desk's edge.
void DeskItem::restackDesk(kit::DisplayObjectContainer& parent, const DeskItem* raised) {
  const auto& children = parent.children();
  const int32_t n = parent.get_numChildren();
  std::shared_ptr<kit::DisplayObject> drawer;
  bool drawerShut = true;
  std::vector<std::shared_ptr<kit::DisplayObject>> filed, others, dragged;
  // The raised item is set aside and added last to its group, so it comes to lie on top of its own
  // kind and not of the whole layer.
  std::shared_ptr<kit::DisplayObject> top;
  for (int32_t i = 0; i < n; ++i) {
    const auto& child = children[i];
#ifdef CHECKPOINT_DESK_HAS_FILER
    if (const auto* filer = dynamic_cast<const Filer*>(child.get()); filer != nullptr && !drawer) {
      drawer = child;
      drawerShut = filer->isShut();
      continue;
    }
#endif
    if (child.get() == raised) {
      top = child;
      continue;
    }
    const auto* item = dynamic_cast<const DeskItem*>(child.get());
    // Children that are no DeskItem go with the papers lying on the desk.
    if (item != nullptr && item->dragging_) {
      dragged.push_back(child);
    } else {
      (item != nullptr && item->placement_ == Placement::FILER ? filed : others).push_back(child);
    }
  }
  if (top) {
    if (raised->dragging_) {
      dragged.push_back(top);
    } else {
      (raised->placement_ == Placement::FILER ? filed : others).push_back(top);
    }
  }
  // Stable, so pages at the same height keep their order and a raised one, added last, stays over
  // its equals. Raising does not lift a filed page over one lying lower in the drawer.
  std::stable_sort(filed.begin(), filed.end(),
                   [](const auto& a, const auto& b) { return a->get_y() < b->get_y(); });
  std::vector<std::shared_ptr<kit::DisplayObject>> wanted;
  wanted.reserve(static_cast<size_t>(n));
  if (drawer && drawerShut) wanted.insert(wanted.end(), others.begin(), others.end());
  if (drawer) wanted.push_back(drawer);
  wanted.insert(wanted.end(), filed.begin(), filed.end());
  if (!(drawer && drawerShut)) wanted.insert(wanted.end(), others.begin(), others.end());
  wanted.insert(wanted.end(), dragged.begin(), dragged.end());
  // Puts the right child in place k and sends the one found there to the other's old place; places
  // before k are not touched again. With A, B, C and C, A, B wanted, the first swap gives C, B, A
  // and the second C, A, B.
  for (int32_t k = 0; k < static_cast<int32_t>(wanted.size()); ++k) {
    const auto& at = parent.getChildAt(k);
    if (at != wanted[k]) parent.swapChildren(*at, *wanted[k]);
  }
}

void DeskItem::moveDepthToTop() {
  if (kit::DisplayObjectContainer* parent = get_parent()) restackDesk(*parent, this);
}

bool DeskItem::isOnTop() const {
  const kit::DisplayObjectContainer* parent = get_parent();
  // An item on no layer has nothing over it.
  if (!parent) return true;
  // No item of its kind (filed, or not) lies over it.
  const bool filed = placement_ == Placement::FILER;
  // Later children are drawn over earlier ones, so the search starts just after this item.
  for (int32_t i = parent->getChildIndex(*this) + 1; i < parent->get_numChildren(); ++i) {
    const auto* other = dynamic_cast<const DeskItem*>(parent->getChildAt(i).get());
    if (other != nullptr && (other->placement_ == Placement::FILER) == filed) return false;
  }
  return true;
}

// Looks --------------------------------------------------------------------

void DeskItem::setOuterBitmapData(const std::shared_ptr<kit::BitmapData>& picture) {
  outerSize_ = kit::Point(picture->get_width(), picture->get_height());
  outerSprite_->get_graphics().clear();
  Util::drawBitmapDataOffsetIntoGraphics(outerSprite_->get_graphics(), picture);
  const auto& icon = giveIconBitmap_->get_bitmapData();
  // Centres the icon over the item, its foot on the top edge: on an item 60 wide, an icon of 20 by
  // 16 goes to x 20 and y -16.
  giveIconBitmap_->set_x(outerSize_.x * 0.5 - icon->get_width() * 0.5);
  giveIconBitmap_->set_y(-icon->get_height());
  updateClipRects();
}

// A remake function means that the picture may be shared with other documents and may be dropped
// while out of sight. Without one the given picture is the only copy, so it is held even when
// hidden.
void DeskItem::setInnerBitmapData(const std::shared_ptr<kit::BitmapData>& picture, bool oddShape,
                                  int32_t page, PictureMaker remake) {
  innerIsOddShape_ = oddShape;
  innerPage_ = page;
  innerRemake_ = std::move(remake);
  innerShared_ = innerRemake_ != nullptr;
  innerSize_ = kit::Point(picture->get_width(), picture->get_height());
  // Such an item shows its inner look in the filer, so its size there follows the page.
  if (filerType_ == FilerType::ONLYFILER) filerSize_ = innerSize_;
  showInnerShadow(false);
  // The old page's marks go too. The new ones must be added after this call through addInnerChild,
  // which prints the kept imprints into them.
  innerSprite_->removeChildren();
  // A page drawn while closed is not kept: it is made again when opened.
  const bool held = !innerRemake_ || innerLookShown();
  innerBitmap_->set_bitmapData(held ? picture : nullptr);
  innerSprite_->addChild(innerBitmap_);
  // The imprints kept with this page go back into its new picture.
  for (const Imprint& imprint : imprints_) {
    if (imprint.page == innerPage_) printImprint(imprint);
  }
  // The new size may bring the page into the clip region or out of it, and then this call also
  // fetches or drops the picture.
  updateClipRects();
}

bool DeskItem::innerLookShown() const { return innerSprite_->get_visible() && !innerCutAway_; }

void DeskItem::holdTextPictures(bool hold) {
  for (const auto& child : innerSprite_->children()) {
    pxBitmapFont::PxTextField* field = plainTextField(*child);
    if (!field) continue;
    if (hold) {
      field->holdPicture();
    } else {
      field->dropPicture();
    }
  }
}

// Must follow each change of the inner sprite's visibility or of innerCutAway_, the two things
// innerLookShown reads. A call without a change leaves the page's picture as it is.
void DeskItem::keepInnerPictureWhileShown() {
  const bool shown = innerLookShown();
  holdTextPictures(shown);
  if (!innerRemake_) return;
  const bool held = innerBitmap_->get_bitmapData() != nullptr;
  if (!shown && held) {
    innerBitmap_->set_bitmapData(nullptr);
  } else if (shown && !held) {
    auto picture = innerRemake_();
    // Without a new picture the page stays empty, and the next call while it is shown tries again.
    if (!picture) return;
    innerBitmap_->set_bitmapData(picture);
    // The remade picture may again be one that other documents show, so the first imprint has to
    // clone it.
    innerShared_ = true;
    // The marks kept their imprints; the new picture gets its own.
    for (const Imprint& imprint : imprints_) {
      // Prints into the picture alone. printImprint would go over the marks as well and lay the
      // ink on them a second time.
      if (imprint.page == innerPage_) printImprintIntoPicture(imprint);
    }
  }
}

bool DeskItem::liesStillInFiler() const {
  if (placement_ != Placement::FILER || state_ != State::NORMAL || dragging_) return false;
  if (!innerLookShown() || !innerBitmap_->get_bitmapData()) return false;
  const std::optional<kit::Point> slot = filerSlotLocal();
  // Compared exactly, so a page still on its way to its slot does not count as lying still.
  return slot && *slot == posInFiler_;
}

// Tells whether this page hides the whole of area, given in the parent's coordinates. Any doubt,
// such as an odd shape, a tint or a missing picture, answers false, which costs a held picture but
// never a text that should be seen.
bool DeskItem::hidesInFiler(const kit::Rectangle& area) const {
  if (!liesStillInFiler() || innerIsOddShape_) return false;
  if (!drawnPlainly(*this) || !drawnPlainly(*innerSprite_) || !drawnPlainly(*innerBitmap_)) return false;
  const std::shared_ptr<kit::BitmapData>& picture = innerBitmap_->get_bitmapData();
  const kit::DisplayObjectContainer* parent = get_parent();
  if (!parent) return false;
  // Both looks are cut to the same desk: a text whole under the page is
  // hidden whatever of the two the desk's edge leaves.
  kit::Rectangle page = innerBitmap_->getBounds(parent);
  // Leaves a margin of one pixel: a page from 0 to 100 hides only what lies between 1 and 99.
  page.inflate(-1, -1);
  if (!page.containsRect(area)) return false;
  // The row scan is repeated only for another picture or another version of it, such as one
  // printed into since. Only a yes is remembered, and through a pointer that does not keep the
  // picture alive.
  if (opaquePicture_.lock() != picture || opaqueVersion_ != picture->get_version()) {
    opaquePicture_.reset();
    if (!opaqueThroughout(*picture)) return false;
    opaquePicture_ = picture;
    opaqueVersion_ = picture->get_version();
  }
  return true;
}

void DeskItem::updateCoveredTexts() {
  const bool still = liesStillInFiler();
  // A page that has moved gets one more pass if texts of it were covered, so that they get their
  // pictures back.
  if (!still && !textsCovered_) return;
  const bool shown = innerLookShown();
  textsCovered_ = false;
  const kit::DisplayObjectContainer* parent = get_parent();
  if (!parent) return;
  const auto& siblings = parent->children();
  const int32_t index = parent->getChildIndex(*this);
  for (const auto& child : innerSprite_->children()) {
    pxBitmapFont::PxTextField* field = plainTextField(*child);
    if (!field) continue;
    bool covered = false;
    if (still && field->get_visible()) {
      const kit::Rectangle area = field->getBounds(parent);
      // Only siblings after this one are drawn over it, and one page must cover the whole text:
      // two that cover half each do not count together.
      for (size_t k = static_cast<size_t>(index) + 1; k < siblings.size() && !covered; ++k) {
        const auto* above = dynamic_cast<const DeskItem*>(siblings[k].get());
        covered = above != nullptr && above->hidesInFiler(area);
      }
    }
    if (covered) {
      field->dropPicture();
      textsCovered_ = true;
    } else if (shown) {
      field->holdPicture();
    }
  }
}

// Called before a change of state, placement or parent, because liesStillInFiler must still see
// the old ones. Gives back the pictures of this item's texts and of those it may have covered; the
// next updateCoveredTexts works out anew what is hidden.
void DeskItem::uncoverTexts() {
  const auto uncover = [](DeskItem& item) {
    if (!item.textsCovered_) return;
    item.textsCovered_ = false;
    item.holdTextPictures(item.innerLookShown());
  };
  uncover(*this);
  // Only a page lying still in the filer covers texts: those under it.
  const kit::DisplayObjectContainer* parent = get_parent();
  if (!parent || !liesStillInFiler()) return;
  const auto& siblings = parent->children();
  const int32_t index = parent->getChildIndex(*this);
  // Pages drawn under this one have lower indexes.
  for (int32_t k = 0; k < index; ++k) {
    if (auto* item = dynamic_cast<DeskItem*>(siblings[static_cast<size_t>(k)].get())) uncover(*item);
  }
}

// The shadow is a black copy of the page, as large as it. Of the many pages
// on a desk only the one in hand holds one: it is made when first shown and
// kept while the page is held (a drag hides it over the counter and shows
// it again over the desk), made again only when the page's picture changes,
// and let go when it is hidden otherwise.
void DeskItem::showInnerShadow(bool show) {
  if (!show) {
    innerShadowBitmap_->set_visible(false);
    if (!dragging_) {
      innerShadowBitmap_->set_bitmapData(nullptr);
      shadowOf_.reset();
    }
    return;
  }
  const auto& picture = innerBitmap_->get_bitmapData();
  if (!picture) return;
  // The version is needed besides the pointer, as a stamp printed into the same picture changes
  // its pixels only.
  if (!innerShadowBitmap_->get_bitmapData() || shadowOf_.lock() != picture ||
      shadowOfVersion_ != picture->get_version()) {
    innerShadowBitmap_->set_bitmapData(BitmapDataUtil::createShadow(*picture, 0xFF000000));
    shadowOf_ = picture;
    shadowOfVersion_ = picture->get_version();
    // updateClipRects cuts only a shadow that already exists, so a new one gets its first cut
    // here.
    clip(*innerShadowBitmap_, innerShadowOffset_, kit::Point(picture->get_width(), picture->get_height()),
         Layout::current().boothInnerClip);
  }
  innerShadowBitmap_->set_visible(true);
}

void DeskItem::setFilerBitmapData(const std::shared_ptr<kit::BitmapData>& picture) {
  filerSize_ = kit::Point(picture->get_width(), picture->get_height());
  filerSprite_->get_graphics().clear();
  Util::drawBitmapDataOffsetIntoGraphics(filerSprite_->get_graphics(), picture);
}

// Makes a new sprite without a layer, so it belongs before addToParent, which puts the sprite on
// the mount layer.
void DeskItem::setMountBitmapData(const std::shared_ptr<kit::BitmapData>& picture) {
  mountSprite_ = std::make_shared<kit::Sprite>();
  Util::drawBitmapDataOffsetIntoGraphics(mountSprite_->get_graphics(), picture);
}

void DeskItem::addInnerChild(const std::shared_ptr<kit::DisplayObject>& child) {
  // Added before the printing: printIntoSprite goes through stage coordinates, which need the
  // child in its place under the page.
  innerSprite_->addChild(child);
  if (child->kind() != kit::DisplayKind::SPRITE) return;
  auto& sprite = static_cast<kit::Sprite&>(*child);
  // A mark added after the stamping gets the imprints that the page already carries.
  for (const Imprint& imprint : imprints_) {
    if (imprint.page == innerPage_ && imprint.picture) {
      printIntoSprite(sprite, imprint.picture, imprint.pos);
    }
  }
  // A text drawn while the open look is out of sight is not kept (after
  // the imprints, which are cut to its picture's bounds).
  if (pxBitmapFont::PxTextField* field = plainTextField(*child); field && !innerLookShown())
    field->dropPicture();
}

void DeskItem::addFilerChild(const std::shared_ptr<kit::DisplayObject>& child) {
  filerSprite_->addChild(child);
}

kit::Point DeskItem::set_innerShadowOffset(const kit::Point& offset) {
  innerShadowOffset_ = offset;
  innerShadowBitmap_->set_x(offset.x);
  innerShadowBitmap_->set_y(offset.y);
  return offset;
}

Placement DeskItem::set_placement(Placement p) {
  // Without a filer, an item meant for it lies on the desk.
  if (!filer_ && p == Placement::FILER) p = Placement::INNER;
  // Runs before placement_ changes, since only a page still counted as filed gives back the texts
  // under it.
  uncoverTexts();
  placement_ = p;
  const bool onlyFiler = filerType_ == FilerType::ONLYFILER;
  bool outer = false, inner = false, filed = false, mount = false;
  // An ONLYFILER item has its inner look in the filer and shows no look at all on the mount.
  switch (p) {
    case Placement::OUTER:
      outer = true;
      break;
    case Placement::INNER:
      inner = true;
      break;
    case Placement::FILER:
      (onlyFiler ? inner : filed) = true;
      break;
    case Placement::MOUNT:
      outer = mount = !onlyFiler;
      break;
  }
  outerSprite_->set_visible(outer);
  innerSprite_->set_visible(inner);
  filerSprite_->set_visible(filed);
  if (mountSprite_) mountSprite_->set_visible(mount);
  // Has to follow the three set_visible calls, as it goes by the inner sprite's new visibility.
  keepInnerPictureWhileShown();
  showInnerShadow(false);
  if (p == Placement::MOUNT && mountSprite_) {
    // The mount sprite is what the player sees; the outer one stays visible, though almost
    // transparent, because the hit methods pass over a hidden one. It is scaled to the mount's
    // size: a mount 120 wide over an outer look of 60 gives 2. outerSize_ is the divisor, so the
    // outer picture must be set first.
    outerSprite_->set_alpha(0.01);
    outerSprite_->set_scaleX(mountSprite_->get_width() / outerSize_.x);
    outerSprite_->set_scaleY(mountSprite_->get_height() / outerSize_.y);
    moveMountToItem();
  } else {
    outerSprite_->set_alpha(1);
    outerSprite_->set_scaleX(1);
    outerSprite_->set_scaleY(1);
  }
  showGiveIcon(false);
  return p;
}

void DeskItem::showGiveIcon(bool show) { giveIconBitmap_->set_visible(show); }

bool DeskItem::giveIconShown() const { return giveIconBitmap_->get_visible(); }

// The mount sprite hangs in another layer and does not follow the item by itself, so its position
// is copied.
void DeskItem::moveMountToItem() {
  if (!mountSprite_) return;
  mountSprite_->set_x(get_x());
  mountSprite_->set_y(get_y());
}

// Clipping and clamps ------------------------------------------------------

bool DeskItem::clip(kit::DisplayObject& target, const kit::Point& offset, const kit::Point& size,
                    const kit::Rectangle& region) {
  // Cuts a child of this item to a region in the parent's coordinates. The scroll rectangle takes
  // the part inside, and the child moves to where that part begins: an item at x 90, 50 wide, in a
  // region from 100 shows its columns 10 to 50 at a local x of 10. Rounding first keeps the cut on
  // whole pixels while the item glides.
  const double ix = roundHalfUp(get_x());
  const double iy = roundHalfUp(get_y());
  const kit::Rectangle look(ix + offset.x, iy + offset.y, size.x, size.y);
  const kit::Rectangle v = look.intersection(region);
  target.set_scrollRect(kit::Rectangle(v.x - (ix + offset.x), v.y - (iy + offset.y), v.width, v.height));
  target.set_x(v.x - ix);
  target.set_y(v.y - iy);
  if (v.width > 0 && v.height > 0) return true;
  // Nothing is left to show, so the child is put far below. Its visible flag is not touched, as
  // that tells which look the placement chose.
  target.set_y(10000);
  return false;
}

void DeskItem::updateClipRects() {
  const bool cutAway = !clip(*innerSprite_, kPointZero, innerSize_, Layout::current().boothInnerClip);
  // Only crossing the region's edge drops or remakes pictures; moves that stay on one side of it
  // cost nothing here.
  if (cutAway != innerCutAway_) {
    innerCutAway_ = cutAway;
    keepInnerPictureWhileShown();
  }
  if (const auto& shadow = innerShadowBitmap_->get_bitmapData()) {
    clip(*innerShadowBitmap_, innerShadowOffset_, kit::Point(shadow->get_width(), shadow->get_height()),
         Layout::current().boothInnerClip);
  }
  clip(*filerSprite_, kPointZero, filerSize_, Layout::current().boothInnerClip);
  // Undoes the shift that an earlier pass may have left, before the branches below set their own.
  outerSprite_->set_y(0);
  if (state_ == State::REVEALING || state_ == State::HIDING) {
    // While the item comes or goes, the rows above the slot are cut off, so it seems to slide
    // through it: with the slot at 200 and the item at 180, the first 20 rows are hidden.
    const double h = std::max(0.0, Layout::current().slotCenter.y - get_y());
    outerSprite_->set_scrollRect(kit::Rectangle(0, h, outerSize_.x, outerSize_.y));
    outerSprite_->set_y(h);
  } else if (state_ != State::GIVING) {
    const kit::Rectangle area =
        dockPoint_ && dockPoint_->clip ? *dockPoint_->clip : Layout::current().boothOuter;
    clip(*outerSprite_, kPointZero, outerSize_, area);
  } else {
    // Cuts an item being given at the counter's top edge, from below: with the edge at 250, an
    // item at 230 shows 20 rows, and from 250 down it shows none.
    const double g = std::max(0.0, std::min(outerSize_.y, Layout::current().counterTopEdgeY - get_y()));
    outerSprite_->set_scrollRect(kit::Rectangle(0, 0, outerSize_.x, g));
    if (g == 0) outerSprite_->set_y(10000);
  }
}

void DeskItem::clampInnerOuterPos() {
  double x = get_x();
  double y = get_y();
  if (placement_ == Placement::INNER && wholeOnDesk_) {
    keepWholeOnDesk();
    return;
  }
  if (placement_ == Placement::INNER) {
    // A strip of the page must stay on the desk to be grasped: 40 across, or the full width of a
    // page under 70, and up to 30 down. A page 200 wide on a desk starting at 100 may go left to
    // -60, which leaves 40 in sight.
    const double mx = innerSize_.x < 70 ? innerSize_.x : 40;
    const double my = std::min(innerSize_.y, 30.0);
    const kit::Rectangle& c = Layout::current().boothInnerClamp;
    x = std::max(x, c.x - innerSize_.x + mx);
    y = std::max(y, c.y - innerSize_.y + my);
    y = std::min(y, c.bottom() - my);
    x = std::min(x, c.right() - mx);
  } else if (placement_ == Placement::OUTER) {
    const kit::Rectangle& c = Layout::current().boothOuterClamp;
    x = std::max(x, c.x);
    y = std::max(y, c.y);
    // To the right and below, the item's middle has to stay inside, so half of it may hang over:
    // 60 wide with the edge at 300, it may reach 270. To the left and above, it stays in whole.
    x = std::min(x + outerSize_.x * 0.5, c.right()) - outerSize_.x * 0.5;
    y = std::min(y + outerSize_.y * 0.5, c.bottom()) - outerSize_.y * 0.5;
  } else {
    return;
  }
  setPos(x, y);
}

// Only moves the item; the looks keep their old cut until updateClipRects runs.
void DeskItem::setPos(double x, double y) {
  set_x(x);
  set_y(y);
}

kit::Rectangle DeskItem::wholeOnDeskArea() const {
  // With a desk 300 high and a lip of 20, a page of 280 is kept above the lip, while one of 290
  // gets the full height.
  kit::Rectangle area = Layout::current().boothInnerClamp;
  // The closed filer's lip covers the desk's foot: a page that fits above
  // it lies above it.
#ifdef CHECKPOINT_DESK_HAS_FILER
  if (filer_ && innerSize_.y <= area.height - filer_->closedHeight) area.height -= filer_->closedHeight;
#endif
  return area;
}

void DeskItem::keepWholeOnDesk() {
  const kit::Rectangle& desk = Layout::current().boothInnerClamp;
  const double bottom = wholeOnDeskArea().bottom();
  double x = get_x();
  double y = get_y();
  // A page larger than the desk in one direction is left free in it, as no position there would
  // show it whole.
  if (innerSize_.x <= desk.width) x = std::max(desk.x, std::min(x, desk.right() - innerSize_.x));
  if (innerSize_.y <= desk.height) y = std::max(desk.y, std::min(y, bottom - innerSize_.y));
  if (keepClear_ && kit::Rectangle(x, y, innerSize_.x, innerSize_.y).intersects(*keepClear_)) {
    // To the corner's left or above it, whichever is the shorter move and
    // still on the desk; where neither is, it stays.
    const double leftX = keepClear_->x - innerSize_.x;
    const double aboveY = keepClear_->y - innerSize_.y;
    const bool canLeft = leftX >= desk.x;
    const bool canAbove = aboveY >= desk.y;
    // Takes the shorter way, and left on a tie: 30 to the left against 40 up goes left. If only
    // one way stays on the desk, that one is taken.
    if (canLeft && (!canAbove || x - leftX <= y - aboveY)) {
      x = leftX;
    } else if (canAbove) {
      y = aboveY;
    }
  }
  // Below the buttons hanging over it, as long as the page still fits
  // above the desk's foot and clear of the corner.
  double belowY = y;
  // Each area is tested from the place reached so far, so the moves add up. The result is used
  // only if the whole of it fits; otherwise y stays as it was.
  for (const kit::Rectangle& area : keepBelow_) {
    if (kit::Rectangle(x, belowY, innerSize_.x, innerSize_.y).intersects(area)) {
      belowY = std::max(belowY, area.bottom());
    }
  }
  if (belowY != y && belowY + innerSize_.y <= bottom &&
      !(keepClear_ && kit::Rectangle(x, belowY, innerSize_.x, innerSize_.y).intersects(*keepClear_))) {
    y = belowY;
  }
  setPos(x, y);
}

// Moves the page to the nearest place clear of all the areas and whole on the desk. If none is
// found it answers false and leaves the page where it is.
bool DeskItem::layAside(const std::vector<kit::Rectangle>& areas) {
  const kit::Rectangle desk = wholeOnDeskArea();
  const double w = innerSize_.x;
  const double h = innerSize_.y;
  if (w > desk.width || h > desk.height) return false;
  const auto fits = [&](double x, double y) {
    const kit::Rectangle page(x, y, w, h);
    if (x < desk.x || y < desk.y || page.right() > desk.right() || page.bottom() > desk.bottom())
      return false;
    if (keepClear_ && page.intersects(*keepClear_)) return false;
    return std::none_of(areas.begin(), areas.end(),
                        [&](const kit::Rectangle& a) { return page.intersects(a); });
  };
  // The places worth trying: where it lies, against either side of each
  // area (a pixel of desk between), and against the desk's edges.
  const double x0 = get_x();
  const double y0 = get_y();
  // Each x is tried with each y, so a place beside one area and below another is found too. Two
  // areas give 7 values each way and 49 places.
  std::vector<double> xs = {x0, desk.x, desk.right() - w};
  std::vector<double> ys = {y0, desk.y, desk.bottom() - h};
  for (const kit::Rectangle& a : areas) {
    xs.push_back(a.x - w - 1);
    xs.push_back(a.right() + 1);
    ys.push_back(a.y - h - 1);
    ys.push_back(a.bottom() + 1);
  }
  std::optional<kit::Point> best;
  double bestDist = 0;
  for (const double x : xs) {
    for (const double y : ys) {
      if (!fits(x, y)) continue;
      // Squared distances are enough to compare. The present place comes first at distance 0, so a
      // page already clear stays put.
      const double dist = (x - x0) * (x - x0) + (y - y0) * (y - y0);
      if (!best || dist < bestDist) {
        best = kit::Point(x, y);
        bestDist = dist;
      }
    }
  }
  if (!best) return false;
  setPos(best->x, best->y);
  // A glide still running would carry the page off the place just found.
  touchDrag_.clearVel();
  updateClipRects();
  return true;
}

bool DeskItem::isGliding() const { return touchDrag_.get_hasVel(); }

void DeskItem::roundPos() { setPos(roundHalfUp(get_x()), roundHalfUp(get_y())); }

// Hits ---------------------------------------------------------------------

bool DeskItem::hitTestPointVisible(double x, double y) const {
  if (innerSprite_->get_visible()) {
    if (!Util::getBoundsInStage(*innerSprite_, true).contains(x, y)) return false;
    if (!innerIsOddShape_) return true;
    const auto& picture = innerBitmap_->get_bitmapData();
    if (!picture) return false;
    const kit::Point local = innerBitmap_->globalToLocal(kit::Point(x, y));
    // Not every transform can be turned back into a finite point, and casting such a value to an
    // integer is undefined.
    if (!std::isfinite(local.x) || !std::isfinite(local.y)) return false;
    const double tx = std::trunc(local.x), ty = std::trunc(local.y);
    if (tx < 0 || ty < 0 || tx >= picture->get_width() || ty >= picture->get_height()) return false;
    // Alpha is the top byte, so this asks for at least 9 of 255: 0x08FFFFFF misses and 0x09000000
    // hits. Faint edges of an odd shape let the pointer through.
    return picture->getPixel32(static_cast<int32_t>(tx), static_cast<int32_t>(ty)) >= 0x09000000u;
  }
  if (filerSprite_->get_visible()) return filerSprite_->hitTestPoint(x, y, true);
  if (outerSprite_->get_visible()) {
    // An item whose dock has its own clip is tested against its full outer size, so the part cut
    // out of sight can be hit as well.
    if (dockPoint_ && dockPoint_->clip) {
      const kit::DisplayObjectContainer* parent = get_parent();
      if (!parent) return false;
      const kit::Point p = parent->globalToLocal(kit::Point(x, y));
      return kit::Rectangle(get_x(), get_y(), outerSize_.x, outerSize_.y).containsPoint(p);
    }
    // The mount sprite answers for itself here, ahead of the outer one stretched over it.
    if (mountSprite_ && mountSprite_->get_visible()) return mountSprite_->hitTestPoint(x, y, true);
    return outerSprite_->hitTestPoint(x, y, true);
  }
  return false;
}

std::optional<Hittable> DeskItem::getOuterHittable(const kit::Rectangle& region) const {
  const kit::DisplayObjectContainer* parent = get_parent();
  if (!parent || !outerSprite_->get_visible()) return std::nullopt;
  if (!Util::getBoundsInStage(*outerSprite_, true).intersects(region)) return std::nullopt;
  return Hittable(*outerSprite_, *parent);
}

std::optional<std::vector<Hittable>> DeskItem::getInnerHittables(const kit::Rectangle& region) const {
  const kit::DisplayObjectContainer* parent = get_parent();
  if (!parent || placement_ == Placement::MOUNT || !innerSprite_->get_visible()) return std::nullopt;
  if (!Util::getBoundsInStage(*innerSprite_, true).intersects(region)) return std::nullopt;
  std::vector<Hittable> hits;
  const auto& children = innerSprite_->children();
  // Goes from the topmost mark down and puts the page itself last, so that a caller taking the
  // first match gets the mark and not the paper behind it.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (Util::getBoundsInStage(**it, true).intersects(region)) hits.emplace_back(**it, *parent);
  }
  hits.emplace_back(*innerSprite_, *parent);
  return hits;
}

// Stamps -------------------------------------------------------------------

bool DeskItem::applyStampInkToInner(const std::shared_ptr<kit::BitmapData>& ink, const kit::Point& stagePos,
                                    const std::string& inkId) {
  const auto& picture = innerBitmap_->get_bitmapData();
  if (!ink || !picture || !innerSprite_->get_visible()) return false;
  const kit::Point local = innerBitmap_->globalToLocal(stagePos);
  const kit::Rectangle imprint(local.x, local.y, ink->get_width(), ink->get_height());
  if (!imprint.intersects(picture->get_rect())) return false;
  // Kept in the page's own coordinates, so that the imprint stays in its place when the item moves
  // and can be printed into a later picture.
  Imprint kept{inkId, innerPage_, local, ink};
  printImprint(kept);
  // Comes after the printing, because the move empties kept.
  imprints_.push_back(std::move(kept));
  return true;
}

void DeskItem::printImprintIntoPicture(const Imprint& imprint) {
  const auto& picture = innerBitmap_->get_bitmapData();
  if (!picture || !imprint.picture) return;
  const kit::BitmapData& ink = *imprint.picture;
  const kit::Point local = imprint.pos;
  // Ink over the page's edge is cut: 40 wide at x -10, it is printed from x 0, 30 wide, and read
  // from its own column 10.
  const kit::Rectangle v =
      kit::Rectangle(local.x, local.y, ink.get_width(), ink.get_height()).intersection(picture->get_rect());
  if (v.isEmpty()) return;
  const kit::Rectangle source(std::max(0.0, v.x - local.x), std::max(0.0, v.y - local.y), v.width, v.height);
  if (innerShared_) {
    // Other documents of the kind show the same picture: this one gets its own.
    innerBitmap_->set_bitmapData(picture->clone());
    innerShared_ = false;
  }
  // Fetched anew, since a clone may have replaced the picture above. The last argument blends by
  // alpha, so the clear parts of the ink leave the page as it is.
  innerBitmap_->get_bitmapData()->copyPixels(ink, source, kit::Point(v.x, v.y), nullptr, nullptr, true);
}

void DeskItem::printImprint(const Imprint& imprint) {
  if (!imprint.picture) return;
  // A page let go while closed gets the imprint when it is made again.
  if (!innerBitmap_->get_bitmapData() && !innerRemake_) return;
  const kit::Point local = imprint.pos;
  const kit::BitmapData& ink = *imprint.picture;
  // Measured by innerSize_ and not by the picture, which may have been let go.
  const kit::Rectangle page(0, 0, innerSize_.x, innerSize_.y);
  if (kit::Rectangle(local.x, local.y, ink.get_width(), ink.get_height()).intersection(page).isEmpty())
    return;
  printImprintIntoPicture(imprint);
  // The imprint is cut to each mark's bounds: the texts out of sight are
  // drawn for it and let go again.
  const bool shown = innerLookShown();
  if (!shown) holdTextPictures(true);
  for (const auto& child : innerSprite_->children()) {
    if (child->kind() == kit::DisplayKind::SPRITE) {
      printIntoSprite(static_cast<kit::Sprite&>(*child), imprint.picture, local);
    }
  }
  if (!shown) holdTextPictures(false);
}

void DeskItem::printIntoSprite(kit::Sprite& sprite, const std::shared_ptr<kit::BitmapData>& ink,
                               const kit::Point& pagePos) {
  // Going through the stage makes the ink on a mark line up with the ink on the page, wherever the
  // mark lies on it.
  pasteBitmapDataIntoSprite(sprite, ink, innerBitmap_->localToGlobal(pagePos));
}

bool DeskItem::pasteBitmapDataIntoSprite(kit::Sprite& sprite, const std::shared_ptr<kit::BitmapData>& ink,
                                         const kit::Point& stagePos) {
  if (!ink) return false;
  const kit::Point local = sprite.globalToLocal(stagePos);
  const kit::Rectangle imprint(local.x, local.y, ink->get_width(), ink->get_height());
  // The sprite's own content, wherever in its space it lies (an emblem is
  // drawn away from its sprite's origin), inside its scroll rectangle.
  kit::Rectangle area = sprite.getBounds(&sprite);
  if (const auto& scroll = sprite.get_scrollRect()) area = area.intersection(*scroll);
  const kit::Rectangle cover = area.intersection(imprint);
  if (cover.isEmpty()) return false;
  // Sets the ink's corner at the stamped point; the fill would otherwise start from the sprite's
  // origin. Only the overlap is filled: ink 40 by 20 at -10, 5 on a mark 25 wide and 50 high fills
  // 25 by 20 from 0, 5.
  const kit::Matrix move = Util::createTranslationMatrix(local.x, local.y);
  kit::Graphics& g = sprite.get_graphics();
  g.beginBitmapFill(ink, &move, false, false);
  // Adds to what the sprite already draws, so an imprint must reach each mark only once or its ink
  // doubles.
  g.drawRect(cover.x, cover.y, cover.width, cover.height);
  g.endFill();
  return true;
}

// Snapshot -----------------------------------------------------------------

bool DeskItem::makeStash(stash::RerivItate& record) const {
  // Items being given or hidden are not kept. On false the record has not been touched.
  if (state_ != State::REVEALING && state_ != State::NORMAL && state_ != State::RETURNINGTODOCK) return false;
  record.state = state_;
  record.pos = kit::Point(get_x(), get_y());
  record.placement = placement_.value_or(Placement::OUTER);
  record.imprints.clear();
  for (const Imprint& imprint : imprints_) {
    // Only the ink's id is stored and not its picture, so an imprint without an id could not be
    // found again.
    if (!imprint.ink.empty()) record.imprints.push_back({imprint.ink, imprint.page, imprint.pos});
  }
  return true;
}

void DeskItem::restoreFromStash(const stash::RerivItate& record, const std::optional<kit::Point>& revealPos,
                                const InkLookup& inks) {
  // A docked item then counts as moved by the player, so a Bulletin restored this way is not sent
  // back to its dock at the first call.
  if (dockPoint_) wasDragged_ = true;
  if (record.state != State::REVEALING && record.state != State::RETURNINGTODOCK) {
    state_ = State::NORMAL;
    setPos(record.pos.x, record.pos.y);
    set_placement(record.placement);
    updateClipRects();
  } else {
    // An item caught on its way in or back to its dock plays its reveal again from revealPos, and
    // its stored position is not used. The countdown is cleared and one short step run at once, so
    // it does not wait its turn again.
    startRevealAnim(revealPos);
    animCountdown_ = 0;
    animateReveal(0.1);
  }
  imprints_.clear();
  for (const auto& kept : record.imprints) {
    if (!std::isfinite(kept.pos.x) || !std::isfinite(kept.pos.y)) continue;
    // An ink that the lookup does not know drops its imprint, and the others are still restored.
    auto picture = inks ? inks(kept.ink) : nullptr;
    if (!picture) continue;
    imprints_.push_back(Imprint{kept.ink, kept.page, kept.pos, std::move(picture)});
    // Imprints of other pages are only kept for now; setInnerBitmapData prints them when their
    // page is opened.
    if (kept.page == innerPage_) printImprint(imprints_.back());
  }
}

// Filer helpers --------------------------------------------------------------

std::optional<kit::Point> DeskItem::filerSlotLocal() const {
#ifdef CHECKPOINT_DESK_HAS_FILER
  // The slot in the filer's own coordinates, the ones posInFiler_ is compared in;
  // filerSlotInParent gives the same slot in the parent's. Both are empty without a filer.
  if (filer_) return filer_->getLocalSlotPos(*this);
#endif
  return std::nullopt;
}

std::optional<kit::Point> DeskItem::filerSlotInParent() const {
#ifdef CHECKPOINT_DESK_HAS_FILER
  if (filer_) return filer_->localToParent(filer_->getLocalSlotPos(*this));
#endif
  return std::nullopt;
}

kit::Point DeskItem::parentToFiler(const kit::Point& p) const {
#ifdef CHECKPOINT_DESK_HAS_FILER
  const kit::DisplayObjectContainer* parent = get_parent();
  // Goes through the stage from this item's parent. filerToParent goes by the filer's parent, so
  // the two undo each other only while item and filer share one.
  if (filer_ && parent) return filer_->globalToLocal(parent->localToGlobal(p));
#endif
  return p;
}

kit::Point DeskItem::filerToParent(const kit::Point& p) const {
#ifdef CHECKPOINT_DESK_HAS_FILER
  if (filer_) return filer_->localToParent(p);
#endif
  // Without a filer the point comes back unchanged, as in parentToFiler, so a caller cannot tell
  // from the result that nothing was converted.
  return p;
}

}  // namespace booth
