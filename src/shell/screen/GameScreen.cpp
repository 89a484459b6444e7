/*
 * Gives screens their shared frame update, page furniture and link opening. A frame enters at
 * onEnterFrameBase, which lets the resume overlay run first and hold back the derived screen's
 * onEnterFrame. The overlay and the link box are made only when needed, kept as members and named
 * in listMembers for disposal with the screen.
 */
#include "shell/screen/GameScreen.h"

#include <cmath>

#include "core/Helper.h"
#include "core/MemberDisposal.h"
#include "core/Trace.h"
#include "core/Util.h"
#include "data/FontDef.h"
#include "data/Fonts.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Point.h"
#include "media/Art.h"
#include "media/Lang.h"
#include "media/PxBitmapFont.h"
#include "media/PxTextField.h"
#include "persistence/stash/StashedDayScreen.h"
#include "shell/screen/Confirm.h"
#include "shell/screen/Menu.h"
#include "ui/Button.h"
#include "ui/Layout.h"
#include "ui/UnstashOverlay.h"

namespace screen {

GameScreen::GameScreen(ScreenHost& host) : host_(host) {}
GameScreen::~GameScreen() = default;

void GameScreen::disposeGameScreen() { Helper::disposeMembers(*this); }

bool GameScreen::restoreFromStash(const stash::StashedGame&) { return false; }

std::shared_ptr<stash::StashedDayScreen> GameScreen::makeStash() { return nullptr; }

void GameScreen::onEnterFrameBase() {
  if (unstashOverlay) {
    const ui::UpdateResult r = unstashOverlay->update();
    // Only PAUSED holds the screen still. On DONE the overlay goes and the screen updates in this
    // same frame; with another result the screen runs while the overlay is still up.
    if (r == ui::UpdateResult::PAUSED) return;
    if (r == ui::UpdateResult::DONE) disposeUnstashOverlay();
  }
  onEnterFrame();
}

bool GameScreen::isOnButton(const kit::DisplayObject* object) {
  // The walk begins at the object itself and ends at the root, so a label or picture inside a
  // button counts as the button. Null gives false.
  for (const kit::DisplayObject* at = object; at != nullptr; at = at->get_parent()) {
    if (dynamic_cast<const ui::Button*>(at) != nullptr) return true;
  }
  return false;
}

void GameScreen::createUnstashOverlay() {
  // Removes an earlier overlay first, so that there is never more than one. The new one is on top
  // only of the children present now, so a screen adds its own parts before this call.
  disposeUnstashOverlay();
  unstashOverlay = std::make_shared<ui::UnstashOverlay>();
  addChild(unstashOverlay);
}

void GameScreen::disposeUnstashOverlay() {
  if (!unstashOverlay) return;
  // The local copy keeps the overlay alive once the member and the parent have let go of it, until
  // dispose() has run. The member is emptied first, so a nested call returns at once.
  const auto overlay = unstashOverlay;
  unstashOverlay.reset();
  if (overlay->get_parent() != nullptr) overlay->get_parent()->removeChild(*overlay);
  overlay->dispose();
}

void GameScreen::addBackdrop(int32_t index) {
  auto backdrop = std::make_shared<kit::Bitmap>(Art::getBitmapData(kBackdropPicture));
  backdrop->set_name("backdrop");
  // Rounded down to a whole pixel; a picture wider than the canvas gets a negative x and overhangs
  // on both sides.
  backdrop->set_x(std::floor(Layout::current().pixelWidth / 2.0 - backdrop->get_width() / 2.0));
  backdrop->set_y(std::floor(Layout::current().pixelHeight / 2.0 - backdrop->get_height() / 2.0));
  addChildAt(backdrop, index);
}

double GameScreen::addHeader(const std::string& title) {
  auto header = std::make_shared<kit::Bitmap>(Art::getBitmapData("assets/ScreenHeader.png"));
  header->set_x(std::floor(Layout::current().pixelWidth / 2.0 - header->get_width() / 2.0));
  header->set_y(kHeaderTop);
  header->set_name("header");
  addChild(header);
  const double headerBottom = header->get_y() + header->get_height();
  if (title.empty()) return headerBottom;

  // The title is written on the plate: its capitals and descenders
  // centred on the plate's middle row, in the light of the plate's rim.
  auto field = data::Fonts::get("title_tall")->makeTextField();
  field->set_color(static_cast<int32_t>(kHeaderTitleColor));
  field->set_text(title);
  field->set_name("title");
  // With capHeight 9 and descent 2, half of 11 rounds down to 5, so the capitals start at y 13 +
  // 13 - 5 = 21.
  const auto font = field->get_font();
  const double capTop =
      header->get_y() + kPlateMiddle - std::floor((font->capHeight + font->get_descent()) / 2.0);
  field->set_x(std::floor(Layout::current().pixelWidth / 2.0 - field->get_width() / 2.0));
  // The field's y is the top of the ascent, not of the capitals, so the rows between them come
  // off: with ascent 12 and capHeight 9, a capTop of 21 gives y 18.
  field->set_y(capTop - (font->ascent - font->capHeight));
  field->set_mouseEnabled(false);
  addChild(field);
  return headerBottom;
}

void GameScreen::addMediaButtons(Menu& menu) {
  auto web = menu.addImageButton("web", Art::getBitmapData("assets/WebpageButton.png"), 11);
  // addImageButton has centred the button, so x is set after it; the right-hand button also needs
  // its finished width for its place.
  web->set_x(20);
  web->set_y(10);
  auto twitter = menu.addImageButton("twitter", Art::getBitmapData("assets/TwitterButton.png"), 11);
  twitter->set_x(Layout::current().pixelWidth - twitter->get_width() - 20);
  twitter->set_y(10);
}

bool GameScreen::openLink(const std::string& url) {
  try {
    Util::openExternalLink(url);
    return true;
  } catch (const std::exception& e) {
    Trace::userError(std::string("Link not opened: ") + e.what());
  }
  // Made at the first failure and reused for later ones. Its callback is empty because the box
  // takes itself off after a click.
  if (!linkConfirm) linkConfirm = Confirm::create();
  linkConfirm->show(*this, [](const std::string&) {}, Lang::repl.get("link_failed").get(addressLines(url)),
                    {{"ok", Lang::text.get("confirm_ok")}});
  return false;
}

std::string GameScreen::addressLines(const std::string& url) {
  // A word too long for its line is split with a hyphen, which would be
  // read as part of the address: the address is broken after the host's
  // slash instead, where nothing is added to it.
  const size_t scheme = url.find("://");
  const size_t slash = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
  // An address without a scheme, without a path or with nothing after the host's slash stays on
  // one line; the last case would otherwise end in an empty line.
  if (scheme == std::string::npos || slash == std::string::npos || slash + 1 >= url.size()) return url;
  return url.substr(0, slash + 1) + "\n" + url.substr(slash + 1);
}

void GameScreen::listMembers(MemberDisposal& members) {
  members.member("unstashOverlay", unstashOverlay);
  members.member("linkConfirm", linkConfirm);
}

}  // namespace screen
