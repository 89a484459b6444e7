// The day's snapshot: what Day::makeStash writes into stash::StashedDay and
// restoreFromStash takes back.

#include <memory>
#include <utility>
#include <vector>

#include "core/Num.h"
#include "entrants/Day.h"
#include "entrants/News.h"
#include "facts/FactSet.h"
#include "persistence/stash/StashedDay.h"

std::shared_ptr<stash::StashedDay> Day::makeStash() const {
  auto stashed = std::make_shared<stash::StashedDay>();
  stashed->id = id;
  stashed->facts = facts->clone();
  static_cast<DayProgress&>(*stashed) = *this;
  // Each wanted person's and each article's kept part whole.
  for (const auto& criminal : criminals) {
    auto record = std::make_shared<stash::StashedCriminal>();
    static_cast<WantedPersonFields&>(*record) = *criminal;
    record->faceSpec = criminal->faceSpec.toString();
    stashed->criminals.push_back(std::move(record));
  }
  if (news) {
    for (const NewsArticle& article : news->articles) {
      auto record = std::make_shared<stash::StashedNewsArticle>();
      static_cast<NewsArticleFields&>(*record) = article;
      stashed->newsArticles.push_back(std::move(record));
    }
  }
  return stashed;
}

bool Day::restoreFromStash(const stash::StashedDay& stashed) {
  if (stashed.id != id) return false;
  facts = stashed.facts ? stashed.facts->clone() : std::make_shared<booth::FactSet>();
  static_cast<DayProgress&>(*this) = stashed;

  // The bulletin and the newspaper the player has seen today stay as they
  // were; a snapshot without them keeps the ones the rebuilt day drew.
  if (!stashed.criminals.empty()) {
    std::vector<std::shared_ptr<Criminal>> kept;
    for (const auto& record : stashed.criminals) {
      auto criminal = std::make_shared<Criminal>(*record, face::Spec::fromString(record->faceSpec));
      // Its place in the list, which is what the bulletin's facts name.
      criminal->index = static_cast<int32_t>(kept.size());
      kept.push_back(std::move(criminal));
    }
    criminals = std::move(kept);
  }
  if (!stashed.newsArticles.empty()) {
    auto kept = std::make_shared<News>();
    for (const auto& record : stashed.newsArticles) {
      NewsArticle article;
      static_cast<NewsArticleFields&>(article) = *record;
      if (!article.onceId) article.onceId = News::findOnceId(article);
      if (!article.fillerKey) article.fillerKey = News::findFillerKey(article);
      if (article.factId) {
        kept->factIdRemap["News" + Num::formatInt(static_cast<int32_t>(kept->articles.size()))] =
            *article.factId;
      }
      kept->articles.push_back(std::move(article));
    }
    news = std::move(kept);
    recordPrintedFillers();
  }
  return true;
}
