#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "kit/Steam.h"

namespace kit {

// The achievements and leaderboards service of this machine: achievements,
// statistics and every leaderboard's list of results kept in one text file
// (in the save folder), replaced atomically after each change. Ranks are
// computed here: a result's rank is 1 + the number of results on its board
// that beat it (a higher score, or the same score and a longer run), so
// equal results share a rank. Answers wait for runCallbacks and come in the
// order of the requests, as a remote service's would.
//
// The file, UTF-8, one record a line, fields separated by TAB:
//
//     checkpoint-achievements 1
//     achievement <id>
//     stat <name> <value>
//     score <leaderboard id> <score> <detail> <name>
//
// A line that does not read is kept as it is (and named in problems()), so
// a newer or damaged file loses nothing; a file that cannot be read at all
// is never written over. Names holding a TAB or a line break are refused.
class LocalSteam : public SteamService {
 public:
  // The most results a board keeps (the best ones).
  static constexpr size_t kMaxRows = 100;

  // An empty path keeps everything in memory only.
  explicit LocalSteam(std::string path);

  bool active() const override { return true; }
  bool setAchievement(const std::string& id) override;
  bool setStat(const std::string& name, int32_t value) override;
  bool storeStats() override;
  bool uploadLeaderboardScore(const LeaderboardScore& score) override;
  bool downloadLeaderboardScore(const std::string& leaderboardId) override;
  void runCallbacks(const SteamAnswers& answers) override;

  // What the service holds (stored statistics only, not those set since).
  const std::set<std::string>& achievements() const { return achievements_; }
  const std::map<std::string, int32_t>& storedStats() const { return storedStats_; }
  // A board's results, best first, each with its rank.
  std::vector<LeaderboardScore> board(const std::string& leaderboardId) const;
  // "path:line: message" for every line kept unread, or why the file could
  // not be read or written.
  const std::vector<std::string>& problems() const { return problems_; }
  // The file's text for the current state.
  std::string toText() const;
  // Takes in the records of a file's text (the constructor reads the file
  // with it); `path` names it in problems().
  void readText(std::string_view text);

 private:
  struct Row {
    int32_t score = 0;
    int32_t detail = 0;
    std::string name;
  };

  void read();
  bool write();
  int32_t rankOf(const std::vector<Row>& rows, const Row& row) const;

  std::string path_;
  bool writable_ = true;
  std::set<std::string> achievements_;
  std::map<std::string, int32_t> stats_;
  std::map<std::string, int32_t> storedStats_;
  std::map<std::string, std::vector<Row>> boards_;
  std::vector<std::string> kept_;
  std::vector<std::string> problems_;
  std::deque<std::function<void(const SteamAnswers&)>> answers_;
};

}  // namespace kit
