#include "entrants/News.h"

#include <algorithm>

#include "core/Node.h"
#include "core/Num.h"
#include "core/Random.h"
#include "core/Util.h"
#include "data/Days.h"
#include "data/News.h"
#include "facts/FactSet.h"
#include "facts/GameState.h"

namespace {

void sortArticles(std::vector<NewsArticle>& articles) {
  std::stable_sort(articles.begin(), articles.end(),
                   [](const NewsArticle& a, const NewsArticle& b) { return NewsArticle::compare(a, b) < 0; });
}

}  // namespace

News::News(int32_t day, std::shared_ptr<const booth::FactSet> facts) {
  if (!facts && GameState::instance) facts = GameState::instance->facts;

  std::vector<std::string> ids = data::Days::getNewsIds(day);
  if (facts) {
    for (std::string& id : facts->getValueStringArray(getStorageFactPath(day - 1)))
      ids.push_back(std::move(id));
  }
  for (const std::string& id : ids) {
    for (NewsArticle& article : getArticles(id)) articles.push_back(std::move(article));
  }
  sortArticles(articles);

  const int32_t numIds = static_cast<int32_t>(ids.size());
  if (numIds < kMinNewsIds) {
    const std::vector<std::string>& categories = data::News::fillerCategories();
    const std::vector<int32_t> order = Util::makeShuffledArray(static_cast<int32_t>(categories.size()));
    const std::vector<std::string> printed = facts ? printedBefore(*facts, day) : std::vector<std::string>();
    std::vector<NewsArticle> fillers;
    for (int32_t i = 0; i < kMinNewsIds - numIds && i < static_cast<int32_t>(order.size()); ++i) {
      std::vector<NewsArticle> choices = getArticles(
          data::News::kFillerPrefix + categories[static_cast<size_t>(order[static_cast<size_t>(i)])]);
      std::erase_if(choices, [&printed](const NewsArticle& article) {
        return article.onceId && std::find(printed.begin(), printed.end(), *article.onceId) != printed.end();
      });
      // The news file holds an article for every category, and one that
      // may run again (it refuses to load otherwise).
      if (choices.empty()) continue;
      const int32_t pick = Num::truncToInt(Random::next() * static_cast<double>(choices.size()));
      fillers.push_back(std::move(choices[static_cast<size_t>(pick)]));
    }
    sortArticles(fillers);
    for (NewsArticle& filler : fillers) articles.push_back(std::move(filler));
  }

  int32_t numDefaults = 0;
  for (size_t i = 0; i < articles.size(); ++i) {
    NewsArticle& article = articles[i];
    if (!article.factId) article.factId = "NewsDefault" + Num::formatInt(numDefaults++);
    factIdRemap["News" + Num::formatInt(static_cast<int32_t>(i))] = *article.factId;
  }
}

std::vector<NewsArticle> News::getArticles(const std::string& newsId) {
  const std::shared_ptr<const Node> node = data::News::getTabNode(newsId);
  if (!node) return {};
  return NewsArticle::fromTabNode(*node);
}

std::string News::getStorageFactPath(int32_t day) {
  return "Game/Day" + Num::formatInt(day) + "TravelerNews";
}

namespace {

// The day of a "day:onceId" item; none for an item of another form.
std::optional<int32_t> dayOfPrinted(const std::string& item) {
  const size_t colon = item.find(':');
  if (colon == std::string::npos || colon == 0) return std::nullopt;
  for (size_t i = 0; i < colon; ++i) {
    if (item[i] < '0' || item[i] > '9') return std::nullopt;
  }
  return Num::parseInt(item.substr(0, colon));
}

}  // namespace

std::vector<std::string> News::printedBefore(const booth::FactSet& facts, int32_t day) {
  std::vector<std::string> ids;
  for (const std::string& item : facts.getValueStringArray(kOnceFactPath)) {
    const std::optional<int32_t> printedOn = dayOfPrinted(item);
    if (printedOn && *printedOn < day) ids.push_back(item.substr(item.find(':') + 1));
  }
  return ids;
}

void News::recordPrinted(booth::FactSet& facts, int32_t day, const std::vector<NewsArticle>& articles) {
  std::vector<std::string> items = facts.getValueStringArray(kOnceFactPath);
  // What another form holds is no one's to drop.
  std::erase_if(items, [day](const std::string& item) {
    const std::optional<int32_t> printedOn = dayOfPrinted(item);
    return printedOn && *printedOn >= day;
  });
  for (const NewsArticle& article : articles) {
    if (article.onceId) items.push_back(Num::formatInt(day) + ":" + *article.onceId);
  }
  if (items.empty() && !facts.getValue(kOnceFactPath)) return;
  facts.setValueStringArray(kOnceFactPath, items);
}

std::optional<std::string> News::findOnceId(const NewsArticle& article) {
  for (const std::string& category : data::News::fillerCategories()) {
    for (const NewsArticle& filler : getArticles(data::News::kFillerPrefix + category)) {
      if (filler.onceId && filler.title == article.title && filler.sub == article.sub) return filler.onceId;
    }
  }
  return std::nullopt;
}
