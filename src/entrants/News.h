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
  // The front page's areas (a layout picture's key colours): the first
  // articles take them, small stories of the fillers the rest (getPage).
  static constexpr int32_t kPageAreas = 5;
  // A filler that may run again runs on one of any this many mornings in
  // a row at most: it rests the mornings after it ran.
  static constexpr int32_t kFillerRestDays = 7;

  // The newspaper of day `day`, reading the player's news of the day before
  // from `facts` (the game's facts when null, none when there is no game):
  //  1. the news ids: the day's NEWS ids, then the ";" list at
  //     getStorageFactPath(day - 1);
  //  2. their articles in that order, stably sorted with
  //     NewsArticle::compare;
  //  3. with fewer than kMinNewsIds ids (ids, not articles), one article
  //     drawn from each of (kMinNewsIds - ids) filler categories, taken in
  //     a shuffled order, sorted among themselves, after the others; no
  //     filler that may not run (mayRun) is drawn, and a category without
  //     one that may gives its turn to the next;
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

  // The stories the front page of `day` prints, one for each of its
  // kPageAreas areas in order: the first articles, then for the areas they
  // leave empty a small story of the fillers each, from each category in
  // turn starting at one the day picks (the story the day and the round
  // pick, else the next), none already on the page and none that may not
  // run (mayRun, from the fillers `facts` records before `day`; none
  // without facts). When the news file runs short of those, a filler of
  // the week may run again rather than leave an area empty, never a
  // one-off. The same articles and records give the same page.
  std::vector<NewsArticle> getPage(int32_t day, const booth::FactSet* facts) const;

  // The game facts of the fillers printed so far, "day:id" items,
  // ";"-separated: the one-off ids of the story, and the fillerKeys of the
  // others for the last kFillerRestDays mornings. They travel with the
  // game's facts through saves and snapshots; a game saved before they
  // existed has none, and its fillers are drawn as before.
  static constexpr const char* kOnceFactPath = "Game/OneOffNews";
  static constexpr const char* kRecentFactPath = "Game/RecentFillers";
  // The one-off ids that `facts` records for the mornings before `day`.
  static std::vector<std::string> printedBefore(const booth::FactSet& facts, int32_t day);
  // The fillerKeys that `facts` records for the kFillerRestDays - 1
  // mornings before `day`.
  static std::vector<std::string> printedRecently(const booth::FactSet& facts, int32_t day);
  // Whether a filler may run on `day` after what `facts` records: a
  // one-off not printed before, any other not printed recently. Every
  // other article may.
  static bool mayRun(const NewsArticle& article, const booth::FactSet& facts, int32_t day);
  // Records the fillers among `articles` as printed on `day`, in place of
  // what was recorded for that day or a later one (a day played again
  // prints its own paper); the others' records older than the rest are
  // dropped.
  static void recordPrinted(booth::FactSet& facts, int32_t day, const std::vector<NewsArticle>& articles);
  // The one-off id of the filler that prints this headline and
  // sub-headline; none when no filler of the news file does (an article
  // kept by a snapshot made before one-off ids were kept with it).
  static std::optional<std::string> findOnceId(const NewsArticle& article);
  // The fillerKey of the filler that prints this headline and
  // sub-headline; none when no filler of the news file does.
  static std::optional<std::string> findFillerKey(const NewsArticle& article);

  std::map<std::string, std::string> factIdRemap;
  std::vector<NewsArticle> articles;
};
