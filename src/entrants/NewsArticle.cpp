/*
 * Builds news articles from parsed lines and ranks them. The constructor reads the article's own
 * line first and its indented lines after, so an indented sub-headline wins. The score comes last,
 * once it is known which parts were found, and sorting needs only that score and the fact id.
 */
#include "entrants/NewsArticle.h"

#include <span>

#include "core/Node.h"
#include "core/StringUtil.h"
#include "core/Util.h"

namespace {

// The tokens after the marker, joined by single blanks.
std::string words(std::span<const std::string> params) { return StringUtil::join(params.subspan(1), " "); }

// A marker standing alone gives none, so a later bare "=" clears a fact id read before it.
std::optional<std::string> second(std::span<const std::string> params) {
  if (params.size() < 2) return std::nullopt;
  return params[1];
}

}  // namespace

NewsArticle::NewsArticle(const Node& node) {
  if (!node.params.empty()) {
    if (node.params[0] == "*") title = words(node.params);
    if (node.params[0] == "-") sub = words(node.params);
  }
  for (const auto& child : node.nodes) {
    const Node::Tokens& params = child->params;
    if (params.empty()) continue;
    const std::string& marker = params[0];
    if (marker == "-") {
      sub = words(params);
    } else if (marker == "@") {
      image = second(params);
    } else if (marker == "=") {
      factId = second(params);
    } else if (marker == "$") {
      stamp = second(params);
    } else if (marker == "!") {
      onceId = second(params);
    }
  }
  // One decimal place for each part, so a higher one outweighs all below it: a fact id alone
  // scores 1000, the other three together 111.
  sortScore = (factId ? 1000 : 0) + (title ? 100 : 0) + (sub ? 10 : 0) + (image ? 1 : 0);
}

std::vector<NewsArticle> NewsArticle::fromTabNode(const Node& node) {
  std::vector<NewsArticle> articles;
  articles.reserve(node.nodes.size());
  for (const auto& child : node.nodes) articles.emplace_back(*child);
  return articles;
}

int32_t NewsArticle::compare(const NewsArticle& a, const NewsArticle& b) {
  // Equal scores mean that both have a fact id or neither does; two without one compare as 0.
  if (a.sortScore == b.sortScore && a.factId && b.factId) return Util::compareStrings(*a.factId, *b.factId);
  return b.sortScore - a.sortScore;
}

std::optional<std::string> NewsArticle::get_textForBulletin() const {
  if (title) return title;
  return sub;
}
