#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/IDisposableAuto.h"
#include "kit/Sprite.h"
#include "papers/Approval.h"
#include "rules/engine/EngineListener.h"

class Day;

namespace booth {
class BoothEngine;
}
namespace screen {
class ScreenHost;
}
namespace kit {
class Bitmap;
}

namespace test {

class FastBoothDesk;
class FastBoothFacts;
class FastBoothLog;
class FastBoothMenu;
class FastBoothStatus;
class FastBoothTraveler;

// The fast test booth: a development screen that plays a day's visits on
// the visit engine (in fast mode) without the booth and border scenes, so
// that a content writer sees a day of the story at once. The left column
// shows the visit: what is said (speech log), the entrant's row with a
// button for every action the engine allows, and the documents on the
// desk; the right column the game's facts (FACTS) or the day's history
// (HISTORY: one line a finished visit, the news and night events). The
// menu bar jumps to any day (DAYS) or entrant (TRAVELERS) and puts any
// document on the desk (RERIVI); the status bar counts the day.
//
// A visit ends by APPROVE or DENY (every stampable document stamped, the
// decision checked), DETAIN or LEAVE; then every document that may go back
// is handed back and the visit is judged, its line written in the day log:
// "[* ]<entrant id> - OK" or " - <what was wrong>", red when it earned a
// citation (a darker shade past the day's minimum; the star marks the visit
// that reaches it). The engine's queued steps run one a frame, or all at
// once at the next button.
//
// Layout (W x H the canvas, half = W / 2 - kPad): menu at the top, status
// bar at the bottom, speech log (half x 100) under the menu, the entrant
// row and the desk below it between divider lines, the facts or history in
// the right half.
class FastBooth : public kit::Sprite, public IDisposableAuto, public booth::EngineListener {
 public:
  // Every gap and margin of the fast booth's panels.
  static constexpr double kPad = 4.0;
  // Height of the menu bar and of the status bar.
  static constexpr int32_t kBarHeight = 10;
  static constexpr uint32_t kDividerColor = 0x404040;

  // Builds the screen for the day and brings its first entrant; the jumps
  // of its menus (a day, an entrant) go to the host.
  FastBooth(screen::ScreenHost& host, std::shared_ptr<Day> day);
  ~FastBooth() override;

  std::shared_ptr<Day> day;
  std::unique_ptr<booth::BoothEngine> engine;
  std::shared_ptr<FastBoothMenu> menu;
  std::shared_ptr<FastBoothTraveler> travelerSprite;
  std::shared_ptr<FastBoothDesk> deskSprite;
  std::shared_ptr<FastBoothLog> speechLog;
  std::vector<std::shared_ptr<kit::Bitmap>> dividers;
  std::shared_ptr<FastBoothStatus> status;
  std::shared_ptr<FastBoothLog> dayLog;
  std::shared_ptr<FastBoothFacts> facts;

  // One queued step, then the facts panel.
  void onEnterFrame();
  // Ends the current visit (hands back what may go back, judges it, writes
  // its day log line) and brings the next entrant.
  void nextTraveler();
  void applyAllQuedOps();
  // Stamps every stampable document with the type, the decision checked;
  // a denial on a day that asks for reasons gets the reason stamp too.
  void stampAllPossibleRerivi(booth::ApprovalType type);
  // Desk, entrant row and status bar, in that order.
  void updateReriviLog();
  void updateTravelerSprite();

  void day_onAddNews(const std::string& newsId);
  void day_onAddNightEvent(const std::string& eventId);
  // What the engine tells: speech into the speech log, documents and
  // wants into the desk log, leaving into the entrant row (and it ends the
  // steps being run).
  void engine_onSpeak(const std::string& text, bool fromInspector) override;
  void engine_onReriviAdded(const std::vector<booth::EnginePaperPtr>& records) override;
  void engine_onPaperRemoved(const std::string& idWithIndex) override;
  bool engine_onWantLeaveEarly() override;
  void engine_onWantedReriviChanged() override;
  void menu_onClickItem(const std::string& tab, const std::string& item);
  void travelerRow_onButtonClick(const std::string& name);

  // Asks about every wrong fact of the entrant, each fault once.
  void interrogate();

  // Unbinds the day's and the engine's callbacks (the day outlives the
  // screen); called by the destructor too.
  void unbind();
  void listMembers(MemberDisposal& members) override;

 private:
  // Runs an action of the screen; an error of the engine or the data is
  // written in the day log (and the history shown) instead of ending the
  // game.
  void guarded(const std::string& what, const std::function<void()>& action);
  void writeVisitLine();
  void reportProblem(const std::string& text);

  screen::ScreenHost& host_;
};

}  // namespace test
