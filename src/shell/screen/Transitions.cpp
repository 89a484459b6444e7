/*
 * Registers the states that change screens and drives the target's fade cover through them. The
 * fade and the cut build the target screen as they exit, after writing into "on" how long the
 * fade-in will take. The flash instead sets its white bitmap's alpha on each step, turns the cover
 * black behind it and ends by going to "off".
 */
#include "shell/screen/Transitions.h"

#include <algorithm>

#include "core/Stater.h"
#include "core/Util.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Rectangle.h"
#include "kit/Sprite.h"
#include "media/Debug.h"
#include "shell/Canvas.h"

namespace screen {

namespace {

double blackHold() { return Debug::skipSlowStuff ? 0.0 : 1.0; }

}  // namespace

double fadeTime() { return Debug::skipSlowStuff ? 0.01 : 0.5; }

void FadeIn::addTo(Stater& stater) {
  stater.addState(state()).setInterpDuration(0.5 * fadeTime()).addTarget(screens_, {{"fade", 0.0}});
}

void FadeToBlack::addTo(Stater& stater) {
  stater.addState(state())
      .setInterpDuration(0.5 * fadeTime())
      .addTarget(screens_, {{"fade", 1.0}})
      .setDuration(blackHold(), "on")
      // The steps come once the cover is black: the screen left is taken
      // down in a frame of its own, then the next one's pictures are
      // decoded ahead, a few milliseconds a frame.
      .addFunc(TimedFunc::STEP,
               [this] {
                 if (!screens_.takeDownCurrent()) screens_.decodeAheadStep();
               })
      .addFunc(TimedFunc::EXIT, [this, &stater] {
        // Sets the pace of the coming fade-in, normally 0.25 s, since a cut may have left 0 in
        // "on". The lookup runs at exit, so "on" may be added to the machine after this state.
        stater.getState("on")->setInterpDuration(0.5 * fadeTime());
        screens_.buildTarget();
      });
}

void CutToBlack::addTo(Stater& stater) {
  stater.addState(state())
      .setInterpDuration(0)
      .addTarget(screens_, {{"fade", 1.0}})
      .setDuration(0, "on")
      .addFunc(TimedFunc::EXIT, [this, &stater] {
        stater.getState("on")->setInterpDuration(0);
        screens_.buildTarget();
      });
}

FlashToBlack::FlashToBlack(TransitionTarget& screens) : Transition(screens) {
  bitmap = std::make_shared<kit::Bitmap>(kit::BitmapData::create(10, 10, false, 0xFFFFFFFFu));
  bitmap->set_name("flash");
}

void FlashToBlack::addTo(Stater& stater) {
  stater.addState(state())
      .addFunc(TimedFunc::ENTER, [this] { enter(); })
      .addFunc(TimedFunc::STEP, [this, &stater] { step(stater); })
      .addFunc(TimedFunc::EXIT, [this] {
        kit::Sprite& host = screens_.host();
        if (bitmap->get_parent() == &host) host.removeChild(*bitmap);
      });
}

void FlashToBlack::enter() {
  const kit::Rectangle window = screens_.windowArea();
  bitmap->set_x(window.x);
  bitmap->set_y(window.y);
  Canvas::setBitmapSize(*bitmap, window.width, window.height);
  bitmap->set_alpha(0);
  screens_.host().addChild(bitmap);
}

void FlashToBlack::step(Stater& stater) {
  const double t = stater.get_stateTime();
  const double d = duration;
  // With d = 1, the white is half opaque at t = 0.5; at t = 2, b is 0.5 and it is half gone over
  // black; past t = 3 the state ends.
  const double b = Util::clamp((t - d) * 0.5, 0, 1);
  if (b > 0) {
    bitmap->set_alpha(1 - b);
    screens_.set_fade(1);
  } else {
    bitmap->set_alpha(d > 0 ? std::min(1.0, t / d) : 1.0);
  }
  if (t > d + 2) stater.go("off");
}

}  // namespace screen
