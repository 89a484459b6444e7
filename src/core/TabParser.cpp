#include "core/TabParser.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/ParseError.h"
#include "core/StringUtil.h"

TabParser::TabParser(std::string_view text) {
  // Sized once from the line count: a script file has thousands of lines.
  const size_t lineCount = StringUtil::countLineFeeds(text) + 1;
  std::vector<std::string_view> lines;
  lines.reserve(lineCount);
  const auto splitLines = [&lines](std::string_view all) {
    size_t start = 0;
    while (true) {
      const size_t feed = all.find('\n', start);
      if (feed == std::string_view::npos) {
        lines.push_back(all.substr(start));
        break;
      }
      lines.push_back(all.substr(start, feed - start));
      start = feed + 1;
    }
  };
  root = std::make_shared<Node>();
  if (text.find("#*") == std::string_view::npos) {
    // Without block comments every line is read where it stands, and its
    // number is its place in the text.
    splitLines(text);
    root->consume(lines, 0, -1, {}, &warnings);
    return;
  }
  // Remove the block comments, remembering for each remaining line which
  // line of the text it started on.
  std::string kept;
  kept.reserve(text.size());
  std::vector<int32_t> lineNumbers;
  lineNumbers.reserve(lineCount);
  lineNumbers.push_back(1);
  int32_t sourceLine = 1;
  size_t pos = 0;
  const auto keep = [&](size_t from, size_t to) {
    kept.append(text.substr(from, to - from));
    for (size_t i = text.find('\n', from); i < to; i = text.find('\n', i + 1)) {
      ++sourceLine;
      lineNumbers.push_back(sourceLine);
    }
  };
  while (true) {
    const size_t open = text.find("#*", pos);
    if (open == std::string_view::npos) break;
    // The closer is searched from the opener itself, so "#*#" is complete.
    const size_t close = text.find("*#", open);
    if (close == std::string_view::npos) {
      throw ParseError(
          "Unclosed block comment: " + std::string(text.substr(open, 30)) + "...",
          sourceLine + static_cast<int32_t>(StringUtil::countLineFeeds(text.substr(pos, open - pos))),
          std::string(text.substr(open, 30)));
    }
    keep(pos, open);
    sourceLine += static_cast<int32_t>(StringUtil::countLineFeeds(text.substr(open, close + 2 - open)));
    pos = close + 2;
  }
  keep(pos, text.size());

  splitLines(kept);
  root->consume(lines, 0, -1, lineNumbers, &warnings);
}

void TabParser::expandParams() { root->expandParams(nullptr); }
