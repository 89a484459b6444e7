#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ExpressionTester.h"
#include "entrants/InvalidFactInfo.h"
#include "entrants/PaperInfo.h"
#include "facts/FactGroup.h"
#include "facts/FactGroupList.h"
#include "facts/FactRelationship.h"
#include "facts/FactSet.h"
#include "rules/ActionResult.h"
#include "rules/EmblemStatus.h"
#include "steps/Op.h"

class Day;

namespace altdate {
class Gregorian;
}

namespace data {
class PaperDef;
struct SpeechEnv;
}  // namespace data

namespace kit {
class BitmapData;
}

namespace stash {
class StashedEnv;
}

namespace booth {

class Error;
class ErrorMaker;
class Traveler;
class TravelerSpec;

// The rules of one working day at the booth, without graphics: the current
// entrant, one fact store for every document on the desk or in the
// entrant's hands and for the entrant itself, which documents are present,
// the facts made wrong for this entrant with the step that did it, the lines
// said so far (the transcript), the rule book and the bulletin.
//
// The visit engine makes one per day and keeps it for the whole day. Every
// document kind is named by its id ("Passport"); copies of a multi document
// by its id with index ("Money_1"); a fact path is document id + "/" +
// fact id. Paths beginning "Day/" are the day's facts, "Game/" and "Night/"
// the game's (GameState); every other path lives in `facts`.
//
// The operations are spread over files by topic: EnvPapers.cpp (creation,
// the bulletin, adding documents), EnvFacts.cpp (fact access, wrong facts
// and their relations), EnvFactValues.cpp (the value of every fact, true or
// wrong), EnvStash.cpp (the snapshot, the documents that stay for the game),
// EnvApply.cpp (applying one step), EnvTraveler.cpp (the next entrant) and
// EnvImages.cpp (the pictures of image facts, drawn by engine/ImageFacts).
// Every random draw goes through the general random source (core/Random).
class Env {
 public:
  // Creates the environment of the day: the rule book with its page mask
  // and upgrade pages, the transcript, the bulletin, the day's extra
  // documents and the documents that stay for the game.
  explicit Env(std::shared_ptr<Day> day);
  ~Env();
  Env(const Env&) = delete;
  Env& operator=(const Env&) = delete;

  // The current entrant; null until the first is made.
  std::shared_ptr<Traveler> traveler;
  // The faults applied to the current entrant, in order.
  std::vector<std::shared_ptr<const Error>> appliedErrors;
  // The groups of paths that must agree, for the entrant's nation (shared
  // with every entrant of the nation) and the entrant's own.
  FactGroupList factGroups;
  // The paths made wrong for the current entrant, in order, each once.
  std::vector<std::string> invalidFactPaths;
  // One record per document present, by id (a multi document's copies by
  // their ids with index).
  std::map<std::string, std::shared_ptr<PaperInfo>> paperInfos;
  // The step and order number of each wrong path.
  std::map<std::string, std::shared_ptr<InvalidFactInfo>> invalidFactInfos;
  // The order number of the next wrong fact; from 0 for each entrant.
  int32_t invalidFactInfoOrder = 0;
  // Paths made wrong as confusing discrepancies (a set: every value is "").
  std::map<std::string, std::string> confusingFactPaths;
  // The documents' and the entrant's facts. A document added gives its
  // facts to this store; a new entrant leaves in it only the staying
  // documents' facts (the store itself is kept: nothing else holds it).
  std::shared_ptr<FactSet> facts;
  // One entry per transcript line: the fact path the line is about.
  std::vector<std::string> transcriptFactPaths;
  std::shared_ptr<Day> day;
  std::shared_ptr<ErrorMaker> errorMaker;
  // The documents held during the visit, in the order first added.
  std::vector<std::string> hadPaperIds;
  // The paths made right again, in order (a path may come twice).
  std::vector<std::string> clearedConfusionPaths;

  // The day's date.
  const altdate::Gregorian& get_nowDate() const;

  // --- The snapshot and the documents that stay (EnvStash.cpp) ---

  // The facts of the staying documents (copies; the transcript's excepted)
  // and the ids of the documents present that stay for the day.
  std::shared_ptr<stash::StashedEnv> makeStash() const;
  // Puts a snapshot back into an environment just made for the same day.
  // A snapshot of another day is refused: false, nothing changed, and the
  // reason logged.
  bool restoreFromStash(const stash::StashedEnv& stashed);

  // --- Creation and documents (EnvPapers.cpp) ---

  // The bulletin's notices, page numbers, page mask and news (creation).
  void addBulletinForDay();

  // --- The next entrant (EnvTraveler.cpp) ---

  // Makes the day's next entrant with its documents, fault, additional
  // fault and always-present faults; returns its definition.
  std::shared_ptr<TravelerSpec> makeNewTraveler();
  // Records the fault and applies its steps in order; null does nothing.
  void applyError(const std::shared_ptr<const Error>& error);

  // 1 + the highest copy index among the records of the kind; 0 for none.
  int32_t getNextMultiPaperIndex(const std::string& paperId) const;
  // Makes the document present and gives it its facts (EnvPapers.cpp).
  void addPaper(const std::string& paperId);
  // Gives the store the kind's facts whose paths it lacks: the value the
  // facts file gives, or one made for the entrant where it gives none.
  void addPaperFacts(const data::PaperDef& paper);
  // The kind of every record present that stays for the game.
  std::vector<std::string> getStayingPaperIds() const;
  // "Game/StayingRerivi" = getStayingPaperIds() joined with ";".
  void saveStayingPaperIds();

  // --- Applying one step (EnvApply.cpp) ---

  ActionResult applyOp(const OpPtr& op);

  // --- Facts (EnvFacts.cpp) ---

  // Scoped by the path's prefix: "Day/", "Game/" and "Night/" go to the day
  // and the game, everything else to `facts`. Writing a game path while no
  // game state exists throws "No game state for the fact: " + path.
  void setFactValue(const std::string& path, std::shared_ptr<FactValue> value);
  // The value text, the default for an absent path ("" when none given).
  std::string getFactValueText(const std::string& path,
                               const std::optional<std::string>& defaultValue = std::nullopt) const;
  std::shared_ptr<FactValue> getFactValue(const std::string& path) const;
  // Gives the fact a wrong value and remembers the step; a fact already
  // wrong or covered keeps its first value and step.
  void setFactInvalid(const std::string& path, const OpPtr& op);
  // Makes the fact right again (its true value when it is editable).
  void setFactValid(const std::string& path);
  // The documents to put on the desk: present, existing and visible, in
  // byte order.
  std::vector<std::string> getPaperIdWithIndexes() const;
  // One record present (a document id with index): it exists and is
  // visible, so it goes on the desk.
  bool getPaperIsOnDesk(const std::string& idWithIndex) const;
  bool hasPaper(const std::string& paperId) const;
  bool hadPaper(const std::string& paperId) const;
  // The wrong path that covers the path (itself, or one whose invalidate
  // rules reach it; the earliest wins), or none.
  std::optional<std::string> findInvalidFactPath(const std::string& path) const;
  bool isValid(const std::string& path) const;
  // The document's "/Visible" fact is not "NO".
  bool getPaperIsVisible(const std::string& paperId) const;
  // A harder day and a draw below the chance.
  bool wantHardError(double chance = 0.5) const;
  // The fact's value from the entrant and the day: the true one, or a wrong
  // one to find (EnvFactValues.cpp). A wrong value that must differ from
  // the entrant's and cannot (the data offers no other) throws
  // "No other value for the fact: " + path.
  std::shared_ptr<FactValue> makeFactValue(const std::string& path, bool valid, bool confusing = false);
  // The step behind the discrepancy of two paths: of all groups holding
  // both, the wrong fact made first. Null unless exactly two paths.
  OpPtr getOpForInvalidFactPaths(const std::vector<std::string>& paths) const;
  // The day's rule map entry, else the newspaper's remap, else the id.
  std::string getRemappedFactId(const std::string& id) const;
  // The shown text of paperId/factId in `facts`; a fact id "%" + path
  // gives the scoped value of that path, localised.
  std::optional<std::string> getLocalizedText(const std::string& paperId, const std::string& factId) const;
  const std::vector<std::string>& debugGetInvalidFactPaths() const { return invalidFactPaths; }
  OpPtr debugGetInvalidFactPathOp(const std::string& path) const;
  // Every fact on the logger's verbose level.
  void traceAllFacts() const;
  // The path and the ids of the groups holding it; "" for an absent fact.
  std::string getDebugDescriptionForFactPath(const std::string& path, bool ignored = false) const;
  // The citation lines of the noticeable wrong facts on documents the
  // entrant held, one per line; the "env_clearforentry" text for none.
  std::string getCiteText() const;
  // Any wrong fact (all), or any whose errors are noticeable.
  bool hasErrors(bool all = false) const;
  // A condition of the data files ("Traveler/Nationality == Yelvaria", with
  // or without blanks around the operator) over the scoped facts.
  bool testExpression(const std::string& text) const;
  // The scoped value text; "" when absent. The look-up of conditions.
  std::string expandExpressionLhs(const std::string& path) const;
  // The fact path that transcript line "…Speech<n>" is about; "" for none.
  std::string getTranscriptFactPath(const std::string& text) const;
  // "<document> - <entrant's name>" (and the nation for a passport).
  std::string getPaperNameInFiler(const std::string& paperId) const;
  FactRelationship getFactRelationship(const std::string& a, const std::string& b) const;
  // The picture an image fact shows (face, prints, search photos, seals);
  // null for none (ImageFacts draws them from this visit).
  std::shared_ptr<kit::BitmapData> getImageBitmapData(const std::string& paperId, const std::string& factId,
                                                      double imageScale, uint32_t textColour,
                                                      uint32_t backColour);
  // "VALID" is VALID, "INVALID" INCORRECT, anything else NONE. A
  // document's seal is its one "Emblem" fact, which its pages' seal marks
  // name after the seal they show ("Emblem/NationalSeal"): a fact id under
  // "Emblem/" that the facts lack reads the document's "Emblem".
  EmblemStatus getEmblemStatus(const std::string& paperId, const std::string& factId) const;
  // The expiry date of a present document; null when it is not present.
  std::shared_ptr<altdate::Gregorian> debugGetPaperExpirationDate(const std::string& paperId) const;

  // The look-up of conditions (expandExpressionLhs) as a function.
  ExpressionTester::Lookup makeLookup() const;
  // What the speech file needs to choose a line in this visit.
  data::SpeechEnv makeSpeechEnv() const;

  // The staying documents of the game, ";"-joined, in the game's facts.
  static constexpr const char* kStayingPapersPath = "Game/StayingRerivi";

 private:
  // The store a path is routed to; null for a game path without a game.
  FactSet* scopedStore(const std::string& path) const;
  // While a snapshot is put back: the documents it adds were counted
  // (money, tokens, achievements) when they first came, and the day's own
  // snapshot holds those counts.
  bool restoring_ = false;
};

}  // namespace booth
