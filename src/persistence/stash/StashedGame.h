#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/SerialRecord.h"

namespace booth {
class FactSet;
}

namespace stash {

class StashedDay;
class StashedDayScreen;

// The screen a snapshot resumes on, in declaration order.
enum class Screen : int32_t { DAY, NIGHT, END };

// The snapshot of a game in progress, kept in the store entry "stash": the
// game's facts always, the day's run state on the day and at night, the day
// screen's scenes on the day, the ending's id at an ending. Each part of the
// game fills and restores its own record.
//
// A snapshot is valid only for the program version that made it: one made
// by another version, or with another record layout, is never restored. The
// marker an active achievements service adds to the version text ("-S") is
// not part of the version: a game stored with the service running resumes
// without it, and the other way round.
class StashedGame : public kit::SerialRecord {
 public:
  static constexpr const char* kClassName = "stash.StashedGame";
  // The record layout's version.
  static constexpr int32_t kStashVersion = 2;

  // A new snapshot for that screen: kStashVersion, the running program's
  // version, all else empty.
  explicit StashedGame(Screen screen);
  // An empty record, as the reader makes it before taking the fields back.
  StashedGame();
  ~StashedGame() override;

  int32_t stashVersion = 0;
  std::string gameVersion;
  Screen screen = Screen::DAY;
  std::shared_ptr<StashedDay> day;
  std::shared_ptr<booth::FactSet> gameStateFacts;
  std::shared_ptr<StashedDayScreen> dayScreen;
  std::optional<std::string> endId;

  // The version is the running program's, the facts are present, and so is
  // what the screen needs: the day and the day screen for DAY, the day for
  // NIGHT, the ending's id for END.
  bool isValid() const;
  // Why the snapshot is not valid, for the log and the notice: "it was
  // stored by another version of the game: 1.2.3, this is 1.2.4", "...:
  // snapshot layout 3, this version reads layout 2", "it holds no game
  // facts", "it resumes a night but holds no day" and the like; empty when
  // it is.
  std::string whyInvalid() const;
  // The snapshot's name for the soak tester: "day-" + day id + "-" +
  // entrants made (DAY), "night-" + day id (NIGHT), "end-" + ending id
  // (END). Throws when the snapshot lacks what its screen needs.
  std::string getSoakId() const;

  std::string serialClassName() const override { return kClassName; }
  kit::SerialValue::Fields serialFields() const override;
  void setSerialFields(const kit::SerialValue::Fields& fields) override;

  static const char* const kScreenNames[3];
  // What an active achievements service appends to the version text.
  static constexpr const char* kServiceMarker = "-S";

  // Whether two version texts name the same program: equal once a
  // trailing service marker is taken off either.
  static bool sameProgramVersion(const std::string& a, const std::string& b);

  // The running program's version text as snapshots carry it. The shell
  // sets where it comes from at start-up (the version checker's decorated
  // version); until then, the build's version.
  static std::string currentVersion();
  static void setVersionSource(std::function<std::string()> source);
  static void reset();
};

}  // namespace stash
