#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/Contraband.h"
#include "data/FaceSpec.h"
#include "entrants/FingerprintCode.h"
#include "entrants/TravelerName.h"
#include "entrants/face/Face.h"
#include "facts/FactGroup.h"
#include "steps/Op.h"

class Regex;

namespace altdate {
class Gregorian;
}

namespace kit {
class BitmapData;
}

namespace booth {

class Error;
class TravelerSpec;

// The entrant of one visit, drawn once from its definition and the fault
// chosen for it: name, sex, face, id number, where from and why, height,
// weight, fingerprints, contraband, scripted responses and the fault. The
// rules environment makes one at the start of every visit and builds the
// documents from it. The document list and the extra fact groups are the
// definition's own (shared, not copied).
class Traveler {
 public:
  // A wanted criminal of the day's bulletin that the entrant becomes.
  struct CriminalPick {
    int32_t index = -1;
    face::Spec face;
  };
  // What the entrant draws from the day: the next face recipe of a sex
  // (the day's cycler), and a wanted criminal (spec id, whether only
  // criminals of the entrant's sex may be picked, that sex); none when no
  // criminal is left.
  struct DayDraws {
    std::function<face::Spec(bool male)> nextFaceSpec;
    std::function<std::optional<CriminalPick>(const std::string& specId, bool forceSex, bool male)>
        selectCriminal;
  };

  Traveler(const TravelerSpec& spec, std::shared_ptr<const Error> error, const DayDraws& day);

  std::shared_ptr<face::Face> face;
  // The face as documents print it, composed on the first call and kept:
  // only a document's picture asks for it, so a visit that draws nothing
  // (the fast booth, the day tests) never pays for it.
  const std::shared_ptr<face::Face>& get_docFace();
  bool male = false;
  TravelerName name;
  std::string idNumber;
  std::optional<std::string> nationality;
  std::shared_ptr<std::vector<std::string>> initialPaperIds;
  std::shared_ptr<const Error> modifiedError;
  std::shared_ptr<std::vector<FactGroup>> customFactGroups;
  int32_t criminalIndex = -1;
  std::optional<std::string> special;
  bool forceDeny = false;
  bool slow = false;
  std::optional<std::string> customLeaveDir;
  OpPtr responseOp;
  FingerprintCode fingerprintCode;
  double heightInMeters = 0;
  int32_t weight = 0;
  std::optional<std::string> duration;
  std::optional<std::string> purpose;
  std::optional<std::string> job;
  std::optional<std::string> district;
  std::string specId;
  std::optional<std::string> issuingCity;
  std::optional<std::string> contrabandTypes;
  int32_t numVaccines = 2;
  bool canDetain = true;
  // A day of the calendar as a script writes it ("1948-03-12": year,
  // month from 1, day).
  struct ScriptedDate {
    int32_t year = 0;
    int32_t month = 1;
    int32_t day = 1;
  };
  // What a recurring person keeps from one visit to the next, when the
  // script fixes it ("born", "expires" + a document id): the birth date
  // and the expiry dates of documents by kind. Height ("height" in cm),
  // prints ("prints") and number ("idNumber") go into the fields above.
  std::optional<ScriptedDate> bornOn;
  std::map<std::string, ScriptedDate> expiresOn;
  // How many days before today's date of the year the entrant's birthday
  // fell, 1 to 364: drawn from the entrant's own id number and name, so
  // every paper of a visit prints the same birth date, a seed deals the
  // same one, and no draw of the random source is spent on it.
  int32_t daysSinceBirthday = 1;
  // Visit state, set by the rules engine.
  bool haveClosedShutter = false;
  bool haveDroppedDetainButton = false;
  bool poisoned = false;
  bool detained = false;
  bool enteredBefore6PM = false;
  std::vector<std::shared_ptr<Regex>> wantPaperIdRegs;
  std::vector<std::shared_ptr<Regex>> rejectPaperIdRegs;

  bool get_isSpecial() const { return special.has_value(); }
  bool get_specialEnterRight() const { return special && special->find("left") == std::string::npos; }
  bool get_hasBomb() const { return contrabandTypes && contrabandTypes->find("bomb") != std::string::npos; }
  int32_t get_heightInCm() const;

  // The scripted birth date; else today's date of the year as many whole
  // years ago as the face is old (its age rounded down), less
  // daysSinceBirthday: the entrant is the face's age in whole years, and
  // birthdays spread over the year rather than all falling on the day of
  // play (a face's age is whole years more often than not).
  altdate::Gregorian getBirthDate(const altdate::Gregorian& today) const;
  // The scripted expiry date of a document kind, in today's zone; none
  // when the script leaves it to be drawn.
  std::optional<altdate::Gregorian> getScriptedExpiry(const std::string& paperId,
                                                      const altdate::Gregorian& today) const;
  // The body scan picture, 160 high: the left half of the body sheet from
  // the front, the right half from behind.
  std::shared_ptr<kit::BitmapData> makeBodyBitmapData(bool front) const;
  const std::shared_ptr<kit::BitmapData>& get_bodyFrontBitmapData();
  const std::shared_ptr<kit::BitmapData>& get_bodyBackBitmapData();
  // The contraband picture at that place on the body, or null. The
  // contraband is drawn on the first call and kept.
  std::shared_ptr<kit::BitmapData> getContrabandBitmapData(const std::string& loc);
  const std::map<std::string, std::shared_ptr<Contraband>>& getContrabands();
  OpListPtr getResponseRunOps(const std::optional<std::string>& key) const;
  void addWantPaperId(const std::string& pattern);
  void addRejectPaperId(const std::string& pattern);
  // False without a want pattern or when a reject pattern matches; else
  // whether a want pattern matches.
  bool canGivePaper(const std::string& paperId) const;
  std::string getDescription() const;

  // Five symbols, "-", five symbols, of "0123456789ABCDEFGHJKLMNPQRSTUVWX".
  static std::string makeRandomIdNumber();
  // The id with one symbol replaced by another.
  static std::string invalidateIdNumber(const std::string& id);

 private:
  std::optional<std::map<std::string, std::shared_ptr<Contraband>>> contrabands_;
  std::shared_ptr<face::Face> docFace_;
  std::shared_ptr<kit::BitmapData> bodyFront_;
  std::shared_ptr<kit::BitmapData> bodyBack_;
};

}  // namespace booth
