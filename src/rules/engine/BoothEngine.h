#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "papers/Approval.h"
#include "papers/PaperDef.h"
#include "rules/engine/EngineEvent.h"
#include "rules/engine/EngineListener.h"
#include "rules/engine/EnginePaper.h"
#include "steps/Op.h"
#include "steps/OpQue.h"

class Day;
enum class Feature : int32_t;

namespace stash {
class StashedEngine;
}

namespace booth {

class Env;
class EndlessRun;

// The rules of one working day at the booth, without any graphics. The booth
// (or the fast test booth, or a test's day driver) makes one engine per day,
// sets itself as its listener, calls start, then tells it each step of a visit as
// an EngineEvent, forwards the player's actions, and every frame takes the
// next due scripted step with applyNextQuedOp. The engine answers only
// through return values and its listener, synchronously; it never calls
// the scene.
//
// It owns the day's rules environment (the entrant, the facts of every
// document, the transcript), the records of the documents in play, the
// state of the current visit and the timed queue of scripted steps.
//
// Its files: BoothEngine.cpp (the day, the visit, scripted steps),
// BoothEngineActions.cpp (the player's actions and the action buttons) and
// BoothEngineEvents.cpp (the steps of a visit and their judging).
class BoothEngine {
 public:
  // `fast`: the fast test booth: no pause between queued speeches, traded
  // documents handed over at once.
  explicit BoothEngine(std::shared_ptr<Day> day, bool fast = false);
  ~BoothEngine();
  BoothEngine(const BoothEngine&) = delete;
  BoothEngine& operator=(const BoothEngine&) = delete;

  // ---- the visit engine ----
  // Who is told what happens (not owned); null: nobody. Replaces the one
  // before.
  void setListener(EngineListener* listener) { listener_ = listener; }
  EngineListener* get_listener() const { return listener_; }
  bool get_canStash() const { return preventStashCount <= 0; }
  bool set_wantResist(bool value);
  std::shared_ptr<stash::StashedEngine> makeStash() const;
  // False when the environment refuses the snapshot (numTravelers is
  // already taken over then).
  bool restoreFromStash(const stash::StashedEngine& stash);
  // Records and announces the documents the environment starts the day with.
  void start();
  bool getEnabled(EngineAction action) const;
  // Sets or clears the button's bit and always tells the listener.
  void setEnabled(EngineAction action, bool on);
  void handleEvent(const EngineEvent& event);
  // Records every present, visible document that has no record yet (in
  // byte order of their ids with index) and announces the new records,
  // also when there are none.
  void addNewEnvRerivi();

  // ---- action buttons, interrogation and special visits ----
  void closeShutter();
  // Takes the next due step (time 0: the oldest, due or not) and runs it.
  // Whether steps remain afterwards, a trade still on its way included.
  bool applyNextQuedOp(double time);
  bool getOpQueHasItems() const;
  bool shouldAutoConfiscatePaper(const PaperDef& def) const;
  void clickAction(EngineAction action);
  std::string getLeaveDir();
  void printSearchPhoto();
  void debugAddPaper(const std::string& paperId);
  void interrogateFactPaths(const std::vector<std::string>& factPaths, OpPtr op = nullptr);
  bool getPaperPoisoned(const std::string& idWithIndex) const;
  // Null: the powder was touched; else the powder went onto that document.
  void setPaperPoisoned(const std::optional<std::string>& idWithIndex);

  // ---- player actions on documents ----
  Approval getPaperApproval(const std::string& idWithIndex) const;
  void setPaperApproval(const std::string& idWithIndex, const Approval& approval);
  void stampPaper(const std::string& idWithIndex, ApprovalType type, bool checkDecision);
  bool canGivePaperToTraveler(const std::string& idWithIndex) const;
  // A paper with powder on it poisons the entrant: Traveler/Poisoned
  // becomes YES (the entrant's scripts ask it) and "Poisoned" runs.
  void givePaperToTraveler(const std::string& idWithIndex);
  void putPaperInFiler(const std::string& idWithIndex, bool respond);
  void removePaperFromFiler(const std::string& idWithIndex, bool respond);
  // The envelope's id with index; "" for a document without a record.
  std::string confiscatePaper(const std::string& idWithIndex);
  bool handleTimeBombUnscrew(int32_t screw);
  TimeBombWireResult handleTimeBombCutWire(int32_t wire);
  void handlePaperCustomLinkClicked(const std::string& paperId, const std::string& linkId);
  void speak(const std::string& text, bool fromInspector);
  EnginePaperPtr findEnginePaper(const std::string& idWithIndex) const;
  void removePaper(const std::string& idWithIndex);
  Approval get_givenApproval() const;
  const Approval& set_givenApproval(const Approval& approval);
  // The one at the window is a visitor who comes to talk (the commandant,
  // the friendly guard), not an entrant to be judged: he is not greeted,
  // counted or asked for his passport, and takes his papers when he goes.
  bool visitorAtWindow() const;

  // ---- response steps ----
  bool applyTravelerResponseOps(const std::string& key);
  bool applyDefaultResponseOps(const std::string& key);
  // The entrant has his decision and still waits for papers of his own:
  // he asks for them, in his own words ("WantBack") or the default
  // entrant's.
  void askForHeldPapers();
  OpList expandConditionalOps(const OpList& ops) const;
  void applyOps(const OpList& ops, bool fromQue = false);

  // Content problems met while judging (a citation font the fonts file
  // lacks, a consequence text the texts lack), in order; the visit's
  // result is kept all the same.
  const std::vector<std::string>& getProblems() const { return problems_; }

  // Where the judged visits of an endless day are scored; the endless mode
  // binds it. Asked only on a day of an endless run.
  std::shared_ptr<EndlessRun> endlessRun;

  std::unique_ptr<Env> env;
  std::shared_ptr<Day> day;
  bool mistakeCaught = false;
  // The records of the documents present, in the order they came; changed
  // only by the engine (addNewEnvRerivi, applyOps), which keeps them
  // indexed by id with index for findEnginePaper.
  std::vector<EnginePaperPtr> engineRerivi;
  int32_t numTravelers = 0;
  bool wantLeaveEarly = false;
  bool wantResist = false;
  bool justMadeMistake = false;
  OpQue opQue;
  bool fast = false;
  int32_t enabledActions = 0;
  bool haveStampedSomething = false;
  std::vector<std::string> confiscatedPaperIds;
  bool haveRunApprovedDeniedResponses = false;
  int32_t preventStashCount = 0;
  // The seizure slip was handed out in this visit.
  bool haveMadeSeizureSlip = false;

  // The pause after a traded document is handed back before the document
  // it is traded for comes (seconds of the booth's clock).
  static constexpr double kTradeDelay = 2.0;
  // The response an entrant gives when he asks for papers still held.
  static constexpr const char* kWantBackKey = "WantBack";
  // "YES" while the entrant at the window laid papers of his own on the
  // counter as he stepped up, "NO" while he holds back all he carries
  // (written at WORKING_START, for his script's conditions). A day's fact,
  // as the speaker's kind is: it changes seldom, and is written only then.
  static constexpr const char* kHandedPapersPath = "Day/EntrantHandedPapers";

 private:
  struct PendingTrade {
    double due = 0;
    OpList ops;
  };

  bool hasFeature(Feature feature) const;
  // Runs one engine word; true when it ends the run.
  bool applyEngineWord(const std::string& word);
  void handleEmptyStart();
  void handleWaitingToLeave();
  void judgeVisit();
  void setFactDirect(const std::string& path, const std::string& value);
  void runQueued(OpList ops);
  void report(const std::string& problem);
  // The listener, or one that hears nothing.
  EngineListener& tell() const;

  std::vector<PendingTrade> pendingTrades_;
  std::vector<std::string> problems_;
  // engineRerivi by id with index.
  std::unordered_map<std::string, EnginePaperPtr> reriviById_;
  EngineListener* listener_ = nullptr;
};

}  // namespace booth
