#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/IPropTarget.h"
#include "core/Stater.h"
#include "kit/Rectangle.h"
#include "shell/screen/Transitions.h"

class Clock;

namespace kit {
class Bitmap;
class KeyboardEvent;
class Sprite;
}  // namespace kit

namespace screen {

class GameScreen;

// The screens of the game object, its host: one current screen (at the
// bottom of the host), the pause screen over it while paused, and the ways
// from one to the next, each a Transition object and a state of the
// machine: "on" (FadeIn), "off" (FadeToBlack), "off-instant" (CutToBlack),
// "flashing" (FlashToBlack), and "paused" (sounds paused, the pause screen
// on top, the current screen hidden). The fade cover ("fadeSprite" holding
// "fade") is the machine's property "fade".
//
// What a screen is made from, and what the game does around each change
// (the day, the song), the host tells through Hooks.
class ScreenManager : public TransitionTarget {
 public:
  using ScreenPtr = std::shared_ptr<GameScreen>;

  struct Hooks {
    // A new screen of that name (throws for one the game lacks).
    std::function<ScreenPtr(const std::string& name)> make;
    // A new pause screen, or null.
    std::function<ScreenPtr()> makePause;
    // Before the current screen goes.
    std::function<void()> leaving;
    // After it went, before the next is made: may change the name.
    std::function<void(std::string& name)> preparing;
    // The new screen is made; it is not current yet.
    std::function<void(const std::string& name)> made;
    // The new screen is current; it is not on the host yet.
    std::function<void(GameScreen& screen)> shown;
    // The pictures to decode ahead for a screen never built before.
    std::function<std::vector<std::string>(const std::string& name)> largePicturesOf;
    // What else a screen's first build would load (its sounds, fonts),
    // loaded ahead one piece a frame of the fade after its pictures. A
    // piece that returns true has more to do: it is called again the next
    // frame before the next piece.
    std::function<std::vector<std::function<bool()>>(const std::string& name)> warmUpsOf;
    // The window in the host's coordinates (the flash covers it).
    std::function<kit::Rectangle()> windowArea;
    // The bytes free between blocks in use in the heap; none: the C
    // library's own figure (kit::memoryFigures).
    std::function<size_t()> freeInHeap;
  };

  // Makes the fade cover and adds it to the host, and the machine's states.
  ScreenManager(kit::Sprite& host, Hooks hooks);
  ~ScreenManager() override;
  ScreenManager(const ScreenManager&) = delete;
  ScreenManager& operator=(const ScreenManager&) = delete;

  // One frame of the fade to black: decodes the next of the target
  // screen's pictures ahead (those it decoded when it was built last),
  // then, before its first build, does the next of its warm-ups.
  void decodeAheadStep() override;
  // The pictures the next change to the named screen decodes ahead: those
  // the screen took when it was built last (none before its first build).
  std::vector<std::string> picturesAheadOf(const std::string& name) const;

  // The machine of the changes and the pause.
  const Stater& stater() const { return stater_; }
  // The current screen (none while a change is under way), and the pause
  // screen while paused.
  const ScreenPtr& gameScreen() const { return gameScreen_; }
  const ScreenPtr& pauseScreen() const { return pauseScreen_; }
  // The screen asked for last, and the screen built last.
  const std::string& targetScreenName() const { return targetScreenName_; }
  const std::string& screenName() const { return screenName_; }
  // The next build makes this screen (a resume names it before
  // cutInTarget, and names the one before again when it fails).
  void setTargetScreenName(const std::string& name) { targetScreenName_ = name; }
  // The fade cover, its picture, and the white flash.
  const std::shared_ptr<kit::Bitmap>& fadeBitmap() const { return fadeBitmap_; }
  const std::shared_ptr<kit::Sprite>& fadeSprite() const { return fadeSprite_; }
  const FlashToBlack& flash() const { return *flash_; }

  kit::Sprite& host() override { return host_; }
  kit::Rectangle windowArea() const override;

  // Fades to black (or goes black at once) and builds the named screen
  // when the machine leaves "off" / "off-instant". Asked again for the
  // screen it is fading to, it goes on with that fade.
  void fadeTo(const std::string& name, bool instant);
  // A white flash, then black, then the named screen.
  void flashTo(const std::string& name, double duration);
  // Builds the target screen now and fades it in from black over 0.5 s
  // (a resumed game); while it is built, resuming() is true.
  void cutInTarget();
  bool resuming() const { return resuming_; }
  // How many screens were built so far (0 while the first is built).
  uint64_t get_screensBuilt() const { return screensBuilt_; }
  // Stops tweens and disposes the current screen (none is current then;
  // screenName still names it until the next build). Sounds it stops in
  // its disposal go on until the next build stops them, after the game's
  // own leaving hook, as if it were disposed then. Whether there was one.
  bool takeDownCurrent() override;
  // Stops tweens, disposes the current screen (unless taken down before),
  // builds the one named targetScreenName and puts it at the bottom of the
  // host (nothing while a fade under way is turned to another screen).
  void buildTarget() override;

  // One frame: the pause screen alone, or the current screen (or the play
  // time of one taken down) followed by every tween and every state
  // machine.
  void onEnterFrame(Clock& clock);
  // Routes a key: Escape pauses and resumes a screen that allows it; other
  // keys go to the pause screen while paused, else to the current screen.
  void onKeyDown(kit::KeyboardEvent& event);
  // "paused" <-> "on"; in any other state nothing.
  void togglePause();
  bool paused() const;
  // A screen is on and the cover has faded out of it (the fade in is the
  // "on" state's own interpolation, so "on" alone is not enough).
  bool fadedIn() const;
  // Pauses a screen that allows it while it shows (focus lost).
  void pauseIfAllowed();

  // The fade cover's alpha; the cover shows (and takes the mouse) exactly
  // while it is not 0.
  double get_fade() const;
  double set_fade(double value) override;
  PropValue getProp(const std::string& name) const override;
  void setProp(const std::string& name, const PropValue& value) override;

  // Drops the machine and both screens.
  void dispose();
  // Drops the machine only (a start-up that failed half-way).
  void disposeMachine() { stater_.dispose(); }

 private:
  void pauseSetUp();
  void pauseTearDown();
  // Takes the current screen off the host and disposes of it (its tweens
  // stopped first); no screen is current after.
  void disposeCurrent();

  // While fadeTo or flashTo turns a fade to black that is under way
  // towards another screen: the fade is left without building its screen.
  class Retargeting {
   public:
    explicit Retargeting(ScreenManager& screens);
    ~Retargeting();
    Retargeting(const Retargeting&) = delete;
    Retargeting& operator=(const Retargeting&) = delete;

   private:
    ScreenManager& screens_;
    bool was_;
  };
  bool retargeting_ = false;

  Stater stater_;
  ScreenPtr gameScreen_;
  ScreenPtr pauseScreen_;
  std::string targetScreenName_;
  std::string screenName_;
  std::shared_ptr<kit::Bitmap> fadeBitmap_;
  std::shared_ptr<kit::Sprite> fadeSprite_;
  std::unique_ptr<FlashToBlack> flash_;
  kit::Sprite& host_;
  Hooks hooks_;
  std::unique_ptr<FadeIn> fadeIn_;
  std::unique_ptr<FadeToBlack> fadeToBlack_;
  std::unique_ptr<CutToBlack> cutToBlack_;
  // Screens built so far.
  uint64_t screensBuilt_ = 0;
  // The pictures each screen decoded when it was built last, by the name
  // it was asked for; how many of the target's are decoded ahead.
  std::map<std::string, std::vector<std::string>> picturesOf_;
  size_t decodedAhead_ = 0;
  // The screens whose warm-ups were asked for (each once), and those left
  // to do for the target screen.
  std::set<std::string> warmedUp_;
  std::vector<std::function<bool()>> warmUps_;
  bool resuming_ = false;
  // The current screen was taken down ahead of the next build; its play
  // time goes on counting until then.
  bool takenDown_ = false;
  bool takenDownCountsPlayTime_ = false;
  // A screen that leaves holes in the heap was disposed: its free pages go
  // back to the system once the next screen is on, when they are many.
  bool giveBackPending_ = false;
};

}  // namespace screen
