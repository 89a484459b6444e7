#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/ParseError.h"
#include "core/StringUtil.h"
#include "core/TabParser.h"
#include "support/ErrorOf.h"

namespace {

// A node as its tokens joined by "|", then its children in braces, split
// by ";": the four lines a, TAB b, TAB TAB c, TAB d give "a{b{c};d}".
std::string dumpNode(const Node& node) {
  std::string out = StringUtil::join(node.params, "|");
  if (!node.nodes.empty()) {
    out += "{";
    for (size_t i = 0; i < node.nodes.size(); ++i) out += (i > 0 ? ";" : "") + dumpNode(*node.nodes[i]);
    out += "}";
  }
  return out;
}

std::string dumpTree(const std::string& text, bool expand = false) {
  TabParser parser(text);
  if (expand) parser.expandParams();
  std::string out;
  for (size_t i = 0; i < parser.root->nodes.size(); ++i)
    out += (i > 0 ? ";" : "") + dumpNode(*parser.root->nodes[i]);
  return out;
}

std::string tabErrorOf(const std::string& text, bool expand = false) {
  return ::errorOf([&] { dumpTree(text, expand); });
}

}  // namespace

TEST(TabParser, LinesTokensAndComments) {
  const struct {
    const char* text;
    const char* tree;
  } cases[] = {
      {"", ""},
      {"\n  \n# only a comment\n#* block *#\n\r\n", ""},
      {"a\n\tb\n\t\tc\n\td", "a{b{c};d}"},
      {"a\n\tb\nc\n\td", "a{b};c{d}"},
      {"a\n\tb\n\t\tc\nd", "a{b{c}};d"},
      {"a\n\n\t\n\tb\n# note\n\n\tc\n", "a{b;c}"},
      {"x #* y *# z", "x|z"},
      {"#*#", ""},
      {"a #* one\ntwo\nthree *# b\n\tc", "a|b{c}"},
      {"a #*x*##*y*# b", "a|b"},
      {"say \"it is # not quoted\" x", "say|\"it|is"},
      {"p\n\t\" Hello there", "p{\"|Hello|there}"},
      {"p\n\t\"Hello there\"", "p{Hello there}"},
      {"\" \"quoted words\" x", "\"|quoted words|x"},
      {R"(a "b\"c" d)", R"(a|b\"c|d)"},
      {"a b\r\n\tc\r\n\r\n", "a|b{c}"},
      {"x \"\" y", "x||y"},
      {"\"ab\"cd", "ab|cd"},
      {"a \"open b", "a|\"open|b"},
      {"a\tb  c", "a|b|c"},
      {" \ta", "a"},
      {"\"a\tb\"", "a\tb"},
      {"\xC3\xA4 \"\xC3\xB6 \xC3\xBC\"", "\xC3\xA4|\xC3\xB6 \xC3\xBC"},
      // Lines of Unicode spaces (no-break, em, ideographic) are blank
      // wherever they stand, deeper than their neighbours too.
      {"a\n\t\xC2\xA0\n\tb", "a{b}"},
      {"\xC2\xA0\na", "a"},
      {"a\n\t\t\xE3\x80\x80\n\tb", "a{b}"},
      {"a\n\xE2\x80\x83\xC2\xA0 \t\r\n\tb\n\t\xC2\xA0# note", "a{b}"},
      {"a\xC2\xA0"
       "b",
       "a|b"},
  };
  for (const auto& c : cases) EXPECT_EQ(dumpTree(c.text), c.tree) << "text: " << c.text;
}

TEST(TabParser, ErrorsNameTheLine) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"a\n\t\tb", "Invalid indent on line 2 (2)"},
      {"\ta", "Invalid indent on line 1 (1)"},
      {"a\n\tb\n\t\t\t\tc", "Invalid indent on line 3 (4)"},
      // The block comment removes two lines before the lines are counted.
      {"#* one\ntwo\nthree *#\na\n\t\tb", "Invalid indent on line 3 (2)"},
      {"x #* this comment never ends and goes on",
       "Unclosed block comment: #* this comment never ends and..."},
      {"#*", "Unclosed block comment: #*..."},
      {"a *# b #* c", "Unclosed block comment: #* c..."},
  };
  for (const auto& c : cases) EXPECT_EQ(tabErrorOf(c.text), c.message) << "text: " << c.text;

  // Beyond the exact message, the error tells a reader where in the file.
  try {
    TabParser("#* one\ntwo\nthree *#\na\n\t\tb  ");
    FAIL();
  } catch (const ParseError& e) {
    EXPECT_EQ(e.line(), 5);
    EXPECT_EQ(e.excerpt(), "\t\tb  ");
  }
  try {
    TabParser("a\n\nb #* c");
    FAIL();
  } catch (const ParseError& e) {
    EXPECT_EQ(e.line(), 3);
  }
  // And the lines it stands under, nearest first, indented as in the file.
  try {
    TabParser("top\nA one\n\tB two # note\n\t\tC\n\t\t\t\tD");
    FAIL();
  } catch (const ParseError& e) {
    EXPECT_EQ(e.line(), 5);
    EXPECT_EQ(e.excerpt(), "\t\t\t\tD");
    EXPECT_EQ(e.enclosing(), (std::vector<ParseError::Line>{{4, "\t\tC"}, {3, "\tB two"}, {2, "A one"}}));
  }
}

// Lines that read, but almost certainly not as their writer meant, are
// read all the same and reported.
TEST(TabParser, BlanksThatIndentAndUnclosedQuotesAreWarnedAbout) {
  const TabParser parser(
      "A\n"
      "    B four blanks\n"
      "\t C a TAB and a blank\n"
      "\tD \"closed\" and \"open\n"
      "\t\" a lone quote is a token\n"
      "\tE \"never \\\" closed\n"
      "\tF mid\"word is fine # \"in a comment\n"
      "\tG \"two\" \"quoted\"\n");
  EXPECT_EQ(dumpNode(*parser.root),
            "{A;B|four|blanks{C|a|TAB|and|a|blank;D|closed|and|\"open;\"|a|lone|quote|is|a|token;"
            "E|\"never|\\\"|closed;F|mid\"word|is|fine;G|two|quoted}}");
  EXPECT_EQ(
      parser.warnings,
      (std::vector<ParseWarning>{
          {2, "spaces where TABs indent (only TABs count)", "    B four blanks"},
          {3, "spaces where TABs indent (only TABs count)", "\t C a TAB and a blank"},
          {4, "a quote that is never closed (its words are read one by one)", "\tD \"closed\" and \"open"},
          {6, "a quote that is never closed (its words are read one by one)", "\tE \"never \\\" closed"},
      }));
}

TEST(TabParser, NestingDeeperThanTheLimitIsAnError) {
  std::string text;
  for (int depth = 0; depth <= Node::kMaxDepth; ++depth) text += std::string(depth, '\t') + "x\n";
  EXPECT_EQ(dumpTree(text).size(), 3u * (Node::kMaxDepth + 1) - 2);  // "x{" ... "x" ... "}"
  text += std::string(Node::kMaxDepth + 1, '\t') + "x\n";
  EXPECT_EQ(tabErrorOf(text), "Indent deeper than 200 TABs on line 202 (201)");
}

TEST(TabParser, NodesKnowTheirLinesAndParents) {
  TabParser parser("a\n#* c\n*#\n\tb x\n\t\tc\n");
  const auto a = parser.root->findNode("a");
  ASSERT_TRUE(a);
  const auto b = a->findNode("b");
  ASSERT_TRUE(b);
  EXPECT_EQ(a->line, 1);
  EXPECT_EQ(b->line, 4);
  EXPECT_EQ(b->getParent(), a);
  EXPECT_EQ(a->getParent(), parser.root);
  EXPECT_EQ(b->nodes[0]->describe(), "line 5: c; under line 4: b x; under line 1: a");
  EXPECT_EQ(b->describe(false), "line 4: b x");
}

// The nodes of one text share their memory, which must last as long as
// any of them is held: one kept alone, or a tree whose reading threw (the
// sanitized build reports a node used after its memory went).
TEST(TabParser, ANodeKeptOutlivesItsTree) {
  const struct {
    const char* text;
    const char* kept;  // the path to the node kept, by first tokens
    const char* dump;
  } cases[] = {
      {"a\n\tb x\n\t\tc\n\td\n", "a b", "b|x{c}"},
      {"a\n\tb\n\nz\n\ty \"q r\"\n", "z y", "y|q r"},
      {"a\n\tb\n\t\tc\n", "a", "a{b{c}}"},
  };
  for (const auto& c : cases) {
    std::shared_ptr<Node> kept;
    {
      TabParser parser(c.text);
      kept = parser.root;
      for (const std::string& name : StringUtil::split(c.kept, " ")) kept = kept->findNode(name);
      ASSERT_TRUE(kept) << c.text;
    }
    EXPECT_EQ(dumpNode(*kept), c.dump) << c.text;
    EXPECT_FALSE(kept->getParent()) << c.text;
    // A second text read meanwhile takes memory of its own.
    TabParser other("p\n\tq\n");
    EXPECT_EQ(dumpNode(*kept), c.dump) << c.text;
  }
  // A reading that throws leaves nothing held, and what it read goes.
  EXPECT_THROW(TabParser("a\n\tb\n\t\t\tc\n"), ParseError);
}

// A node's lists share the memory of the text they were read from: a list
// taken out of its tree, or grown after the reading, must stay whole when
// the tree goes (under AddressSanitizer any read of memory given back is
// reported), however many lines or tokens the text has.
TEST(TabParser, ListsTakenFromATreeOutliveIt) {
  std::string manyLines;
  for (int i = 0; i < 3000; ++i)
    manyLines += "line" + std::to_string(i) + " a\n\tchild " + std::to_string(i) + "\n";
  std::string manyTokens = "wide";
  for (int i = 0; i < 4000; ++i) manyTokens += " token" + std::to_string(i);
  const std::string longToken = "long " + std::string(200, 'x') + " \"quoted words that go on\"";
  const struct {
    std::string text;
    size_t line;  // the top-level line looked at
    size_t tokens;
    std::string last;  // its last token
    size_t children;
  } cases[] = {
      {"a b c\n\td\n\te\n", 0, 3, "c", 2},
      {manyLines, 2999, 2, "a", 1},
      {manyTokens + "\n\tx\n", 0, 4001, "token3999", 1},
      {"first\n" + longToken + "\n", 1, 3, "quoted words that go on", 0},
  };
  for (const auto& c : cases) {
    // Each list is kept alone, moved out whole (it keeps the memory it was
    // given), after its tree and parser are gone.
    const auto lineOf = [&c](const TabParser& parser) -> Node& {
      EXPECT_LT(c.line, parser.root->nodes.size());
      return *parser.root->nodes.at(c.line);
    };
    std::optional<Node::Tokens> taken;
    {
      const TabParser parser(c.text);
      taken.emplace(std::move(lineOf(parser).params));
    }
    ASSERT_EQ(taken->size(), c.tokens) << c.text.substr(0, 40);
    EXPECT_EQ(taken->back(), c.last);
    std::optional<Node::Children> children;
    {
      const TabParser parser(c.text);
      children.emplace(std::move(lineOf(parser).nodes));
    }
    ASSERT_EQ(children->size(), c.children);
    if (c.children > 0) {
      EXPECT_FALSE((*children)[0]->params.empty());
    }
    // A list that grows after the reading.
    std::optional<Node::Tokens> grown;
    {
      const TabParser parser(c.text);
      Node& node = lineOf(parser);
      for (int i = 0; i < 40; ++i) node.params.push_back("more" + std::to_string(i));
      grown.emplace(std::move(node.params));
    }
    ASSERT_EQ(grown->size(), c.tokens + 40);
    EXPECT_EQ((*grown)[c.tokens - 1], c.last);
    EXPECT_EQ(grown->back(), "more39");
  }
}

TEST(TabParser, FindNodeLooksAtDirectChildrenOnly) {
  TabParser parser("p\n\tb 1\n\ta 2\n\t\tdeep\n\ta 3\nq");
  const auto p = parser.root->findNode("p");
  ASSERT_TRUE(p);
  ASSERT_TRUE(p->findNode("a"));
  EXPECT_EQ(p->findNode("a")->params[1], "2");
  EXPECT_FALSE(p->findNode("deep"));
  EXPECT_FALSE(p->findNode("A"));
  EXPECT_FALSE(parser.root->findNode("b"));
  EXPECT_EQ(Node().findNode("x"), nullptr);
}

TEST(TabParser, PrintsTheTreeBack) {
  EXPECT_EQ(TabParser("a b\n\tc").root->toString(), "\n\ta b\n\t\tc\n");
  EXPECT_EQ(TabParser("\"x y\" z").root->nodes[0]->toString(">"), ">x y z\n");
  EXPECT_EQ(Node().toString("\t"), "\n");
  EXPECT_EQ(Node::getTabIndent("\t\t x\t"), 2);
  EXPECT_EQ(Node::getTabIndent(" \tx"), 0);
}

TEST(TabParser, TemplatesExpandWithArguments) {
  const struct {
    const char* text;
    const char* tree;
  } cases[] = {
      {"*tp $1 q\nx $tp A B", "*tp|$1|q;x|tp|A|q"},
      {"*visa $1 x\nstamp $visa A", "*visa|$1|x;stamp|visa|A|x"},
      {"*tp a\n\tc1 $1\nx $tp V\n\town", "*tp|a{c1|$1};x|tp|a{c1|V;own}"},
      {"x $a\n*a", "x|$a;*a"},                              // two characters: never a reference
      {"*tp a$10 $2\nx $tp A", "*tp|a$10|$2;x|tp|aA0|$2"},  // "$1" is replaced first
      {"*tp a*b c:d *e:f\nx $tp", "*tp|a*b|c:d|*e:f;x|tp|b|c:d|e"},
      {"*tp\nx y $tp $uu z\n*uu", "*tp;x|y|tp;*uu"},  // only the first reference
      {"*aa A\n\t$bb\n*bb B\nx $aa", "*aa|A{bb|B};*bb|B;x|aa|A{bb|B}"},
      {"*aa $1\n\t$bb $1\n*bb got $1\nx $aa Z", "*aa|$1{bb|got|$1};*bb|got|$1;x|aa|Z{bb|got|Z}"},
      {"x $bb\n*bb\n\t$cc\n*cc C", "x|bb{cc|C};*bb{cc|C};*cc|C"},
      // A reference in a line's own child line is no loop.
      {"*tp $1\n\tm\nx $tp A\n\t$tp B", "*tp|$1{m};x|tp|A{m;tp|B{m}}"},
  };
  for (const auto& c : cases) EXPECT_EQ(dumpTree(c.text, true), c.tree) << "text: " << c.text;

  TabParser parser("*tp a\n\tc $1\nx $tp V");
  parser.expandParams();
  const auto x = parser.root->findNode("x");
  EXPECT_EQ(x->nodes[0]->getParent(), x);
  EXPECT_EQ(x->nodes[0]->line, 2);
}

TEST(TabParser, GetExpandedCopiesEveryNode) {
  TabParser parser("*t $1\n\tc $1 $2");
  const auto t = parser.root->nodes[0];
  const auto copy = t->getExpanded({"A"});
  EXPECT_EQ(dumpNode(*copy), "t|A{c|A|$2}");
  EXPECT_NE(copy->nodes[0], t->nodes[0]);
  EXPECT_EQ(dumpNode(*t), "*t|$1{c|$1|$2}");
  EXPECT_EQ(copy->nodes[0]->getParent(), copy);
}

TEST(TabParser, TemplateErrors) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"x $nope", "Node not found: *nope"},
      {"*tp\n\tx $uu", "Node not found: *uu"},
      {"*tp $10", "Node not found: *10"},
      {"*aa\n\t$aa", "Template *aa expands into itself (*aa > *aa) at line 2: $aa"},
      {"x $aa\n*aa\n\ty $bb\n*bb\n\tz $aa",
       "Template *aa expands into itself (*aa > *bb > *aa) at line 5: z $aa"},
  };
  for (const auto& c : cases) EXPECT_EQ(tabErrorOf(c.text, true), c.message) << "text: " << c.text;

  // Templates that double at every step would make 2^40 lines.
  std::string doubling;
  for (int i = 0; i < 40; ++i) {
    doubling +=
        "*t" + std::to_string(i) + "\n\t$t" + std::to_string(i + 1) + "\n\t$t" + std::to_string(i + 1) + "\n";
  }
  doubling += "*t40 end\n";
  EXPECT_EQ(tabErrorOf(doubling, true).substr(0, 49), "Template expansion makes more than 200000 lines, ");

  // A token that grows fourfold with every template.
  std::string growing;
  for (int i = 0; i < 40; ++i) {
    growing += "*g" + std::to_string(i) + "\n\t$g" + std::to_string(i + 1) + " $1$1$1$1\n";
  }
  growing += "*g40 $1\nx $g0 abcdefgh";
  EXPECT_EQ(tabErrorOf(growing, true).substr(0, 44), "Template expansion makes more than 8388608 b");
}
