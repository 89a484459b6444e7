/*
 * Parses the news text into a tree, checks it and keeps it in a function-local static. Both load
 * and loadText go through build, which gathers line problems, throws when a filler category cannot
 * serve, and only then puts the new table in place. Queries on the tree load it on first use,
 * while getProblems reports on whatever table is there. getErrors is a later pass over the stored
 * tree that tests faces and pictures, which build leaves alone.
 */
#include "data/News.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <utility>

#include "core/FileError.h"
#include "core/Node.h"
#include "core/Num.h"
#include "core/ParseError.h"
#include "core/StringUtil.h"
#include "core/TabParser.h"
#include "core/Trace.h"
#include "data/FaceSpec.h"
#include "media/Art.h"
#include "media/loc/Importer.h"

namespace data {

namespace {

struct NewsTable {
  std::shared_ptr<const Node> root;
  // The file as its load named it, for errors.
  std::string fileName = News::kPath;
  std::vector<std::string> problems;
};

NewsTable& newsTable() {
  static NewsTable instance;
  return instance;
}

// "-" is accepted on both levels, "*" only on the article's own line. The whole token must match,
// so "-x" is no marker.
bool isMarker(const std::string& token, bool articleLine) {
  if (articleLine) return token == "*" || token == "-";
  return token == "-" || token == "@" || token == "=" || token == "$" || token == "!";
}

bool isFillerId(const std::string& id) { return id.starts_with(News::kFillerPrefix); }

void build(std::shared_ptr<const Node> root, const std::string& fileName,
           const std::vector<ParseWarning>& warnings) {
  // Filled aside and moved into place as the last step, because the filler checks below can throw.
  NewsTable next;
  next.root = std::move(root);
  next.fileName = fileName;
  for (const ParseWarning& warning : warnings) {
    next.problems.push_back(fileWarningText(fileName, warning));
    Trace::warn(next.problems.back());
  }
  // Keeps the text for getProblems and logs it; the load goes on.
  const auto problem = [&](const Node& node, const std::string& text) {
    next.problems.push_back(fileName + ":" + Num::formatInt(node.line) + ": " + text);
    Trace::warn(next.problems.back());
  };
  // Where each one-off id was first given.
  std::map<std::string, int32_t> onceIds;
  for (const auto& news : next.root->nodes) {
    for (const auto& article : news->nodes) {
      if (!isMarker(article->word(0), true)) {
        problem(*article, "an article begins with \"*\" (headline) or \"-\" (sub-headline), not \"" +
                              article->word(0) + "\"");
      }
      for (const auto& line : article->nodes) {
        if (!isMarker(line->word(0), false)) {
          problem(*line, "a line of an article begins with \"-\", \"@\", \"=\", \"$\" or \"!\", not \"" +
                             line->word(0) + "\"");
        }
        if (line->word(0) != "!") continue;
        // There is no `continue` after this report: the id is still checked and recorded, so one
        // "!" line can give two problems.
        if (!isFillerId(news->word(0))) {
          problem(*line, "only a filler (" + std::string(News::kFillerPrefix) +
                             "...) is printed once a story; " + news->word(0) + " prints on its own day");
        }
        // A refused id never enters `onceIds`, so it cannot make a later line look like a
        // duplicate.
        if (line->params.size() < 2 || line->word(1).find_first_of(":;") != std::string::npos) {
          problem(*line, "a one-off article names its id after \"!\", one word without \":\" or \";\"");
          continue;
        }
        const auto [first, isNew] = onceIds.emplace(line->word(1), line->line);
        if (!isNew) {
          problem(*line, "the one-off id " + line->word(1) + " is given already on line " +
                             Num::formatInt(first->second));
        }
      }
    }
  }
  for (const std::string& category : News::fillerCategories()) {
    const std::string id = News::kFillerPrefix + category;
    const std::shared_ptr<Node> node = next.root->findNode(id);
    // An id that is absent and one without articles fail alike, since neither leaves anything to
    // print.
    if (!node || node->nodes.empty()) {
      throw std::runtime_error(fileName + ": the filler news id " + id + " has no article");
    }
    // The one-off fillers run out in a long story; the category lives on
    // by those that may run again.
    const bool repeats = std::any_of(node->nodes.begin(), node->nodes.end(), [](const auto& article) {
      return std::none_of(article->nodes.begin(), article->nodes.end(),
                          [](const auto& line) { return line->word(0) == "!"; });
    });
    if (!repeats) {
      throw std::runtime_error(fileName + ": the filler news id " + id +
                               " has no article that may run more than once (every one has a \"!\" line)");
    }
  }
  // Nodes that getTabNode handed out earlier are shared pointers and outlive this swap, but they
  // still show the old text.
  newsTable() = std::move(next);
}

}  // namespace

const std::vector<std::string>& News::fillerCategories() {
  static const std::vector<std::string> categories = {"WEATHER", "SPORTS", "POLITICS", "ENTERTAINMENT"};
  return categories;
}

void News::load() {
  try {
    // load passes itself as the reload callback, so it must stay fit to run many times.
    const TabParser parser = loc::Importer::getTabParser(kPath, &News::load);
    build(parser.root, loc::Importer::describePath(kPath), parser.warnings);
  } catch (const ParseError& e) {
    // Only parse errors need the file name added; the filler errors thrown by build carry it
    // already.
    throw fileError(loc::Importer::describePath(kPath), e);
  }
}

void News::loadText(const std::string& text, const std::string& fileName) {
  try {
    const TabParser parser(text);
    build(parser.root, fileName, parser.warnings);
  } catch (const ParseError& e) {
    throw fileError(fileName, e);
  }
}

void News::loadIfNeeded() {
  // A null root means not loaded. A first load that fails leaves it null, so the next query tries
  // again.
  if (!newsTable().root) load();
}

std::shared_ptr<const Node> News::getTabNode(const std::string& id) {
  loadIfNeeded();
  return newsTable().root->findNode(id);
}

std::vector<std::string> News::getAllNewsIds() {
  loadIfNeeded();
  std::vector<std::string> ids;
  for (const auto& node : newsTable().root->nodes) ids.push_back(node->word(0));
  return ids;
}

const std::vector<std::string>& News::getProblems() { return newsTable().problems; }

std::vector<std::string> News::getErrors() {
  loadIfNeeded();
  const NewsTable& table = newsTable();
  std::vector<std::string> errors;
  const auto error = [&](const Node& line, const std::string& message) {
    // Wrapped as a ParseError to give these texts the same form as a failed parse, with the line
    // and its parent lines.
    errors.push_back(fileErrorText(
        table.fileName,
        ParseError(message, line.line, StringUtil::join(line.params, " "), line.parentLines())));
  };
  const auto havePicture = [](const std::string& path) {
    return Art::has(path) || loc::Importer::hasFile(path);
  };
  static const std::string kFace = "Face:";
  for (const auto& news : table.root->nodes) {
    for (const auto& article : news->nodes) {
      // Only lines below an article are looked at; the article's own line holds a headline and no
      // picture.
      for (const auto& line : article->nodes) {
        // As the newspaper reads them: the token after the marker.
        if (line->params.size() < 2) continue;
        const std::string& marker = line->word(0);
        const std::string& picture = line->word(1);
        if (marker == "@" && picture.starts_with(kFace)) {
          const std::string recipe = picture.substr(kFace.size());
          const std::string wrong = face::Spec::problemOf(recipe);
          // An empty text from problemOf means the recipe can be drawn.
          if (!wrong.empty()) error(*line, "face \"" + recipe + "\": " + wrong);
        } else if (marker == "@" && !havePicture(picture)) {
          error(*line, "no picture \"" + picture + "\" in the asset pack");
        } else if (marker == "$" && !havePicture("assets/" + picture)) {
          error(*line, "no stamp picture \"assets/" + picture + "\" in the asset pack");
        }
      }
    }
  }
  return errors;
}

// The file name goes back to kPath too, and problems are emptied until the next load.
void News::reset() { newsTable() = NewsTable(); }

}  // namespace data
