// The family agrees with itself: the night knows who is at home, its lines
// and the entrants' speak only of those, the last supper seats them, and a
// cost the night changes is on the ledger when the night says it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/ExpressionTester.h"
#include "core/Node.h"
#include "core/StringUtil.h"
#include "core/TabParser.h"
#include "data/Days.h"
#include "data/Ends.h"
#include "data/Nights.h"
#include "data/Speeches.h"
#include "data/StoryPages.h"
#include "data/Travelers.h"
#include "facts/FactSet.h"
#include "facts/GameState.h"
#include "kit/Files.h"
#include "media/Lang.h"
#include "media/loc/Importer.h"
#include "night/Family.h"
#include "night/NightWorld.h"
#include "persistence/SaveFolder.h"
#include "support/GamePack.h"

namespace night {
namespace {

using Strings = std::vector<std::string>;
using Facts = nighttest::Facts;

const Strings kMemberIds = {"wife", "son", "mil", "uncle", "niece"};

// Each member's stored state once dead (sickness at its maximum).
const std::map<std::string, std::string> kDead = {
    {"wife", "sick=5"}, {"son", "sick=4"}, {"mil", "sick=4"}, {"uncle", "sick=3"}, {"niece", "sick=4"}};

class FamilyAtHomeTest : public nighttest::NightWorld {};

// The evening stores who is not at home before any event applies, and the
// night's conditions read it.
TEST_F(FamilyAtHomeTest, TheEveningStoresWhoIsNotAtHome) {
  struct Case {
    const char* what;
    Facts facts;
    const char* absent;
  };
  const std::vector<Case> cases = {
      {"a new game: the niece has not come", {}, "niece"},
      {"the niece has come", {{"Night/HaveNiece", "1"}}, ""},
      {"two have died",
       {{"Night/HaveNiece", "1"}, {"Night/uncle", "sick=3"}, {"Night/son", "sick=4"}},
       "son;uncle"},
      {"the wife has died", {{"Night/wife", "sick=5"}}, "wife;niece"},
  };
  const night::Event asks = event(
      "\t? Night/Absent !has niece\n\t\t\" the niece is at home\n"
      "\t? Night/Absent has uncle\n\t\t\" the uncle is not\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    freshGame();
    setFacts(c.facts);
    Family family(day(10, 5));
    EXPECT_EQ(facts().getValueText(Family::kAbsentPath), c.absent);
    const size_t before = family.messages.size();
    family.applyEvent(asks);
    const Strings said(family.messages.begin() + static_cast<std::ptrdiff_t>(before), family.messages.end());
    Strings expected;
    if (std::string(c.absent).find("niece") == std::string::npos)
      expected.emplace_back("the niece is at home");
    if (std::string(c.absent).find("uncle") != std::string::npos) expected.emplace_back("the uncle is not");
    EXPECT_EQ(said, expected);
  }
}

// --- our story ----------------------------------------------------------------

// The words that name each member in our texts: the name the night uses,
// and how others speak of them.
std::map<std::string, Strings> memberWords() {
  std::map<std::string, Strings> words = {{"wife", {"your wife"}},
                                          {"son", {"your son", "the boy"}},
                                          {"mil", {"your mother-in-law", "gran"}},
                                          {"uncle", {"your uncle"}},
                                          {"niece", {"your niece", "the little one"}}};
  for (auto& [id, list] : words) list.push_back(Lang::text.get("family_" + id + "_message"));
  return words;
}

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The members a text names, each by a word standing on its own.
std::set<std::string> membersNamed(const std::string& text) {
  static const std::map<std::string, Strings> words = memberWords();
  const std::string lower = StringUtil::toLowerAscii(text);
  std::set<std::string> named;
  for (const auto& [id, list] : words) {
    for (const std::string& word : list) {
      const std::string w = StringUtil::toLowerAscii(word);
      for (size_t at = lower.find(w); at != std::string::npos; at = lower.find(w, at + 1)) {
        const bool before = at > 0 && isLetter(lower[at - 1]);
        const bool after = at + w.size() < lower.size() && isLetter(lower[at + w.size()]);
        if (!before && !after) named.insert(id);
      }
    }
  }
  return named;
}

// The members that a condition line ("? ...") requires at home: each
// "Night/Absent !has <id>" of a chain joined only by "&&".
std::set<std::string> requiredAtHome(const Node::Tokens& p) {
  std::set<std::string> ids;
  if (p.empty() || p[0] != "?") return ids;
  for (size_t i = 4; i < p.size(); i += 4) {
    if (p[i] != "&&") return {};
  }
  for (size_t i = 1; i + 2 < p.size(); i += 4) {
    if (p[i] == Family::kAbsentPath && p[i + 1] == "!has") ids.insert(p[i + 2]);
  }
  return ids;
}

struct SaidLine {
  std::string where;
  std::string text;
  std::set<std::string> atHome;
};

// Every line said under `node` (quoted lines, and the names of budget lines
// "> name | cost"), with the members its enclosing conditions require.
void collectSaid(const Node& node, const std::string& where, std::set<std::string> atHome,
                 std::vector<SaidLine>& out) {
  const std::set<std::string> required = requiredAtHome(node.params);
  atHome.insert(required.begin(), required.end());
  for (const auto& child : node.nodes) {
    const Node::Tokens& p = child->params;
    if (p.size() > 1 && p[0] == "\"") {
      out.push_back({where + ":" + std::to_string(child->line),
                     StringUtil::join(Strings(p.begin() + 1, p.end()), " "), atHome});
    } else if (p.size() > 1 && p[0] == ">" && std::find(p.begin(), p.end(), "|") != p.end()) {
      const auto bar = std::find(p.begin(), p.end(), "|");
      out.push_back({where + ":" + std::to_string(child->line),
                     StringUtil::join(Strings(p.begin() + 1, bar), " "), atHome});
    }
    collectSaid(*child, where, atHome, out);
  }
}

// The night events that bring the niece: one that adopts her, and one that
// schedules it. They may name her before she is at home.
std::set<std::string> eventsBringingTheNiece(const Node& root) {
  std::set<std::string> adopting;
  const auto holds = [](const Node& node, const auto& test) {
    std::vector<const Node*> open = {&node};
    while (!open.empty()) {
      const Node* at = open.back();
      open.pop_back();
      if (test(at->params)) return true;
      for (const auto& child : at->nodes) open.push_back(child.get());
    }
    return false;
  };
  for (const auto& event : root.nodes) {
    if (holds(*event, [](const Node::Tokens& p) { return p == Node::Tokens{"@", "AdoptNiece"}; }))
      adopting.insert(event->params[0]);
  }
  std::set<std::string> bringing = adopting;
  for (const auto& event : root.nodes) {
    if (holds(*event,
              [&](const Node::Tokens& p) { return p.size() == 3 && p[0] == "+" && adopting.count(p[2]); }))
      bringing.insert(event->params[0]);
  }
  return bringing;
}

class FamilyStoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    support::loadGamePack();
    loc::Importer::init();
    Lang::load();
    GameState::instance = std::make_shared<GameState>();
  }
  void TearDown() override { GameState::instance.reset(); }

  // Achievements and statistics are kept here, not in the user's folder.
  SaveFolder saveFolder;
};

// A line of a night event, an entrant's script, the speech file or a day's
// night message that names a member of the family stands under conditions
// that the member is at home ("? Night/Absent !has <id>"): the dead are not
// spoken of as if they sat at the table, nor the niece before she has come
// (but by the events that bring her).
TEST_F(FamilyStoryTest, NoLineSpeaksOfAMemberWhoIsNotAtHome) {
  const TabParser nights = loc::Importer::getTabParser(data::Nights::kPath);
  const TabParser travelers = loc::Importer::getTabParser(data::Travelers::kPath);
  const TabParser speeches = loc::Importer::getTabParser(data::Speeches::kPath);
  const std::set<std::string> bringing = eventsBringingTheNiece(*nights.root);
  EXPECT_EQ(bringing, (std::set<std::string>{"NIECE_ARRIVES", "SISTER_LETTER"}));

  int32_t namingMembers = 0;
  const auto check = [&](const TabParser& parser, const std::string& file, bool nightFile) {
    for (const auto& block : parser.root->nodes) {
      std::vector<SaidLine> said;
      collectSaid(*block, file + ":" + block->params[0], {}, said);
      for (const SaidLine& line : said) {
        for (const std::string& id : membersNamed(line.text)) {
          ++namingMembers;
          if (nightFile && id == "niece" && bringing.count(block->params[0])) continue;
          EXPECT_TRUE(line.atHome.count(id)) << line.where << " speaks of " << id << " without \"? "
                                             << Family::kAbsentPath << " !has " << id << "\": " << line.text;
        }
      }
    }
  };
  check(nights, "Nights.txt", true);
  check(travelers, "Travelers.txt", false);
  // Speech lines and the day's night messages stand under no condition.
  std::vector<SaidLine> speech;
  for (const auto& block : speeches.root->nodes) {
    for (const auto& line : block->nodes)
      speech.push_back({block->params[0], StringUtil::join(line->params, " "), {}});
  }
  for (int32_t n = 1; n <= data::Days::getNumDays(); ++n) {
    for (const std::string& id : data::Days::getNightMessages(n))
      speech.push_back({id, Lang::text.get(id), {}});
  }
  for (const SaidLine& line : speech) {
    EXPECT_TRUE(membersNamed(line.text).empty()) << line.where << " speaks of the family: " << line.text;
  }
  EXPECT_GE(namingMembers, 40);
}

// Every night event of our story, applied in a family where one member is
// not at home (dead, or the niece before she has come), reports nothing and
// adds no line that names that member; with the family whole, the lines
// that name them are there. Played with and without the facts that open
// the events' other conditions.
TEST_F(FamilyStoryTest, EveryNightEventLeavesOutWhoIsNotAtHome) {
  const TabParser nights = loc::Importer::getTabParser(data::Nights::kPath);
  const std::set<std::string> bringing = eventsBringingTheNiece(*nights.root);
  const std::vector<Facts> openings = {
      {},
      {{"Game/Day12TravelerNews", "OLBRAM_THROUGH"},
       {"Game/Day15TravelerNews", "BRANKA_TURNED_AWAY"},
       {"Game/Day17TravelerNews", "SOREL_THROUGH"},
       {"Game/Day20TravelerNews", "PARCEL_DISARMED"},
       {"Night/Savings", "5"},
       {"Night/NumEscapePassports", "2"}},
  };
  std::map<std::string, int32_t> namedWhenHome;
  for (const Facts& opening : openings) {
    for (const auto& node : nights.root->nodes) {
      const std::string& id = node->params[0];
      // "" is the whole family, the niece come.
      for (const std::string& away : Strings{"", "wife", "son", "mil", "uncle", "niece"}) {
        SCOPED_TRACE(id + " without " + (away.empty() ? std::string("nobody") : away));
        GameState::instance = std::make_shared<GameState>();
        for (const auto& [path, text] : opening) GameState::instance->facts->setValueText(path, text);
        GameState::instance->facts->setValueText("Night/HaveNiece", "1");
        if (!away.empty()) GameState::instance->facts->setValueText("Night/" + away, kDead.at(away));
        Summary summary;
        summary.id = 10;
        summary.numProcessedTravelersPaid = 6;
        Family family(summary);
        const size_t messagesBefore = family.messages.size();
        const size_t linesBefore = family.budget.lines.size();
        family.applyEventWithId(id);
        Strings said(family.messages.begin() + static_cast<std::ptrdiff_t>(messagesBefore),
                     family.messages.end());
        for (size_t i = linesBefore; i < family.budget.lines.size(); ++i)
          said.push_back(family.budget.lines[i]->name);
        for (const std::string& line : said) {
          const std::set<std::string> named = membersNamed(line);
          if (away.empty()) {
            for (const std::string& member : named) ++namedWhenHome[member];
          } else if (!(away == "niece" && bringing.count(id))) {
            EXPECT_FALSE(named.count(away)) << line;
          }
        }
      }
    }
  }
  // With everyone at home, the nights speak of each of them.
  for (const std::string& member : kMemberIds) EXPECT_GE(namedWhenHome[member], 2) << member;
}

// Night 21 (the winter market): Květa wants to see the lights only when she
// is at home, Vojta wants chestnuts (and the ledger offers them) only when
// he is.
TEST_F(FamilyStoryTest, TheWinterMarketSpeaksOfWhoIsAtHome) {
  const Strings events = data::Days::getColumn(21).nightEventIds;
  ASSERT_NE(std::find(events.begin(), events.end(), "WINTER_MARKET"), events.end());
  struct Case {
    const char* what;
    Facts facts;
    bool kveta;
    bool vojta;
  };
  const std::vector<Case> cases = {
      {"all at home", {{"Night/HaveNiece", "1"}}, true, true},
      {"the niece never came", {}, false, true},
      {"the niece has died", {{"Night/HaveNiece", "1"}, {"Night/niece", kDead.at("niece")}}, false, true},
      {"the son has died", {{"Night/HaveNiece", "1"}, {"Night/son", kDead.at("son")}}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameState::instance = std::make_shared<GameState>();
    for (const auto& [path, text] : c.facts) GameState::instance->facts->setValueText(path, text);
    Summary summary;
    summary.id = 21;
    summary.numProcessedTravelersPaid = 6;
    summary.nightEventIds = events;
    Family family(summary);
    std::string report;
    for (const std::string& line : family.messages) report += line + "\n";
    EXPECT_EQ(report.find("Květa wants to see the lights") != std::string::npos, c.kveta) << report;
    EXPECT_EQ(report.find("Vojta wants chestnuts") != std::string::npos, c.vojta) << report;
    EXPECT_EQ(report.find("The winter market on the square.") != std::string::npos, c.kveta || c.vojta);
    const bool chestnuts =
        std::any_of(family.budget.lines.begin(), family.budget.lines.end(),
                    [](const auto& line) { return line->name == "Chestnuts at the market"; });
    EXPECT_EQ(chestnuts, c.vojta);
  }
}

// The last night of the story ends "served"; its supper's picture seats the
// whole family, the niece too, and shows only while all five are at home;
// with fewer, the soup alone.
TEST_F(FamilyStoryTest, TheLastSupperSeatsTheWholeFamily) {
  const int32_t last = data::Days::getNumDays();
  const auto pagesShown = [](const Facts& facts) {
    GameState::instance = std::make_shared<GameState>();
    for (const auto& [path, text] : facts) GameState::instance->facts->setValueText(path, text);
    Summary summary;
    summary.id = data::Days::getNumDays();
    summary.numProcessedTravelersPaid = 8;
    summary.nightEventIds = data::Days::getColumn(summary.id).nightEventIds;
    Family family(summary);
    family.applyBudget();
    EXPECT_EQ(family.wantEndId, std::optional<std::string>("served"));
    Strings images;
    for (const data::StoryPage& page : data::Ends::getPages(*data::Ends::getEnd("served"))) {
      const bool shows =
          !page.when || ExpressionTester::testWithGlue(page.whenTokens(), 0, [](const std::string& path) {
            return GameState::instance->facts->getValueText(path).value_or("");
          });
      if (shows) images.push_back(page.image);
    }
    return images;
  };
  ASSERT_GT(last, 1);
  const Strings whole = pagesShown({{"Night/HaveNiece", "1"}, {"Night/Savings", "100"}});
  EXPECT_NE(std::find(whole.begin(), whole.end(), "EndFamilyTable.png"), whole.end());
  EXPECT_EQ(std::find(whole.begin(), whole.end(), "EndSoupTable.png"), whole.end());
  std::vector<Facts> fewerAtHome = {{{"Night/Savings", "100"}}};  // the niece never came
  for (const std::string& away : kMemberIds)
    fewerAtHome.push_back(
        {{"Night/HaveNiece", "1"}, {"Night/Savings", "100"}, {"Night/" + away, kDead.at(away)}});
  for (const Facts& facts : fewerAtHome) {
    SCOPED_TRACE(testing::PrintToString(facts));
    const Strings fewer = pagesShown(facts);
    EXPECT_EQ(std::find(fewer.begin(), fewer.end(), "EndFamilyTable.png"), fewer.end());
    EXPECT_NE(std::find(fewer.begin(), fewer.end(), "EndSoupTable.png"), fewer.end());
  }

  // The table's picture places each member's portrait.
  const std::string art = kit::Files::readText(CHECKPOINT_SOURCE_DIR "/content/art/stories.art");
  const size_t table = art.find("picture intro/EndFamilyTable.png");
  ASSERT_NE(table, std::string::npos);
  const std::string block = art.substr(table, art.find("\npicture ", table + 1) - table);
  for (const char* portrait : {"fp-wife ", "fp-son ", "fp-mil-face ", "fp-uncle-face ", "fp-niece "}) {
    EXPECT_NE(block.find(std::string("place ") + portrait), std::string::npos) << portrait;
  }
}

// A cost that a night event changes (heat, rent) is on the ledger from the
// next night: tonight's was drawn up before the events. So the event says
// "from tomorrow", in English and in every shipped pack, and never that it
// costs more tonight.
TEST_F(FamilyStoryTest, ACostTheNightChangesIsOnTomorrowsLedgerAsItSays) {
  const std::map<std::string, std::string> costs = {{"Night/Heat", "budget_heat"},
                                                    {"Night/Rent", "budget_rent"}};
  const TabParser nights = loc::Importer::getTabParser(data::Nights::kPath);
  std::map<std::string, std::string> changing;  // event id -> the cost's path
  for (const auto& event : nights.root->nodes) {
    std::vector<const Node*> open = {event.get()};
    while (!open.empty()) {
      const Node* at = open.back();
      open.pop_back();
      if (at->params.size() == 3 && at->params[0] == "=" && costs.count(at->params[1]))
        changing[event->params[0]] = at->params[1];
      for (const auto& child : at->nodes) open.push_back(child.get());
    }
  }
  EXPECT_GE(changing.size(), 3u);

  const auto costOn = [](const Family& family, const std::string& textId) {
    for (const auto& line : family.budget.lines) {
      if (line->name == Lang::text.get(textId)) return line->cost;
    }
    ADD_FAILURE() << "no line " << textId;
    return 0;
  };
  for (const auto& [id, path] : changing) {
    SCOPED_TRACE(id);
    GameState::instance = std::make_shared<GameState>();
    GameState::instance->facts->setValueText("Night/HaveNiece", "1");
    Summary tonight;
    tonight.id = 10;
    tonight.numProcessedTravelersPaid = 8;
    Family family(tonight);
    const int32_t before = costOn(family, costs.at(path));
    family.applyEventWithId(id);
    EXPECT_EQ(costOn(family, costs.at(path)), before);
    family.applyBudget();
    Summary tomorrow = tonight;
    tomorrow.id = 11;
    const Family next(tomorrow);
    EXPECT_NE(costOn(next, costs.at(path)), before);
  }

  loc::Importer::setLocDir(CHECKPOINT_GAME_DIR "/loc/");
  const std::map<std::string, std::pair<Strings, Strings>> words = {
      {"en", {{"tomorrow"}, {"tonight", "this evening"}}},
      {"de", {{"morgen"}, {"heute nacht", "heute abend"}}},
  };
  for (const auto& [code, when] : words) {
    SCOPED_TRACE(code);
    ASSERT_NO_THROW(loc::Importer::load(code));
    const TabParser translated = loc::Importer::getTabParser(data::Nights::kPath);
    for (const auto& [id, path] : changing) {
      const auto event = translated.root->findNode(id);
      ASSERT_TRUE(event) << id;
      std::vector<SaidLine> said;
      collectSaid(*event, id, {}, said);
      ASSERT_FALSE(said.empty()) << id;
      // Every way the event can go tells when the cost changes.
      for (const SaidLine& line : said) {
        const std::string lower = StringUtil::toLowerAscii(line.text);
        for (const std::string& now : when.second)
          EXPECT_EQ(lower.find(now), std::string::npos) << id << ": " << line.text;
      }
      const std::string& tomorrow = when.first[0];
      const bool tells = std::any_of(said.begin(), said.end(), [&tomorrow](const SaidLine& line) {
        return StringUtil::toLowerAscii(line.text).find(tomorrow) != std::string::npos;
      });
      EXPECT_TRUE(tells) << id << " does not say that the cost changes from " << tomorrow;
    }
  }
}

}  // namespace
}  // namespace night
