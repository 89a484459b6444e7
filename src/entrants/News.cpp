/*
 * Builds a morning's newspaper articles and keeps the record that stops fillers from coming back
 * too soon. The constructor gathers the articles due, tops them up with randomly drawn fillers and
 * gives each a fact id; getPage then extends that list to a page by day number, without chance.
 * Both read the "day:id" items that recordPrinted stores in the fact set, so what was printed has
 * to be recorded before a later morning is built.
 */
#include "entrants/News.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "core/Node.h"
#include "core/Num.h"
#include "core/Random.h"
#include "core/Util.h"
#include "data/Days.h"
#include "data/News.h"
#include "facts/FactSet.h"
#include "facts/GameState.h"

namespace {

// Stable, so articles that compare as equal keep the order in which their ids were gathered.
void sortArticles(std::vector<NewsArticle>& articles) {
  std::stable_sort(articles.begin(), articles.end(),
                   [](const NewsArticle& a, const NewsArticle& b) { return NewsArticle::compare(a, b) < 0; });
}

bool listed(const std::vector<std::string>& items, const std::string& item) {
  return std::find(items.begin(), items.end(), item) != items.end();
}

// What the fillers printed before a morning forbid it.
struct Printed {
  std::vector<std::string> once;    // one-off ids, of any morning before
  std::vector<std::string> recent;  // fillerKeys of the mornings the rest covers
};

Printed printedFor(const booth::FactSet* facts, int32_t day) {
  // Without facts there is no history, and no filler is held back.
  if (!facts) return {};
  return {News::printedBefore(*facts, day), News::printedRecently(*facts, day)};
}

bool mayRunAfter(const NewsArticle& article, const Printed& printed) {
  // A one-off is judged by its onceId alone, even when it has a fillerKey as well. An article with
  // neither may run at any time.
  if (article.onceId) return !listed(printed.once, *article.onceId);
  return !article.fillerKey || !listed(printed.recent, *article.fillerKey);
}

bool sameWords(const NewsArticle& a, const NewsArticle& b) { return a.title == b.title && a.sub == b.sub; }

}  // namespace

News::News(int32_t day, std::shared_ptr<const booth::FactSet> facts) {
  // The running game's facts stand in when none are passed; with no game either, the traveler news
  // is left out.
  if (!facts && GameState::instance) facts = GameState::instance->facts;

  std::vector<std::string> ids = data::Days::getNewsIds(day);
  if (facts) {
    // Reads what was stored under the day before: day 5 takes "Game/Day4TravelerNews".
    for (std::string& id : facts->getValueStringArray(getStorageFactPath(day - 1)))
      ids.push_back(std::move(id));
  }
  for (const std::string& id : ids) {
    for (NewsArticle& article : getArticles(id)) articles.push_back(std::move(article));
  }
  sortArticles(articles);

  const int32_t numIds = static_cast<int32_t>(ids.size());
  // Ids are counted, not articles: an id that yields no article still takes a place, and one that
  // yields several takes just one.
  if (numIds < kMinNewsIds) {
    const std::vector<std::string>& categories = data::News::fillerCategories();
    // Walking the categories in shuffled order lets each give at most one filler.
    const std::vector<int32_t> order = Util::makeShuffledArray(static_cast<int32_t>(categories.size()));
    const Printed printed = printedFor(facts.get(), day);
    std::vector<NewsArticle> fillers;
    for (size_t i = 0; i < order.size() && static_cast<int32_t>(fillers.size()) < kMinNewsIds - numIds; ++i) {
      std::vector<NewsArticle> choices =
          getArticles(data::News::kFillerPrefix + categories[static_cast<size_t>(order[i])]);
      std::erase_if(choices,
                    [&printed](const NewsArticle& article) { return !mayRunAfter(article, printed); });
      // Every story of the category ran too lately: the next one's turn.
      if (choices.empty()) continue;
      // With 4 choices a draw of 0.6 gives 2.4, cut to index 2.
      const int32_t pick = Num::truncToInt(Random::next() * static_cast<double>(choices.size()));
      fillers.push_back(std::move(choices[static_cast<size_t>(pick)]));
    }
    // Sorted apart and appended, so fillers stay behind the day's own articles however they
    // compare.
    sortArticles(fillers);
    for (NewsArticle& filler : fillers) articles.push_back(std::move(filler));
  }

  int32_t numDefaults = 0;
  for (size_t i = 0; i < articles.size(); ++i) {
    NewsArticle& article = articles[i];
    // The counter moves on only for articles without an id. With the second of three named X, the
    // remap reads News0 to NewsDefault0, News1 to X and News2 to NewsDefault1.
    if (!article.factId) article.factId = "NewsDefault" + Num::formatInt(numDefaults++);
    factIdRemap["News" + Num::formatInt(static_cast<int32_t>(i))] = *article.factId;
  }
}

std::vector<NewsArticle> News::getPage(int32_t day, const booth::FactSet* facts) const {
  std::vector<NewsArticle> page(articles.begin(),
                                articles.begin() + std::min<size_t>(articles.size(), kPageAreas));
  const Printed printed = printedFor(facts, day);
  const std::vector<std::string>& categories = data::News::fillerCategories();
  const size_t n = categories.size();
  std::vector<std::vector<NewsArticle>> stories;
  size_t rounds = 0;
  // With 5 categories, day 7 starts at index 2 and goes on 3, 4, 0, 1.
  for (size_t k = 0; k < n; ++k) {
    // From the category the day picks, in turn.
    stories.push_back(
        getArticles(data::News::kFillerPrefix + categories[(static_cast<size_t>(day) + k) % n]));
    // The longest category sets the number of rounds; shorter ones wrap round, and onPage turns
    // their repeats away.
    rounds = std::max(rounds, stories.back().size());
  }
  const auto onPage = [&page](const NewsArticle& a) {
    return std::any_of(page.begin(), page.end(), [&a](const NewsArticle& b) { return sameWords(a, b); });
  };
  // First what may run; then, should the file run short, a story of the
  // week again rather than newsprint without words.
  for (const bool rested : {true, false}) {
    for (size_t round = 0; round < rounds && page.size() < kPageAreas; ++round) {
      for (size_t k = 0; k < n && page.size() < kPageAreas; ++k) {
        if (stories[k].empty()) continue;
        // Each round takes one story from each category in turn. With 3 stories, day 7 starts at
        // index 1, then takes 2, then 0.
        const NewsArticle& story = stories[k][(static_cast<size_t>(day) + round) % stories[k].size()];
        if (onPage(story)) continue;
        // The second pass lifts the rest period but not the bar on one-offs that have already run.
        if (rested ? !mayRunAfter(story, printed) : story.onceId && listed(printed.once, *story.onceId))
          continue;
        page.push_back(story);
      }
    }
  }
  return page;
}

std::vector<NewsArticle> News::getArticles(const std::string& newsId) {
  const std::shared_ptr<const Node> node = data::News::getTabNode(newsId);
  if (!node) return {};
  std::vector<NewsArticle> read = NewsArticle::fromTabNode(*node);
  if (newsId.starts_with(data::News::kFillerPrefix)) {
    // The key holds the story's position in its category, so reordering the news data makes saved
    // keys point at other stories.
    for (size_t i = 0; i < read.size(); ++i)
      read[i].fillerKey = newsId + "#" + Num::formatInt(static_cast<int32_t>(i));
  }
  return read;
}

std::string News::getStorageFactPath(int32_t day) {
  return "Game/Day" + Num::formatInt(day) + "TravelerNews";
}

namespace {

// The day of a "day:onceId" item; none for an item of another form.
std::optional<int32_t> dayOfPrinted(const std::string& item) {
  // Only digits may stand before the first colon: "12:a:b" gives 12, while ":a" and "-3:a" give
  // none.
  const size_t colon = item.find(':');
  if (colon == std::string::npos || colon == 0) return std::nullopt;
  for (size_t i = 0; i < colon; ++i) {
    if (item[i] < '0' || item[i] > '9') return std::nullopt;
  }
  return Num::parseInt(item.substr(0, colon));
}

// The ids of the "day:id" items at `path` printed from day `from` to the
// day before `day`.
std::vector<std::string> printedBetween(const booth::FactSet& facts, const char* path, int32_t from,
                                        int32_t day) {
  std::vector<std::string> ids;
  for (const std::string& item : facts.getValueStringArray(path)) {
    const std::optional<int32_t> printedOn = dayOfPrinted(item);
    // The day itself is left out, so a morning built again is not hindered by its own record. The
    // id is all that follows the first colon and may contain colons.
    if (printedOn && *printedOn >= from && *printedOn < day) ids.push_back(item.substr(item.find(':') + 1));
  }
  return ids;
}

// Replaces what the fact at `path` records for `day` and later with
// `printed`, dropping too the records of days before `keepFrom`.
void recordAt(booth::FactSet& facts, const char* path, int32_t day, int32_t keepFrom,
              const std::vector<std::string>& printed) {
  // Dropping the day's own records before adding makes a second recording replace the first, and
  // replaying an earlier day clears the later ones.
  std::vector<std::string> items = facts.getValueStringArray(path);
  // What another form holds is no one's to drop.
  std::erase_if(items, [day, keepFrom](const std::string& item) {
    const std::optional<int32_t> printedOn = dayOfPrinted(item);
    return printedOn && (*printedOn >= day || *printedOn < keepFrom);
  });
  for (const std::string& id : printed) items.push_back(Num::formatInt(day) + ":" + id);
  // Avoids creating an empty fact where none existed; an existing one is still written, as its
  // items may just have been dropped.
  if (items.empty() && !facts.getValue(path)) return;
  facts.setValueStringArray(path, items);
}

// The filler of the news file with the article's words.
std::optional<NewsArticle> findFiller(const NewsArticle& article) {
  // Matches by title and sub alone, so an article without keys can be traced to its filler. The
  // first match wins.
  for (const std::string& category : data::News::fillerCategories()) {
    for (NewsArticle& filler : News::getArticles(data::News::kFillerPrefix + category)) {
      if (sameWords(filler, article)) return std::move(filler);
    }
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::string> News::printedBefore(const booth::FactSet& facts, int32_t day) {
  // The lowest integer as the start means no record is too old to count.
  return printedBetween(facts, kOnceFactPath, std::numeric_limits<int32_t>::min(), day);
}

std::vector<std::string> News::printedRecently(const booth::FactSet& facts, int32_t day) {
  // The window ends the day before: were kFillerRestDays 7, day 10 would look at days 4 to 9.
  return printedBetween(facts, kRecentFactPath, day - (kFillerRestDays - 1), day);
}

bool News::mayRun(const NewsArticle& article, const booth::FactSet& facts, int32_t day) {
  return mayRunAfter(article, printedFor(&facts, day));
}

void News::recordPrinted(booth::FactSet& facts, int32_t day, const std::vector<NewsArticle>& articles) {
  std::vector<std::string> once;
  std::vector<std::string> others;
  for (const NewsArticle& article : articles) {
    // Each article goes into one list at most, by the same precedence mayRunAfter uses; one with
    // neither key leaves no record.
    if (article.onceId)
      once.push_back(*article.onceId);
    else if (article.fillerKey)
      others.push_back(*article.fillerKey);
  }
  recordAt(facts, kOnceFactPath, day, std::numeric_limits<int32_t>::min(), once);
  // Uses the same start as printedRecently. Later mornings look back no further, so older keys can
  // go, while one-offs are kept for good.
  recordAt(facts, kRecentFactPath, day, day - (kFillerRestDays - 1), others);
}

std::optional<std::string> News::findOnceId(const NewsArticle& article) {
  const std::optional<NewsArticle> filler = findFiller(article);
  // Empty both when no filler has these words and when the filler found is not a one-off.
  return filler ? filler->onceId : std::nullopt;
}

std::optional<std::string> News::findFillerKey(const NewsArticle& article) {
  const std::optional<NewsArticle> filler = findFiller(article);
  return filler ? filler->fillerKey : std::nullopt;
}
