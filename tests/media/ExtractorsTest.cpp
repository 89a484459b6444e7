/*
 * Checks how translatable texts are found in XML, tab-indented and CSV data and how a translation
 * is written back. An extractor walks a document and passes a context string and an entry to a
 * callback; the entry reads from and writes to the live document. The tests use a Recorder as that
 * callback, which notes each offer and can change the text on the spot. Extractors are mostly
 * taken from the real tables in loc::Extractors, so a changed order of rows there breaks tests
 * that pick a row by number.
 */
#include <gtest/gtest.h>

#include <optional>
#include <pugixml.hpp>
#include <string>
#include <utility>
#include <vector>

#include "core/CsvTable.h"
#include "core/TabParser.h"
#include "media/loc/CsvEntry.h"
#include "media/loc/Extractors.h"
#include "media/loc/TabEntry.h"
#include "media/loc/XmlEntry.h"

namespace {

using Offered = std::vector<std::pair<std::string, std::string>>;  // context, text

// An entry callback that records every offer and writes "<text>!" back,
// the way a translation would.
struct Recorder {
  // Holds the texts as they were before any writing, so expected lists show the original words
  // without the "!".
  Offered offered;
  bool write = false;
  loc::EntryFunc func() {
    // Captures this, so the Recorder must outlive the callback and must not be moved while it is
    // in use.
    return [this](const std::string& context, const std::shared_ptr<loc::Entry>& entry) {
      offered.emplace_back(context, entry->get_text());
      if (write) entry->set_text(entry->get_text() + "!");
    };
  }
};

// Returned by pointer because a pugi document cannot be copied, and its nodes are valid only as
// long as it lives.
std::unique_ptr<pugi::xml_document> parseXml(const std::string& text) {
  auto doc = std::make_unique<pugi::xml_document>();
  EXPECT_TRUE(doc->load_string(text.c_str()));
  return doc;
}

// Builds a node without TabParser: the tokens are put in directly, and paramsSet is set along with
// them.
std::shared_ptr<Node> nodeOf(const std::vector<std::string>& params) {
  auto node = std::make_shared<Node>();
  node->params.assign(params.begin(), params.end());
  node->paramsSet = true;
  return node;
}

// A node's tokens as a plain list, to compare.
std::vector<std::string> tokensOf(const Node& node) { return {node.params.begin(), node.params.end()}; }

// Counts rows from 1 while get_xml() counts from 0, so xmlRow(8) is element 7. A row outside the
// table throws through at().
const loc::XmlExtractor& xmlRow(size_t row) { return loc::Extractors::get_xml().at(row - 1); }

}  // namespace

TEST(XmlExtractorTest, ContextsPathsFiltersAndOrder) {
  const auto doc = parseXml(R"(<facts id="F">
      <locs><loc val="Kelmar"/><loc nope="x"/><loc val=""/></locs>
      <paper cite="Paper cite"><fact val="Seal of [x]"/><fact val="stamp.png"/><fact val="Blue"/>
             <fact cite="Cite one"><cite val="Inner"/></fact><cite val="Not an attribute of paper"/></paper>
      <locs><loc val="Second group"/></locs>
    </facts>)");
  Recorder rec;
  // The rows run one after another into one recorder, so offers are grouped by row and not by
  // place in the document: "Paper cite" is heard after "Inner" although it stands before it. A loc
  // without a val attribute gives no offer.
  for (size_t row : {1, 2, 3, 4, 5}) xmlRow(row).run(*doc, rec.func());
  // The root's id joins the prefix; the fact filter drops "[" and ".png";
  // an empty attribute is offered; everything below the first "locs" comes
  // before the second.
  const Offered expected = {{"factsF", "Kelmar"},   {"factsF", ""},      {"factsF", "Second group"},
                            {"factsF", "Cite one"}, {"factsF", "Inner"}, {"factsF", "Paper cite"},
                            {"factsF", "Blue"}};
  EXPECT_EQ(rec.offered, expected);
}

TEST(XmlExtractorTest, ContextElementsAndWritingBack) {
  const auto doc = parseXml(R"(<papers>
      <paper id="passport"><page><mark text="Name"/><mark text="Hello $name"/></page></paper>
      <paper><page><mark text="No id"/></page></paper>
      <sounds id="x"><page><mark text="not a paper"/></page></sounds>
    </papers>)");
  Recorder rec;
  rec.write = true;
  xmlRow(8).run(*doc, rec.func());
  // The id of the context element ends the context, and a paper without one leaves it at "paper:".
  // The sounds element has the same inner shape but is not a paper, so it is passed over. The text
  // with a dollar sign is not offered.
  const Offered expected = {{"paper:passport", "Name"}, {"paper:", "No id"}};
  EXPECT_EQ(rec.offered, expected);
  // Writing goes into the live document; the refused text is untouched.
  const pugi::xml_node page = doc->document_element().child("paper").child("page");
  EXPECT_STREQ(page.first_child().attribute("text").value(), "Name!");
  EXPECT_STREQ(page.last_child().attribute("text").value(), "Hello $name");

  // Attributes of the context elements themselves, with an id per face.
  const auto faces = parseXml(R"(<faces><sheet><face id="7" head="Round" eyes="Grey"/></sheet></faces>)");
  Recorder faceRec;
  // Six rows run over a face that has only two attributes with text to offer. The other rows find
  // nothing and stay silent.
  for (size_t row = 11; row <= 16; ++row) xmlRow(row).run(*faces, faceRec.func());
  EXPECT_EQ(faceRec.offered, (Offered{{"face:7", "Round"}, {"face:7", "Grey"}}));
}

TEST(XmlExtractorTest, SelectFollowsPathsAndMissingPiecesGiveNothing) {
  const auto doc = parseXml("<r><a><b n='1'/><b n='2'/></a><a><b n='3'/></a><c/></r>");
  const pugi::xml_node root = doc->document_element();
  // Turns the nodes into one string, each name with its n attribute and a space, so that order and
  // repeats are compared too.
  auto names = [](const std::vector<pugi::xml_node>& nodes) {
    std::string out;
    for (const auto& node : nodes) out += std::string(node.name()) + node.attribute("n").value() + " ";
    return out;
  };
  // An empty path means the start node itself. A longer path collects matches under every parent:
  // "a/b" finds b1 and b2 under the first a and b3 under the second.
  EXPECT_EQ(names(loc::XmlExtractor::select(root, "")), "r ");
  EXPECT_EQ(names(loc::XmlExtractor::select(root, "a/b")), "b1 b2 b3 ");
  EXPECT_EQ(names(loc::XmlExtractor::select(root, "a")), "a a ");
  EXPECT_EQ(names(loc::XmlExtractor::select(root, "x/b")), "");
  Recorder rec;
  // The first extractor lacks its context elements, the second a step in the middle of its
  // attribute path. Both must end quietly, without an offer or an error.
  loc::XmlExtractor("f", "p:", "missing", "b/n").run(*doc, rec.func());
  loc::XmlExtractor("f", "p:", "", "a/missing/n").run(*doc, rec.func());
  EXPECT_TRUE(rec.offered.empty());
  // A document without any element starts at the document itself.
  pugi::xml_document empty;
  loc::XmlExtractor("f", "p:", "", "n").run(empty, rec.func());
  EXPECT_TRUE(rec.offered.empty());
}

// Runs the five match rules on hand-made nodes. A rule looks at the marks at the front and returns
// an entry for the words after them, or null if the line has nothing to translate.
TEST(TabExtractorTest, MatchRules) {
  struct Case {
    const char* rule;
    std::vector<std::string> params;
    std::optional<std::string> text;  // the entry's text; none: no entry
    bool quoted = false;
  };
  using M = std::shared_ptr<loc::TabEntry> (*)(const loc::TabContext&);
  const std::vector<std::pair<std::string, M>> rules = {{"speech", &loc::Extractors::matchSpeechLine},
                                                        {"quoted", &loc::Extractors::matchQuotedLine},
                                                        {"note", &loc::Extractors::matchNoteMessage},
                                                        {"headline", &loc::Extractors::matchHeadline},
                                                        {"night", &loc::Extractors::matchNightLine}};
  // Speech lines skip leading "=" and "?" tokens. A text that is just one "$" token gives no
  // entry, but "$greeting friend" does. A night choice ends at "|", and only the upper-case YES
  // and NO are refused, not "yes".
  const std::vector<Case> cases = {
      {"speech", {"Your", "documents."}, "Your documents."},
      {"speech", {"=happy", "Thank", "you,", "inspector."}, "Thank you, inspector."},
      {"speech", {"?day>3", "Next."}, "Next."},
      {"speech", {"=x", "?flag", "Move", "along."}, "Move along."},
      {"speech", {"$name"}, std::nullopt},
      {"speech", {"=x", "$name"}, std::nullopt},
      {"speech", {"Hello", "$name"}, "Hello $name"},
      {"quoted", {"\"", "Entry", "denied."}, "Entry denied."},
      {"quoted", {"\"", "$greeting"}, std::nullopt},
      {"quoted", {"\"", "$greeting", "friend"}, "$greeting friend"},
      {"quoted", {"\"x", "words"}, std::nullopt},
      {"note", {"=", "CorvaneNote/Message", "Meet", "me", "later"}, "Meet me later", true},
      {"note", {"=", "OtherNote/Message", "Meet"}, std::nullopt},
      {"headline", {"*", "Border", "opens"}, "Border opens"},
      {"headline", {"-", "Small", "print"}, "Small print"},
      {"headline", {"+", "No"}, std::nullopt},
      {"night", {"\"", "Cold", "night."}, "Cold night."},
      {"night", {">", "Buy", "heat", "|", "cost", "5"}, "Buy heat"},
      {"night", {">", "Leave", "now"}, "Leave now"},
      {"night", {">", "YES", "|", "a"}, std::nullopt},
      {"night", {">", "NO"}, std::nullopt},
      {"night", {">", "yes", "|", "a"}, "yes"},
      {"night", {"<", "x"}, std::nullopt},
  };
  for (const Case& c : cases) {
    M rule = nullptr;
    // The name in a case must be one of the five listed, because the function pointer found here
    // is called without a further check.
    for (const auto& [name, fn] : rules)
      if (name == c.rule) rule = fn;
    // The context is made around an empty node, then given the node under test.
    loc::TabContext ctx(std::make_shared<Node>());
    ctx.node = nodeOf(c.params);
    const std::shared_ptr<loc::TabEntry> entry = rule(ctx);
    SCOPED_TRACE(std::string(c.rule) + " " + c.params[0]);
    // Checks that an entry exists exactly when a text is expected. This has to stop on a mismatch,
    // since the lines below use both.
    ASSERT_EQ(entry != nullptr, c.text.has_value());
    if (!entry) continue;
    EXPECT_EQ(entry->get_text(), *c.text);
    EXPECT_EQ(entry->quoted, c.quoted);
    EXPECT_EQ(entry->get_display(), nullptr);
  }
}

// Walks a small parsed tree. The top-level line names the context for everything below it, at
// whatever depth, so the nested line is also offered under "speech:greet".
TEST(TabExtractorTest, WalkContextsAndWritesBeforeChildren) {
  TabParser parser(
      "greet\n"
      "\tHello there\n"
      "\t\t=mood Nested line\n"
      "\t$only\n"
      "\n"
      "bye\n"
      "\t?late Good night\n");
  Recorder rec;
  rec.write = true;
  const loc::TabExtractor& speech = loc::Extractors::get_tab().at(0);
  speech.run(parser.root, rec.func());
  // Top-level nodes are never matched; a node without an entry is still
  // descended into; each is offered before its children.
  const Offered expected = {
      {"speech:greet", "Hello there"}, {"speech:greet", "Nested line"}, {"speech:bye", "Good night"}};
  EXPECT_EQ(rec.offered, expected);
  // The written text is split into tokens again. Marks in front of the entry's range are kept, as
  // "?late" shows below.
  EXPECT_EQ(tokensOf(*parser.root->nodes[0]->nodes[0]), (std::vector<std::string>{"Hello", "there!"}));
  EXPECT_EQ(tokensOf(*parser.root->nodes[1]->nodes[0]),
            (std::vector<std::string>{"?late", "Good", "night!"}));
}

TEST(TabExtractorTest, EntryWritesTokensOrOneQuotedParameter) {
  struct Case {
    std::vector<std::string> params;
    // The range runs from pos up to but not including end, counted in tokens; -1 for end means up
    // to the last token.
    int32_t pos;
    int32_t end;
    bool quoted;
    std::string written;
    std::vector<std::string> after;
  };
  // Unquoted text is split at spaces, so three words can replace two and push the "|" along; words
  // inside double quotes stay one token. Quoted entries write a single token, even an empty one. A
  // start beyond the last token, as with "x" and 3, simply appends.
  const std::vector<Case> cases = {
      {{">", "Buy", "heat", "|", "cost"},
       1,
       3,
       false,
       "Kauf Wärme jetzt",
       {">", "Kauf", "Wärme", "jetzt", "|", "cost"}},
      {{">", "Buy", "heat", "|", "cost"}, 1, 3, true, "Kauf Wärme", {">", "Kauf Wärme", "|", "cost"}},
      {{"\"", "Hi"}, 1, -1, false, "Say \"two words\" ok", {"\"", "Say", "two words", "ok"}},
      {{"=", "CorvaneNote/Message", "a", "b"}, 2, -1, true, "", {"=", "CorvaneNote/Message", ""}},
      {{"x"}, 3, -1, false, "tail", {"x", "tail"}},
  };
  for (const Case& c : cases) {
    auto node = nodeOf(c.params);
    loc::TabEntry entry(node, c.pos, c.end, c.quoted);
    EXPECT_EQ(entry.set_text(c.written), c.written);
    EXPECT_EQ(tokensOf(*node), c.after) << c.written;
  }
  // The range is fixed when the entry is made.
  auto node = nodeOf({"a", "b"});
  loc::TabEntry entry(node, 1);
  // Made without an end, the entry fixes it at the current token count, 2. The "c" added
  // afterwards lies outside, so the text stays "b" and does not become "b c".
  EXPECT_EQ(entry.endParam, 2);
  node->params.push_back("c");
  EXPECT_EQ(entry.get_text(), "b");
}

// The two rows are the first and second page, which become the A and B ending of the context, and
// the column heading gives the number. Column x is not numeric and is left out, although its first
// page has text.
TEST(CsvExtractorTest, BulletinPagesByColumn) {
  CsvTable table(
      "ID,1,2,3,x\n"
      "BULLETIN0,   ,Page A2,Page A3,Named\n"
      "BULLETIN1,Page B1,Page B2\n");
  Recorder rec;
  rec.write = true;
  loc::Extractors::get_csv().at(0).run(table, rec.func());
  // Column 1 has a blank first page, so neither page is offered; column 3
  // offers its second page although that row has no such cell.
  const Offered expected = {{"bulletin:2A", "Page A2"},
                            {"bulletin:2B", "Page B2"},
                            {"bulletin:3A", "Page A3"},
                            {"bulletin:3B", ""}};
  EXPECT_EQ(rec.offered, expected);
  EXPECT_EQ(table.getCell("2", "BULLETIN0"), "Page A2!");
  // Writing to the missing cell creates it: the empty text plus "!" is stored and can be read
  // back.
  EXPECT_EQ(table.getCell("3", "BULLETIN1"), "!");

  Recorder single;
  // Runs on the table already written to, hence the "!" in the texts. This extractor offers just
  // the first page of each column.
  loc::Extractors::get_csv().at(1).run(table, single.func());
  EXPECT_EQ(single.offered, (Offered{{"bullend:2A", "Page A2!"}, {"bullend:3A", "Page A3!"}}));
  loc::CsvEntry cell(table, "2", "BULLETIN1");
  EXPECT_EQ(cell.get_display(), nullptr);
}

// Pins the tables of files and context prefixes, including their order, which the tests above rely
// on when they take an extractor by position.
TEST(ExtractorsTest, TableOfFiles) {
  auto files = [](const auto& list) {
    std::vector<std::string> out;
    for (const auto& extractor : list) out.push_back(extractor.filename + " " + extractor.contextPrefix);
    return out;
  };
  EXPECT_EQ(
      files(loc::Extractors::get_tab()),
      (std::vector<std::string>{
          "assets/data/Speeches.txt speech:", "assets/data/Travelers.txt traveler:",
          "assets/data/Travelers.txt note:", "assets/data/News.txt news:", "assets/data/Nights.txt night:"}));
  const auto& xml = loc::Extractors::get_xml();
  ASSERT_EQ(xml.size(), 21u);
  size_t facts = 0;
  // Adds a comparison, so each row for that file counts as one.
  for (const auto& extractor : xml) facts += extractor.filename == "assets/data/Facts.xml";
  EXPECT_EQ(facts, 7u);
  // Indexed from 0 here, unlike xmlRow: element 9 is row 10.
  EXPECT_EQ(xml[9].contextPrefix, "intro");
  EXPECT_EQ(xml[19].rootPath + " " + xml[19].attrPath, "course name");
  EXPECT_EQ(files(loc::Extractors::get_csv()),
            (std::vector<std::string>{"assets/data/Days.csv bulletin:", "assets/data/Endless.csv bullend:"}));
  // True means the text is kept. A dollar sign refuses it wherever it stands, even at the end, and
  // the fact filter likewise looks for ".png" anywhere but in lower case only.
  EXPECT_TRUE(loc::Extractors::ignoreDollarSigns(""));
  EXPECT_FALSE(loc::Extractors::ignoreDollarSigns("a$"));
  EXPECT_FALSE(loc::Extractors::factValueFilter("x.png y"));
  EXPECT_TRUE(loc::Extractors::factValueFilter("x.PNG"));
}
