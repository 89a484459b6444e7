#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "entrants/NewsArticle.h"

namespace booth {
class FactSet;
}

// The morning newspaper of one day: the news the day table plans for it,
// then the news the player's decisions made the day before, sorted, and
// filler stories when there is little to report.
class News {
 public:
  // Needs at least this many news ids before it goes without fillers.
  static constexpr int32_t kMinNewsIds = 3;

  // The newspaper of day `day`, reading the player's news of the day before
  // from `facts` (the game's facts when null, none when there is no game):
  //  1. the news ids: the day's NEWS ids, then the ";" list at
  //     getStorageFactPath(day - 1);
  //  2. their articles in that order, stably sorted with
  //     NewsArticle::compare;
  //  3. with fewer than kMinNewsIds ids (ids, not articles), one article
  //     drawn from each of the first (kMinNewsIds - ids) filler categories
  //     in a shuffled order, sorted among themselves, after the others; a
  //     one-off filler that an earlier morning of the story printed
  //     (kOnceFactPath) is not drawn again;
  //  4. every article without a fact id gets "NewsDefault" + k, counting
  //     from 0 in the final order; factIdRemap maps "News" + i to the fact
  //     id of article i.
  explicit News(int32_t day, std::shared_ptr<const booth::FactSet> facts = nullptr);
  // A newspaper without articles, to be filled (a resumed day's own).
  News() = default;

  // The articles of one news id, in file order; empty when the news file
  // has no such id.
  static std::vector<NewsArticle> getArticles(const std::string& newsId);
  // "Game/Day" + day + "TravelerNews": the news ids the player's decisions
  // of that day made, ";"-separated.
  static std::string getStorageFactPath(int32_t day);

  // The game fact of the one-off fillers printed so far: "day:onceId"
  // items, ";"-separated. It travels with the game's facts through saves
  // and snapshots; a game saved before it existed has none, and its
  // fillers are drawn as before.
  static constexpr const char* kOnceFactPath = "Game/OneOffNews";
  // The one-off ids that `facts` records for the mornings before `day`.
  static std::vector<std::string> printedBefore(const booth::FactSet& facts, int32_t day);
  // Records the one-off fillers among `articles` as printed on `day`, in
  // place of what was recorded for that day or a later one (a day played
  // again prints its own paper).
  static void recordPrinted(booth::FactSet& facts, int32_t day, const std::vector<NewsArticle>& articles);
  // The one-off id of the filler that prints this headline and
  // sub-headline; none when no filler of the news file does (an article
  // kept by a snapshot made before one-off ids were kept with it).
  static std::optional<std::string> findOnceId(const NewsArticle& article);

  std::map<std::string, std::string> factIdRemap;
  std::vector<NewsArticle> articles;
};
