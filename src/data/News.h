#pragma once

#include <memory>
#include <string>
#include <vector>

class Node;

namespace data {

// The newspaper items of "assets/data/News.txt", grouped under news ids.
// A static database, read on the first query through the language-pack
// path, and again after a change of language.
//
// The file is a tab-indented text tree. Each top-level line is a news id;
// the lines under it are its articles, each a line with its own indented
// lines, every line beginning with a marker:
//   * words    the headline (on the article's own line)
//   - words    the sub-headline
//   @ picture  a picture: "Face:" and a face recipe, or an asset path
//   = factId   the id the headline is filed under on the bulletin
//   $ stamp    a stamp picture below "assets/"
//   ! id       a filler that tells of something that happens once: a
//              story prints it on one morning at most (the id is kept in
//              the game's facts, ::News)
// The day table names news ids in its NEWS row; entrant scripts add news
// ids that the next morning prints. The filler ids RANDOM_WEATHER,
// RANDOM_SPORTS, RANDOM_POLITICS and RANDOM_ENTERTAINMENT must each hold
// at least one article that may run more than once.
class News {
 public:
  static constexpr const char* kPath = "assets/data/News.txt";
  static constexpr const char* kFillerPrefix = "RANDOM_";
  // The filler categories, in their order.
  static const std::vector<std::string>& fillerCategories();

  // Reads the file (again) and replaces the tree. A file that does not
  // parse, or whose filler ids do not each hold an article ("the filler
  // news id RANDOM_SPORTS has no article") and one without a "!" line,
  // fails the load with the file named, and the tree stays as it was.
  static void load();
  // The same from a text; `fileName` names it in errors and problems.
  static void loadText(const std::string& text, const std::string& fileName = kPath);

  // The first top-level line whose first token is the id; null when none.
  static std::shared_ptr<const Node> getTabNode(const std::string& id);
  // The first token of every top-level line, in file order.
  static std::vector<std::string> getAllNewsIds();

  // What the last load found amiss, one line each with file and line: an
  // article line or a line under it that begins with no marker of the list
  // above (the newspaper passes over it), a "!" line without an id, with
  // an id given before, or under a news id that is no filler. The tree is
  // kept all the same.
  static const std::vector<std::string>& getProblems();
  // What would stop the newspaper that prints an article (loads the file
  // first): a face recipe ("@ Face:" and the recipe) that no face can be
  // drawn from (face::Spec::problemOf), a picture ("@") or stamp ("$", below
  // "assets/") that neither the asset pack nor the language pack has. One
  // text each, "file:line: message", the line and the lines it stands
  // under; empty when every article can be printed.
  static std::vector<std::string> getErrors();

  // Forgets the tree (for tests); the next query reads the file again.
  static void reset();

 private:
  static void loadIfNeeded();
};

}  // namespace data
