#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "core/Node.h"

// Reads the tab-indented text tree of the scripted data files and of the
// save-header tree: each non-blank line is a node of its tokens, and the
// lines indented by one more TAB below it are its children.
//
// - Block comments run from "#*" to the next "*#" (the "*" may serve both:
//   "#*#" is a whole comment) and may span lines; a line comment runs from
//   the first "#" of a line (inside quotes too) to its end.
// - Tokens are split by StringUtil::splitQuoted. A line whose first
//   non-white character is a double quote followed by white space gives a
//   lone double-quote token and then the tokens of the rest.
// - A top-level node whose first token is "*name" is a template; a token
//   "$name" (three characters or more) refers to it (see expandParams).
//
// Errors are ParseError (a std::runtime_error) with these exact messages:
//   "Unclosed block comment: " + up to 30 bytes from the "#*" + "..."
//   "Invalid indent on line N (T)" (N counts the lines left after block
//   comments are removed; T is the line's number of leading TABs)
// and, from expandParams, "Node not found: *name".
class TabParser {
 public:
  explicit TabParser(std::string_view text);

  // The root: no tokens of its own; its nodes are the top-level lines.
  std::shared_ptr<Node> root;
  // Lines that read but almost certainly not as meant, in text order: a
  // line indented with blanks (only TABs indent; the line lands at the
  // level of its TABs), and a token that opens a quote nothing closes (its
  // words are then read one by one, the quote with the first). The data
  // readers report them with their problems.
  std::vector<ParseWarning> warnings;

  // Expands every template reference of the tree in place.
  void expandParams();
};
