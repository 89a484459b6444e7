#include "shell/screen/ScreenManager.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <utility>

#include "core/Clock.h"
#include "core/Tweener.h"
#include "facts/GameState.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Keyboard.h"
#include "kit/KeyboardEvent.h"
#include "kit/Memory.h"
#include "kit/Sprite.h"
#include "media/Art.h"
#include "media/Speaker.h"
#include "shell/screen/GameScreen.h"
#include "shell/screen/Transitions.h"

namespace screen {

namespace {

// What decoding ahead may take of a frame, at most, past its first picture.
constexpr std::chrono::microseconds kDecodeAheadPerFrame{3000};

// The holes in the heap a day must leave for them to go back to the
// system: twice the most a day of the story leaves.
constexpr size_t kGiveBackAbove = size_t{12} << 20;

}  // namespace

ScreenManager::ScreenManager(kit::Sprite& host, Hooks hooks) : host_(host), hooks_(std::move(hooks)) {
  fadeBitmap_ = std::make_shared<kit::Bitmap>(kit::BitmapData::create(10, 10, false, 0xFF000000u));
  fadeBitmap_->set_name("fade");
  fadeBitmap_->set_alpha(1);
  flash_ = std::make_unique<FlashToBlack>(*this);
  fadeSprite_ = std::make_shared<kit::Sprite>();
  fadeSprite_->set_name("fadeSprite");
  fadeSprite_->addChild(fadeBitmap_);
  fadeSprite_->set_mouseEnabled(true);
  fadeSprite_->set_mouseChildren(false);
  host_.addChild(fadeSprite_);

  fadeIn_ = std::make_unique<FadeIn>(*this);
  fadeToBlack_ = std::make_unique<FadeToBlack>(*this);
  cutToBlack_ = std::make_unique<CutToBlack>(*this);
  stater_.debugName = "Game";
  fadeIn_->addTo(stater_);
  fadeToBlack_->addTo(stater_);
  cutToBlack_->addTo(stater_);
  flash_->addTo(stater_);
  stater_.addState("paused")
      .addFunc(TimedFunc::ENTER, [this] { pauseSetUp(); })
      .addFunc(TimedFunc::EXIT, [this] { pauseTearDown(); });
}

ScreenManager::~ScreenManager() { dispose(); }

kit::Rectangle ScreenManager::windowArea() const {
  return hooks_.windowArea ? hooks_.windowArea() : kit::Rectangle();
}

// --- changes ------------------------------------------------------------------

void ScreenManager::fadeTo(const std::string& name, bool instant) {
  // Asked again for the screen a fade is already going to (a button
  // clicked twice): that is the same fade. Going to its state again would
  // leave it, and leaving it builds the screen, once now and once more
  // when the new fade ends.
  if (!instant && name == targetScreenName_ && stater_.isInState(fadeToBlack_->state())) return;
  // Asked again for the same screen, what is decoded ahead for it stays
  // (decoding it again would keep two copies of each picture).
  if (name != targetScreenName_) {
    Art::forgetDecodedAhead();
    decodedAhead_ = 0;
    warmUps_.clear();
  }
  // Leaving a darkening fade builds its screen; a fade turned to another
  // screen leaves it without building the one no longer wanted.
  {
    const Retargeting turning(*this);
    if (instant) {
      stater_.go(cutToBlack_->state(), true);
    } else {
      stater_.go(fadeToBlack_->state());
    }
  }
  targetScreenName_ = name;
}

void ScreenManager::flashTo(const std::string& name, double duration) {
  {
    const Retargeting turning(*this);
    stater_.go(flash_->state());
  }
  flash_->duration = duration;
  targetScreenName_ = name;
}

ScreenManager::Retargeting::Retargeting(ScreenManager& screens)
    : screens_(screens), was_(screens.retargeting_) {
  screens_.retargeting_ = screens_.stater_.isInState(screens_.fadeToBlack_->state()) ||
                          screens_.stater_.isInState(screens_.cutToBlack_->state());
}

ScreenManager::Retargeting::~Retargeting() { screens_.retargeting_ = was_; }

void ScreenManager::cutInTarget() {
  // Leaving a fade builds the target screen already (the soak tester
  // restores at any time); it is not built twice.
  stater_.getState(fadeIn_->state())->setInterpDuration(0.5);
  const uint64_t built = screensBuilt_;
  resuming_ = true;
  try {
    stater_.go(fadeIn_->state());
    if (screensBuilt_ == built) buildTarget();
  } catch (...) {
    resuming_ = false;
    throw;
  }
  resuming_ = false;
}

void ScreenManager::disposeCurrent() {
  Tweener::stopAll();
  const ScreenPtr leaving = gameScreen_;
  gameScreen_.reset();
  if (leaving->get_parent() == &host_) host_.removeChild(*leaving);
  if (leaving->leavesHolesInHeap()) giveBackPending_ = true;
  leaving->disposeGameScreen();
}

bool ScreenManager::takeDownCurrent() {
  if (!gameScreen_) return false;
  takenDown_ = true;
  takenDownCountsPlayTime_ = gameScreen_->countsPlayTime();
  Speaker::deferStops(true);
  try {
    disposeCurrent();
  } catch (...) {
    Speaker::deferStops(false);
    throw;
  }
  Speaker::deferStops(false);
  return true;
}

void ScreenManager::buildTarget() {
  if (retargeting_) return;
  if (hooks_.leaving) hooks_.leaving();
  if (takenDown_) {
    // Taken down under the black cover: its tweens and its sounds end now,
    // where its disposal used to end them.
    takenDown_ = false;
    takenDownCountsPlayTime_ = false;
    Tweener::stopAll();
    Speaker::stopDeferred();
  }
  if (gameScreen_) disposeCurrent();
  // Nothing is collected here: the old screen's memory went with its last
  // reference above.
  Speaker::ignoreNonLoopingPlaysThisFrame();
  // What the screen decodes is noted for the next time it is built; what
  // was decoded ahead and not taken goes.
  const std::string asked = targetScreenName_;
  std::vector<std::string> pictures;
  Art::setDecodeListener([&pictures](const std::string& name) { pictures.push_back(name); });
  ScreenPtr made;
  try {
    if (hooks_.preparing) hooks_.preparing(targetScreenName_);
    made = hooks_.make(targetScreenName_);
  } catch (...) {
    Art::setDecodeListener(nullptr);
    Art::forgetDecodedAhead();
    throw;
  }
  Art::setDecodeListener(nullptr);
  // The screen's pictures are those it took of the ones decoded ahead (the
  // listener does not hear those) and those it decoded itself: all of them
  // are decoded ahead next time.
  std::vector<std::string> notTaken = Art::forgetDecodedAhead();
  std::vector<std::string> taken;
  if (const auto listed = picturesOf_.find(asked); listed != picturesOf_.end()) {
    const size_t ahead = std::min(decodedAhead_, listed->second.size());
    for (size_t i = 0; i < ahead; ++i) {
      const std::string& name = listed->second[i];
      // A name listed twice and taken once leaves one copy behind.
      if (const auto left = std::find(notTaken.begin(), notTaken.end(), name); left != notTaken.end()) {
        notTaken.erase(left);
      } else {
        taken.push_back(name);
      }
    }
  }
  decodedAhead_ = 0;
  warmUps_.clear();
  taken.insert(taken.end(), pictures.begin(), pictures.end());
  picturesOf_[asked] = std::move(taken);
  if (hooks_.made) hooks_.made(targetScreenName_);
  gameScreen_ = made;
  screenName_ = targetScreenName_;
  ++screensBuilt_;
  // A day built over a day (a snapshot resumed) takes up what the old one
  // left: giving it back would only fault it in again.
  if (gameScreen_->leavesHolesInHeap()) giveBackPending_ = false;
  if (hooks_.shown) hooks_.shown(*gameScreen_);
  host_.addChildAt(gameScreen_, 0);
}

void ScreenManager::decodeAheadStep() {
  auto found = picturesOf_.find(targetScreenName_);
  if (found == picturesOf_.end()) {
    found = picturesOf_
                .emplace(targetScreenName_, hooks_.largePicturesOf ? hooks_.largePicturesOf(targetScreenName_)
                                                                   : std::vector<std::string>())
                .first;
  }
  // Pictures for a few milliseconds of each frame, at least one (a large
  // one alone takes most of a frame): the day screen's seventy are decoded
  // within the second the screen stays black, and no frame is long.
  if (decodedAhead_ < found->second.size()) {
    const auto start = std::chrono::steady_clock::now();
    do {
      try {
        Art::decodeAhead(found->second[decodedAhead_++]);
      } catch (const std::exception&) {
        // The screen itself will say what is wrong with the picture.
      }
    } while (decodedAhead_ < found->second.size() &&
             std::chrono::steady_clock::now() - start < kDecodeAheadPerFrame);
    return;
  }
  // Then one warm-up a frame, the first time the screen is asked for.
  if (hooks_.warmUpsOf && warmedUp_.insert(targetScreenName_).second) {
    warmUps_ = hooks_.warmUpsOf(targetScreenName_);
    std::reverse(warmUps_.begin(), warmUps_.end());
  }
  if (warmUps_.empty()) return;
  bool more = false;
  try {
    more = warmUps_.back()();
  } catch (const std::exception&) {
    // The screen's build will meet the same fault and say what it is.
  }
  if (!more) warmUps_.pop_back();
}

std::vector<std::string> ScreenManager::picturesAheadOf(const std::string& name) const {
  const auto found = picturesOf_.find(name);
  return found != picturesOf_.end() ? found->second : std::vector<std::string>();
}

// --- frames and keys ------------------------------------------------------------

void ScreenManager::onEnterFrame(Clock& clock) {
  if (paused()) {
    if (pauseScreen_) pauseScreen_->onEnterFrameBase();
  } else {
    if (gameScreen_) {
      gameScreen_->onEnterFrameBase();
    } else if (takenDownCountsPlayTime_ && GameState::instance) {
      GameState::instance->incPlaytime(clock.get_dt());
    }
    Tweener::stepAll(clock);
    Stater::stepAll(clock.get_dt());
  }
  // Once the screen after a day has faded in, in a frame with nothing else
  // to do (the build and the fade are over), the holes the day left in the
  // heap go back to the system, but only when they are more than the next
  // day fills again. A page given back costs a fault when it is used again
  // (tens of microseconds on some virtual machines): the story's days leave
  // 3-6.5 MB of holes, and giving those back every night only had the next
  // day fault them in again (a whole story: 2.6 times the page faults, and
  // no lower peak).
  if (giveBackPending_ && gameScreen_ && fadedIn()) {
    giveBackPending_ = false;
    const size_t holes = hooks_.freeInHeap ? hooks_.freeInHeap() : kit::memoryFigures().freeBetween;
    if (holes > kGiveBackAbove) kit::giveBackFreeMemory();
  }
}

void ScreenManager::onKeyDown(kit::KeyboardEvent& event) {
  if (!gameScreen_) return;
  if (!gameScreen_->get_canPause()) {
    gameScreen_->onKeyDown(event);
    return;
  }
  if (stater_.isInState("on")) {
    if (event.keyCode == kit::Keyboard::ESCAPE) {
      stater_.go("paused");
    } else {
      gameScreen_->onKeyDown(event);
    }
  } else if (paused()) {
    if (event.keyCode == kit::Keyboard::ESCAPE) {
      stater_.go("on");
    } else if (pauseScreen_) {
      pauseScreen_->onKeyDown(event);
    }
  }
}

// --- pause ------------------------------------------------------------------------

void ScreenManager::togglePause() {
  if (paused()) {
    stater_.go("on");
  } else if (stater_.isInState("on")) {
    stater_.go("paused");
  }
}

bool ScreenManager::paused() const { return stater_.isInState("paused"); }

bool ScreenManager::fadedIn() const { return stater_.isInState("on") && get_fade() == 0; }

void ScreenManager::pauseIfAllowed() {
  if (gameScreen_ && gameScreen_->get_canPause() && stater_.isInState("on")) stater_.go("paused");
}

void ScreenManager::pauseSetUp() {
  Speaker::pauseAll();
  if (!pauseScreen_ && hooks_.makePause) pauseScreen_ = hooks_.makePause();
  if (pauseScreen_) host_.addChild(pauseScreen_);
  if (gameScreen_) gameScreen_->set_visible(false);
}

void ScreenManager::pauseTearDown() {
  Speaker::resumeAll();
  if (pauseScreen_) {
    const ScreenPtr leaving = pauseScreen_;
    if (leaving->get_parent() == &host_) host_.removeChild(*leaving);
    leaving->disposeGameScreen();
    pauseScreen_.reset();
  }
  if (gameScreen_) gameScreen_->set_visible(true);
}

// --- the fade cover ------------------------------------------------------------------

double ScreenManager::get_fade() const { return fadeBitmap_->get_alpha(); }

double ScreenManager::set_fade(double value) {
  fadeBitmap_->set_alpha(value);
  fadeSprite_->set_visible(value != 0);
  return value;
}

PropValue ScreenManager::getProp(const std::string& name) const {
  if (name == "fade") return get_fade();
  throw std::runtime_error("Game has no property " + name);
}

void ScreenManager::setProp(const std::string& name, const PropValue& value) {
  if (name != "fade") throw std::runtime_error("Game has no property " + name);
  set_fade(value.asNumber());
}

void ScreenManager::dispose() {
  stater_.dispose();
  Speaker::stopDeferred();
  if (pauseScreen_) {
    pauseScreen_->disposeGameScreen();
    pauseScreen_.reset();
  }
  if (gameScreen_) {
    gameScreen_->disposeGameScreen();
    gameScreen_.reset();
  }
}

}  // namespace screen
