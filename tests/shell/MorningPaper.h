#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "entrants/News.h"
#include "entrants/NewsArticle.h"
#include "media/PxTextField.h"
#include "shell/screen/news/NewsScreen.h"

// A text as one line: its line breaks as spaces, no space at its end. A
// headline reads the same however its column broke it.
inline std::string oneLine(const std::string& text) {
  std::string out;
  for (const char ch : text) out += ch == '\n' ? ' ' : ch;
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// The morning paper as the player reads it: the words of every field
// printed on the news page, each as one line.
struct MorningPaper {
  std::vector<std::string> printed;
  // Every field's words, for a failure's message.
  std::string page;

  explicit MorningPaper(const screen::NewsScreen& news) {
    for (int32_t i = 0; i < news.rerivIprite->get_numChildren(); ++i) {
      const auto field =
          std::dynamic_pointer_cast<pxBitmapFont::PxTextField>(news.rerivIprite->getChildAt(i));
      if (!field || field->get_text().empty()) continue;
      printed.push_back(oneLine(field->get_text()));
      page += printed.back() + " | ";
    }
  }

  // Whether a story of the news table is printed: its headline or the
  // line under it.
  bool prints(const std::string& newsId) const {
    for (const NewsArticle& a : News::getArticles(newsId)) {
      for (const auto& words : {a.title, a.sub}) {
        if (words && std::find(printed.begin(), printed.end(), oneLine(*words)) != printed.end()) return true;
      }
    }
    return false;
  }
};
