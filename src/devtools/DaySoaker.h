#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Stater.h"

class Day;
class SoakTaps;
class Node;
class Soaker;
struct SoakVisit;

namespace booth {
class Booth;
class BoothEngine;
class DropButton;
enum class ApprovalType : int32_t;
}  // namespace booth
namespace border {
class Border;
}
namespace screen {
class DayScreen;
}

// Plays one working day at the booth during a soak run (Soaker). It calls
// each entrant with the booth button on the street, waits until the
// entrant is at work, then plays the soak script's commands for that
// entrant, or else the default play: point out each discrepancy in turn,
// take fingerprints, search or detain when the booth offers it, else file
// the passport when the day's rule asks, stamp (denied with the reason when
// something is wrong, else approved) and hand everything back. Once more
// entrants than the day's minimum were made, the shift clock jumps to half
// a second before its end. When the border is attacked it shoots, if the
// script allows it and the rifle's key is on the desk.
//
// It acts only through the booth's and the border's handlers and
// development hooks and the visit engine's operations, and writes each
// action to the soak log. With "TAPS yes" in the script it plays with
// the pointer instead (SoakTaps): it presses the booth's button on the
// street, drags the documents onto the desk, stamps them under the tray's
// stamps, hands them back over the counter, drops a passport into the
// filer, presses the action buttons and clicks the links on documents, as
// a player does; only the questions still go to the engine. Its own state
// machine ("processing-empty", "-calling", "-working", "-sniping",
// "-done") follows the booth's.
class DaySoaker {
 public:
  DaySoaker(screen::DayScreen& page, Soaker& soaker);
  ~DaySoaker();
  DaySoaker(const DaySoaker&) = delete;
  DaySoaker& operator=(const DaySoaker&) = delete;

  // Nothing of it runs again.
  void stop();
  // The day screen was built again from a snapshot: its booth and border
  // are this soaker's now; everything else carries on.
  void restoredFromStash(screen::DayScreen& page);

  // Points out the next discrepancy not pointed out yet; false when none
  // is left.
  bool interrogateNext();
  // Shoots when the script allows it, the rifle's key is on the desk and
  // the rifles are out: at the attackers, or at whom the script's
  // "ATTACK_<day> shoot <who> <tranq|kill>" names (once).
  void snipeAll();
  // Plays one line of the soak script (its command compared in lower case).
  void perform(const Node& line);

  // Logs "  > " and the message.
  static void travLog(const std::string& message);

  booth::Booth* booth;
  border::Border* border;
  Stater stater;
  std::vector<std::string> debugNonInterrogatedFactPaths;
  // Time in the own state before which the working step does nothing.
  double nextActionTime = 0;
  // The script lines still to play for the entrant; none without a script
  // for the entrant.
  std::optional<std::deque<std::shared_ptr<Node>>> commandQue;
  Soaker& soaker;

  // The soaker's hands on the screen; null unless the script says "TAPS
  // yes".
  std::unique_ptr<SoakTaps> taps;

  Day& day() const;
  booth::BoothEngine& engine() const;
  const Stater& boothStater() const;

 private:
  void emptyStep();
  void callingStep();
  void doneStep();
  void workingEnter();
  void workingStep();
  void defaultPlay();
  // Once a frame in every state: the hands' next step.
  void tick();
  // Presses the booth's button on the street (the next entrant, please).
  void callNext();
  // Presses an action button that has come down.
  void pressButton(booth::DropButton* button);
  // The hands: the entrant's documents from the counter onto the desk, a
  // document handed back, a link on a document clicked, and the stamps.
  void tapTakeOntoDesk(int32_t n = 0);
  void tapUncover(const std::string& idWithIndex, int32_t tries = 0);
  void tapGive(const std::string& idWithIndex);
  void tapLink(const std::string& paperId, const std::string& link);
  void tapStampAll(bool approve);
  void tapStamp(const std::string& idWithIndex, booth::ApprovalType type);
  bool boothIs(const char* state) const;
  // The script's "SHIFT full": the day runs to the shift's own end.
  bool fullShift() const;
  // The passport into the filer when the day's rule asks (or always,
  // forced), as the filer takes a document dropped into it; true when it
  // went in now.
  bool confiscatePassport(bool force);
  // Whether the document is in the filer this visit.
  bool kept(const std::string& idWithIndex) const;
  // Hands back every document of the entrant the engine lets go, except
  // those in the filer and those of the kind `except`.
  void giveAll(const std::string& except = "");
  // The day's filer rule asks for this entrant's passport.
  bool confiscationRequired() const;
  // Stamps every document of the entrant: approved, else denied with the
  // reason.
  void stampAll(bool approve);
  void detain();
  // A point of the open filer's drawer where nothing lies over it (the
  // drawer takes a press there); none when it is shut or covered.
  std::optional<kit::Point> filerGrip() const;
  // Asks the run's judge once per visit, before the first decision.
  void judgeOnce();
  void visitEnded();
  // The booth turned to the border in the middle of a visit: a visit not
  // decided yet is not judged.
  void attackInterruptedVisit();
  // What the soaker decided for the visit in play.
  void noteAction(const std::string& action);
  // The day record's line for the visit in play; null between visits.
  SoakVisit* visitInPlay();

  // Whether the booth and border are still there (a screen rebuilt from a
  // snapshot replaces both; until the run rebinds, nothing is done; a day
  // screen taken down under the black cover of a change leaves none).
  bool bound() const;

  std::weak_ptr<booth::Booth> boothRef_;
  std::weak_ptr<border::Border> borderRef_;
  // The visit in play, an index into the run's day record.
  std::optional<size_t> visit_;
  bool judged_ = false;
  // Seconds waited in this visit for the prints' card to come back.
  int32_t printsWaits_ = 0;
  // The organisation's note is opened once a day.
  bool noteOpened_ = false;
  bool stopped_ = false;
  // A shot the script aimed at someone other than the attackers was fired.
  bool shotFired_ = false;
};
