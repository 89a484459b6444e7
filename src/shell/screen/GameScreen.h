#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/IDisposableAuto.h"
#include "kit/Sprite.h"

namespace kit {
class DisplayObject;
class KeyboardEvent;
}  // namespace kit
namespace ui {
class UnstashOverlay;
}
namespace stash {
class StashedDayScreen;
class StashedGame;
}  // namespace stash

namespace screen {

class Confirm;
class Menu;
class ScreenHost;

// The base of every screen: the contract between a screen and the game
// object, which builds one screen at a time by name, updates it once a
// frame, hands it keys and disposes it at the next change. A screen asks
// its host (ScreenHost, given at construction) for whatever it wants of
// the game; the host outlives it. The plain base is the "empty" screen:
// nothing on it and no song.
//
// A screen that holds members to release lists them in listMembers (calling
// the base's first); the base's disposeGameScreen releases them all.
class GameScreen : public kit::Sprite, public IDisposableAuto {
 public:
  explicit GameScreen(ScreenHost& host);
  ~GameScreen() override;

  ScreenHost& host() const { return host_; }

  // The resume overlay over a restored game while it shows.
  std::shared_ptr<ui::UnstashOverlay> unstashOverlay;
  // The song the game asks the music player for when the screen is built;
  // none lets the current song fade out.
  std::optional<std::string> songId;

  // The screen's own per-frame update; the base does nothing.
  virtual void onEnterFrame() {}
  // Whether its frames count as play time (the day, the news and the
  // night count it): the black hold after it was taken down counts too.
  virtual bool countsPlayTime() const { return false; }
  // Whether leaving it frees much of the heap between blocks still in use
  // (the day: its papers, faces and sounds); once the next screen has
  // faded in, those free pages go back to the system when they are more
  // than a day fills again.
  virtual bool leavesHolesInHeap() const { return false; }
  // A key went down while this screen receives keys; the base does nothing.
  virtual void onKeyDown(kit::KeyboardEvent& event) { (void)event; }
  // Releases the screen when it is replaced: every listed member is
  // disposed (Helper::disposeMembers).
  virtual void disposeGameScreen();
  // Resumes the screen from a stored snapshot of a game in progress; a
  // screen that can restores its parts, shows the resume overlay
  // (createUnstashOverlay) and answers true. The base cannot: false, and
  // the game drops the snapshot.
  virtual bool restoreFromStash(const stash::StashedGame& stash);
  // The scenes of the day screen for the snapshot the game writes between
  // two entrants; every other screen has none (null).
  virtual std::shared_ptr<stash::StashedDayScreen> makeStash();

  // Called by the game once a frame for the current screen: the resume
  // overlay first (while it holds the screen still, the screen's own update
  // does not run), then onEnterFrame.
  void onEnterFrameBase();
  // The resume overlay as the screen's top child; a screen restored from a
  // snapshot shows it until the player resumes.
  void createUnstashOverlay();
  void disposeUnstashOverlay();

  // Escape pauses the game on this screen (the screens of a day call it in
  // their constructor).
  void enablePause() { canPause_ = true; }
  bool get_canPause() const { return canPause_; }

  // Where the page header stands, the row of its plate's middle and the
  // colour the title is written in on the plate.
  static constexpr double kHeaderTop = 13;
  static constexpr double kPlateMiddle = 13;
  static constexpr uint32_t kHeaderTitleColor = 0xE2DFD8;
  // Adds the page header "assets/ScreenHeader.png" centred at y 13 and,
  // when the title is not empty, the title in "title_tall" on its plate,
  // capitals and descenders centred on the plate's middle row. Returns the y just
  // below the header. Throws "Font not found: title_tall" without that
  // font.
  double addHeader(const std::string& title);
  // The dim wall of the family's flat behind a screen of the story's
  // frame (the load screen, the picture stories, the settings, the credits
  // and the pause page): kBackdropPicture,
  // centred, at `index` among the screen's children (under everything,
  // by default); named "backdrop".
  static constexpr const char* kBackdropPicture = "assets/FrontBack.png";
  // Its first row of the floor (the skirting board above it).
  static constexpr int32_t kBackdropFloorTop = 300;
  void addBackdrop(int32_t index = 0);
  // The two link buttons of the top corners, "web" at (20, 10) and
  // "twitter" at (canvas width - its width - 20, 10), made by the menu
  // from two stacked looks of 11 rows.
  void addMediaButtons(Menu& menu);
  // Opens the address in the browser. When it cannot be opened (no
  // browser opener installed, an address the system refuses) the reason is
  // logged and a box over this screen shows the address, so that the
  // player knows where to go; the game goes on. False then.
  bool openLink(const std::string& url);
  // The address as the box shows it: broken after its host ("https://a.org/"
  // then the path) so that no line of it is hyphenated.
  static std::string addressLines(const std::string& url);
  // The box of a link that could not be opened, once shown.
  std::shared_ptr<Confirm> linkConfirm;

  // Whether the object or one of its parents is a button: a press or a
  // click there is the button's, never the background's.
  static bool isOnButton(const kit::DisplayObject* object);

  void listMembers(MemberDisposal& members) override;

 private:
  ScreenHost& host_;
  bool canPause_ = false;
};

}  // namespace screen
