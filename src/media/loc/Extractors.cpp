/*
 * Holds the tables that say which data files carry translatable text, and the rules that pick that
 * text out. The three lists are built together on the first call of a getter. A tab extractor is
 * given a match function, which looks at the parameters of one node and gives either an entry for
 * the range holding the words or null for a line the rule passes over. Some XML extractors are
 * given a filter that refuses texts by their content. The match functions change nothing in the
 * node; writing happens later through the entry.
 */
#include "media/loc/Extractors.h"

#include <optional>
#include <string_view>

namespace loc {

namespace {

struct Lists {
  std::vector<TabExtractor> tab;
  std::vector<XmlExtractor> xml;
  std::vector<CsvExtractor> csv;
};

Lists makeLists() {
  Lists lists;
  // Travelers.txt is listed twice because its quoted lines and its notes go under different
  // contexts. No line can match both rules: one needs '"' as parameter 0, the other "=".
  lists.tab = {
      TabExtractor("assets/data/Speeches.txt", "speech:", &Extractors::matchSpeechLine),
      TabExtractor("assets/data/Travelers.txt", "traveler:", &Extractors::matchQuotedLine),
      TabExtractor("assets/data/Travelers.txt", "note:", &Extractors::matchNoteMessage),
      TabExtractor("assets/data/News.txt", "news:", &Extractors::matchHeadline),
      TabExtractor("assets/data/Nights.txt", "night:", &Extractors::matchNightLine),
  };
  const XmlExtractor::Filter noDollars = &Extractors::ignoreDollarSigns;
  const XmlExtractor::Filter factValue = &Extractors::factValueFilter;
  const std::string facts = "assets/data/Facts.xml";
  const std::string faces = "assets/data/Faces.xml";
  const std::string endlesses = "assets/data/Endlesses.xml";
  lists.xml = {
      XmlExtractor(facts, "facts", "", "locs/loc/val"),
      XmlExtractor(facts, "facts", "", "paper/fact/cite"),
      XmlExtractor(facts, "facts", "", "paper/fact/cite/val"),
      XmlExtractor(facts, "facts", "", "paper/cite"),
      XmlExtractor(facts, "facts", "", "paper/fact/val", factValue),
      XmlExtractor(facts, "facts", "", "confiscations/confiscation/desc"),
      XmlExtractor(facts, "facts", "", "confiscations/confiscation/error"),
      XmlExtractor("assets/data/Ririru.xml", "paper:", "paper", "page/mark/text", noDollars),
      XmlExtractor("assets/data/Ends.xml", "end:", "end", "page/text", noDollars),
      XmlExtractor("assets/data/Intro.xml", "intro", "", "page/text", noDollars),
      XmlExtractor(faces, "face:", "sheet/face", "head"),
      XmlExtractor(faces, "face:", "sheet/face", "eyes"),
      XmlExtractor(faces, "face:", "sheet/face", "mouth"),
      XmlExtractor(faces, "face:", "sheet/face", "nhead"),
      XmlExtractor(faces, "face:", "sheet/face", "neyes"),
      XmlExtractor(faces, "face:", "sheet/face", "nmouth"),
      XmlExtractor(endlesses, "endless:", "style", "name"),
      XmlExtractor(endlesses, "endless:", "style", "desc"),
      XmlExtractor(endlesses, "endless:", "style", "bulletin"),
      XmlExtractor(endlesses, "endless:", "course", "name"),
      XmlExtractor(endlesses, "endless:", "course", "desc"),
  };
  // The flag is twoPages: a filled column 3 of Days.csv gives "bulletin:3A" and "bulletin:3B", one
  // of Endless.csv only "bullend:3A".
  lists.csv = {
      CsvExtractor("assets/data/Days.csv", "bulletin:", true),
      CsvExtractor("assets/data/Endless.csv", "bullend:", false),
  };
  return lists;
}

// Empty until init fills it, which is how init tells whether the lists exist. Being local to the
// function, it is constructed on first use, whatever the order in which other files' statics are
// set up.
std::optional<Lists>& lists() {
  static std::optional<Lists> built;
  return built;
}

// Parameter i of the node being matched; absent past the end.
const std::string* param(const TabContext& ctx, size_t i) {
  const auto& params = ctx.node->params;
  return i < params.size() ? &params[i] : nullptr;
}

// A null parameter compares as false, so the match rules can test any index without checking the
// length of the line first.
bool is(const std::string* p, std::string_view text) { return p != nullptr && *p == text; }
bool startsWith(const std::string* p, std::string_view text) { return p != nullptr && p->starts_with(text); }

}  // namespace

void Extractors::init() {
  // The lists must not be built again: the getters hand out references into them, which a second
  // assignment could leave dangling.
  if (!lists()) lists() = makeLists();
}

const std::vector<TabExtractor>& Extractors::get_tab() {
  init();
  return lists()->tab;
}

const std::vector<XmlExtractor>& Extractors::get_xml() {
  init();
  return lists()->xml;
}

const std::vector<CsvExtractor>& Extractors::get_csv() {
  init();
  return lists()->csv;
}

bool Extractors::ignoreDollarSigns(const std::string& text) { return text.find('$') == std::string::npos; }

bool Extractors::factValueFilter(const std::string& text) {
  return text.find('[') == std::string::npos && text.find(".png") == std::string::npos;
}

// An optional first parameter beginning "=" or "?" and an optional one
// beginning "?" after it are passed over; the rest of the line is the
// text, unless it is one lone "$" token.
std::shared_ptr<TabEntry> Extractors::matchSpeechLine(const TabContext& ctx) {
  const size_t n = ctx.node->params.size();
  // For the parameters "=", "?", "Hello", "there", i becomes 1 here and 2 on the next line, so the
  // entry starts at "Hello".
  size_t i = (startsWith(param(ctx, 0), "=") || startsWith(param(ctx, 0), "?")) ? 1 : 0;
  if (startsWith(param(ctx, i), "?")) ++i;
  // The test of n comes first because n - 1 would wrap round for an empty line. "=", "$X" gives
  // null, while "=", "$X", "left" is still offered.
  if (n > 0 && i == n - 1 && startsWith(param(ctx, i), "$")) return nullptr;
  return std::make_shared<TabEntry>(ctx.node, static_cast<int32_t>(i));
}

// A line spoken in quotes: '"' and the words, unless they are one "$" token.
std::shared_ptr<TabEntry> Extractors::matchQuotedLine(const TabContext& ctx) {
  if (!is(param(ctx, 0), "\"")) return nullptr;
  // Two parameters mean the quote mark and a single word; a longer line is offered even when its
  // first word begins with "$".
  if (ctx.node->params.size() == 2 && startsWith(param(ctx, 1), "$")) return nullptr;
  return std::make_shared<TabEntry>(ctx.node, 1);
}

// The message of a note: everything after "= CorvaneNote/Message", kept as
// one parameter.
std::shared_ptr<TabEntry> Extractors::matchNoteMessage(const TabContext& ctx) {
  if (!is(param(ctx, 0), "=") || !is(param(ctx, 1), "CorvaneNote/Message")) return nullptr;
  return std::make_shared<TabEntry>(ctx.node, 2, -1, true);
}

// The marker must be the whole of parameter 0, so a line whose first parameter is "*word" does not
// match. The entry starts at 1, leaving the marker outside the text.
std::shared_ptr<TabEntry> Extractors::matchHeadline(const TabContext& ctx) {
  if (!is(param(ctx, 0), "*") && !is(param(ctx, 0), "-")) return nullptr;
  return std::make_shared<TabEntry>(ctx.node, 1);
}

// A quoted night line, or the words of a choice between ">" and the first
// "|"; the answers YES and NO stay as they are.
std::shared_ptr<TabEntry> Extractors::matchNightLine(const TabContext& ctx) {
  // Unlike matchQuotedLine, this also offers a line that is one lone "$" token.
  if (is(param(ctx, 0), "\"")) return std::make_shared<TabEntry>(ctx.node, 1);
  if (!is(param(ctx, 0), ">")) return nullptr;
  if (is(param(ctx, 1), "YES") || is(param(ctx, 1), "NO")) return nullptr;
  const auto& params = ctx.node->params;
  // Without a "|" the words run to the end of the line. For ">", "Go", "home", "|", "x", end
  // becomes 3 and the entry covers parameters 1 and 2.
  size_t end = params.size();
  for (size_t i = 1; i < params.size(); ++i) {
    if (params[i] == "|") {
      end = i;
      break;
    }
  }
  return std::make_shared<TabEntry>(ctx.node, 1, static_cast<int32_t>(end));
}

}  // namespace loc
