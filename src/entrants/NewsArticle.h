#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "records/NewsArticleFields.h"

class Node;

// One article of the morning newspaper, read from its lines in the news
// file (data::News describes the markers); what it holds is its kept part
// (NewsArticleFields).
class NewsArticle : public NewsArticleFields {
 public:
  // Reads the article's own line and its indented lines, then the score.
  // The article's own line gives the headline ("*") or the sub-headline
  // ("-"); an indented line gives the sub-headline ("-", a later one
  // replaces an earlier one), the picture ("@"), the fact id ("="), the
  // stamp ("$") or the one-off id ("!") from its second token. Other lines
  // are passed over.
  explicit NewsArticle(const Node& node);
  NewsArticle() = default;

  // One article for each line under the node, in order.
  static std::vector<NewsArticle> fromTabNode(const Node& node);
  // For sorting, higher scores first: when both scores are equal and both
  // articles have a fact id, the byte order of the fact ids (-1, 0 or 1);
  // otherwise b's score minus a's.
  static int32_t compare(const NewsArticle& a, const NewsArticle& b);

  // What the bulletin shows of the article: the headline, else the
  // sub-headline, else none.
  std::optional<std::string> get_textForBulletin() const;
};
