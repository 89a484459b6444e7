#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/EventDisposer.h"
#include "core/IDisposable.h"
#include "kit/Sprite.h"

namespace booth {
class BoothEngine;
}
namespace kit {
class MouseEvent;
}

namespace test {

// The fast booth's row of the current entrant, as the visit stands when it
// is made: the entrant's id (white) and fault (red), name and sex (grey,
// " RESISTING" while resisting), face, the documents it carries (closed, at
// half size), and one text button for every action the engine allows now.
// A click tells the owner the button's text. Empty without an entrant.
//
// The buttons, in order (getButtonNames):
//   LEAVE               the entrant wants to leave early (then the only one)
//   APPROVE, DENY       a stampable document lies visible on the desk
//   GIVE <id>           each document that may be handed back now
//   FILE Passport       a filer day, with the passport not yet filed
//   TIMEBOMB-OPEN       the entrant has steps for "TimeBomb-Opened"
//   TIMEBOMB-DISARM     ... for "TimeBomb-Disarmed"
//   INTERROGATE         wrong facts on a day with inspection
//   DETAIN, SEARCH, FINGERPRINT   as the engine enables them
class FastBoothTraveler : public kit::Sprite, public IDisposable {
 public:
  using WhenClickButton = std::function<void(const std::string& name)>;

  FastBoothTraveler(const booth::BoothEngine& engine, WhenClickButton whenClickButton);
  ~FastBoothTraveler() override;

  EventDisposer eventDisposer;
  WhenClickButton whenClickButton;

  static std::vector<std::string> getButtonNames(const booth::BoothEngine& engine);
  // Whether the document is in the filer this visit (never handed back).
  static bool isFiled(const booth::BoothEngine& engine, const std::string& idWithIndex);
  void button_onClick(kit::MouseEvent& event);
  // Removes every click listener of the row.
  void dispose() override;
};

// The fast booth's desk: a small closed picture of every document in play
// that is not the entrant's (the rule book, the bulletin, citations...),
// half size for kinds with a dock point and a quarter for the rest, flowed
// in rows across the width. Each picture is named by its id with index and
// kept while its document stays.
class FastBoothDesk : public kit::Sprite {
 public:
  FastBoothDesk(const booth::BoothEngine& engine, double targetWidth);

  const booth::BoothEngine& engine;
  double targetWidth = 0;

  // Brings the pictures in line with the engine's documents and lays them
  // out again from the first row.
  void update();
};

}  // namespace test
