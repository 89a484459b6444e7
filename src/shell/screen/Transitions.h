#pragma once

#include <memory>
#include <string>

#include "core/IPropTarget.h"
#include "kit/Rectangle.h"

class Stater;

namespace kit {
class Bitmap;
class Sprite;
}  // namespace kit

namespace screen {

// What a way between screens drives (the screen manager is one): the
// display object the screens stand in, the window in its coordinates, the
// fade cover's alpha (also its property "fade"), taking the current
// screen down under the black cover, a step of decoding the next screen's
// pictures ahead, and the build of the target screen.
class TransitionTarget : public IPropTarget {
 public:
  virtual kit::Sprite& host() = 0;
  virtual kit::Rectangle windowArea() const = 0;
  virtual double set_fade(double value) = 0;
  // Whether there was a screen to take down.
  virtual bool takeDownCurrent() = 0;
  virtual void decodeAheadStep() = 0;
  virtual void buildTarget() = 0;
};

// A way from one screen to the next, or onto one: each is a state of the
// screen manager's machine ("on", "off", "off-instant", "flashing") that
// drives the manager's fade cover. Adding one to the machine makes its
// state.
class Transition {
 public:
  explicit Transition(TransitionTarget& screens) : screens_(screens) {}
  virtual ~Transition() = default;
  Transition(const Transition&) = delete;
  Transition& operator=(const Transition&) = delete;

  // The name of its state.
  virtual const char* state() const = 0;
  virtual void addTo(Stater& stater) = 0;

 protected:
  TransitionTarget& screens_;
};

// "on": the cover fades out over half the fade time (or the time the last
// way in set) and the screen shows.
class FadeIn : public Transition {
 public:
  using Transition::Transition;
  const char* state() const override { return "on"; }
  void addTo(Stater& stater) override;
};

// "off": the cover fades in over half the fade time, black is held for a
// second, then the target screen is built and "on" fades it in. Once the
// cover is black the current screen is taken down, then the target's
// pictures are decoded ahead: the two screens are never alive together.
class FadeToBlack : public Transition {
 public:
  using Transition::Transition;
  const char* state() const override { return "off"; }
  void addTo(Stater& stater) override;
};

// "off-instant": black at once; the target screen is built on the next
// step and shows at once.
class CutToBlack : public Transition {
 public:
  using Transition::Transition;
  const char* state() const override { return "off-instant"; }
  void addTo(Stater& stater) override;
};

// "flashing": a white cover ("flash") over the whole window rises over
// `duration` seconds, then fades over black; two seconds later "off".
class FlashToBlack : public Transition {
 public:
  explicit FlashToBlack(TransitionTarget& screens);
  const char* state() const override { return "flashing"; }
  void addTo(Stater& stater) override;

  std::shared_ptr<kit::Bitmap> bitmap;
  double duration = 1.0;

 private:
  void enter();
  void step(Stater& stater);
};

// The fade time: the fade-out and the fade-in take half of it each.
double fadeTime();

}  // namespace screen
