#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "booth/furniture/ConsoleClock.h"
#include "calendar/Gregorian.h"
#include "core/IDisposableAuto.h"
#include "core/Stater.h"
#include "kit/Bitmap.h"
#include "kit/Sprite.h"

namespace pxBitmapFont {
class PxTextField;
}

namespace booth {

// The console under the booth window: the day's date, the number of
// entrants so far, the current entrant's weight from the booth's scale, a
// small clock of the shift and a bolt lamp that flashes when a line is
// spoken at the counter. The booth places it at Layout::current().console and feeds
// it (the date once, the count on each welcome, the weight text and the
// hour every frame, a flash for every spoken line). It takes no mouse
// input.
//
// Its picture is "assets/ConsoleOver.png" when the read-outs are drawn over
// the documents (Layout::current().consoleWidgetsOverPaper), else
// "assets/ConsoleUnder.png"; the booth shows the other one on the other
// side of the documents. Positions are console coordinates.
class ConsoleSprite : public kit::Sprite, public IDisposableAuto {
 public:
  // Date and weight digits, and the entrant count's.
  static constexpr int32_t kDarkColor = 0x422A1C;
  static constexpr int32_t kMedColor = 0x6A522F;
  static constexpr double kFlashSeconds = 2.0;

  // Throws "Font not found: digits" without that font, and the asset pack's
  // error without the pictures.
  ConsoleSprite();
  static std::shared_ptr<ConsoleSprite> create();

  altdate::Gregorian date;
  // The last weight text given; none before the first.
  std::optional<std::string> weight;
  std::shared_ptr<kit::Bitmap> backgroundBitmap;
  std::shared_ptr<ConsoleClock> consoleClock;
  std::shared_ptr<kit::Bitmap> transcriptBoltBitmap;
  std::shared_ptr<pxBitmapFont::PxTextField> dateTextField;
  std::shared_ptr<pxBitmapFont::PxTextField> weightTextField;
  std::shared_ptr<pxBitmapFont::PxTextField> travelerCountTextField;
  // "idle" (the lamp dark) and "flashBolt".
  Stater stater;

  // The date in the player's short date format.
  const altdate::Gregorian& set_date(const altdate::Gregorian& value);
  // The count, at least two digits (0 shows 00, 7 shows 07, 123 shows 123).
  int32_t set_travelerCount(int32_t n);
  // The text without its "kg", right-aligned at Layout::current().consoleWeight.x;
  // nothing changes when the text is the one last given.
  const std::string& set_weight(const std::string& text);
  double get_hour() const { return consoleClock->get_hour(); }
  double set_hour(double h) { return consoleClock->set_hour(h); }
  // The lamp flashes five times in 2 s, then goes dark; a new call
  // restarts the flashing.
  void flashTranscriptBolt();

  // The machine and the read-outs.
  void listMembers(MemberDisposal& members) override;
};

}  // namespace booth
