#pragma once

#include <cstdint>
#include <optional>
#include <string>

// One article of the morning newspaper as the day keeps it and its
// snapshot holds: the base of both the article (entrants/NewsArticle) and
// its snapshot record (stash::StashedNewsArticle, copied whole), whose
// table of rows (StashedNewsArticle.cpp) writes and reads each member by
// its key. A new kept member is declared here and given its row there;
// one that older snapshots lack gets a row marked added later, at the
// table's end (fields::later), and reads as its default from them
// (onceId, fillerKey).
struct NewsArticleFields {
  std::optional<std::string> title;
  std::optional<std::string> sub;
  std::optional<std::string> image;
  std::optional<std::string> stamp;
  std::optional<std::string> factId;
  // A filler that tells of something that happens once (a cup won, a
  // theatre reopened) has an id of its own, so that a story prints it on
  // one morning at most (News). It does not weigh in the score.
  std::optional<std::string> onceId;
  // A filler's place in the news file, its filler id, "#" and its
  // position among the id's articles ("RANDOM_SPORTS#3"): the same in
  // every language pack, which translates the file line by line. The
  // newspaper keeps by it which fillers ran lately (News); none for any
  // other article.
  std::optional<std::string> fillerKey;
  // 1000 with a fact id, + 100 with a headline, + 10 with a sub-headline,
  // + 1 with a picture: set once, when the article is read.
  int32_t sortScore = 0;
};
