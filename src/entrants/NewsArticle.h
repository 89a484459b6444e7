#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class Node;

// One article of the morning newspaper, read from its lines in the news
// file (data::News describes the markers).
class NewsArticle {
 public:
  // Reads the article's own line and its indented lines, then the score.
  // The article's own line gives the headline ("*") or the sub-headline
  // ("-"); an indented line gives the sub-headline ("-", a later one
  // replaces an earlier one), the picture ("@"), the fact id ("=") or the
  // stamp ("$") from its second token. Other lines are passed over.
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

  std::optional<std::string> title;
  std::optional<std::string> sub;
  std::optional<std::string> image;
  std::optional<std::string> stamp;
  std::optional<std::string> factId;
  // 1000 with a fact id, + 100 with a headline, + 10 with a sub-headline,
  // + 1 with a picture: set once, when the article is read.
  int32_t sortScore = 0;
};
