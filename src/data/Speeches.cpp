#include "data/Speeches.h"

#include <algorithm>
#include <array>
#include <map>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "core/FileError.h"
#include "core/Node.h"
#include "core/Num.h"
#include "core/ParseError.h"
#include "core/Random.h"
#include "core/Regex.h"
#include "core/StringUtil.h"
#include "core/TabParser.h"
#include "data/SaidToday.h"
#include "facts/FactSet.h"
#include "facts/GameState.h"
#include "media/loc/Importer.h"

namespace data {

namespace {

struct SpeechesTable {
  bool loaded = false;
  // The file as its load named it, for errors.
  std::string fileName = Speeches::kPath;
  std::map<std::string, Response> responses;
};

SpeechesTable& speechesTable() {
  static SpeechesTable instance;
  return instance;
}

void loadIfNeeded() {
  if (!speechesTable().loaded) Speeches::load();
}

size_t pickSpeech(size_t count) {
  return std::min(count - 1,
                  static_cast<size_t>(Num::truncToInt(Random::next() * static_cast<double>(count))));
}

// How far a shown line is to be avoided (SaidToday::Weighing::weight): the
// lists as the day's facts hold them, read at the first line weighed (a
// line that nothing weighs reads none).
class Weigh {
 public:
  Weigh(SaidToday& said, booth::FactSet& dayFacts) : said_(said), dayFacts_(dayFacts) {}
  int32_t operator()(std::string_view line) {
    if (!lists_) lists_ = said_.weighing(dayFacts_);
    return lists_->weight(line);
  }

 private:
  SaidToday& said_;
  booth::FactSet& dayFacts_;
  std::optional<SaidToday::Weighing> lists_;
};

// One of `count` items, drawn uniformly among those of the least weight
// (`weightOf(i)`): one draw, as without weights, so that what else is drawn
// stays the same.
template <typename WeightOf>
size_t pickLightest(size_t count, WeightOf&& weightOf) {
  // A pool holds a few lines: their weights are kept on the stack.
  constexpr size_t kKept = 32;
  std::array<int32_t, kKept> kept{};
  std::vector<int32_t> more;
  if (count > kKept) more.resize(count);
  int32_t* const weights = count > kKept ? more.data() : kept.data();
  int32_t least = 0;
  size_t numLeast = 0;
  for (size_t i = 0; i < count; ++i) {
    weights[i] = weightOf(i);
    if (numLeast == 0 || weights[i] < least) {
      least = weights[i];
      numLeast = 0;
    }
    if (weights[i] == least) ++numLeast;
  }
  size_t nth = pickSpeech(numLeast);
  for (size_t i = 0; i < count; ++i) {
    if (weights[i] != least) continue;
    if (nth == 0) return i;
    --nth;
  }
  return 0;
}

// An alternative as it is shown: without its "@" and "~", the sex switches
// resolved. A view into the piece, or into `scratch` where a switch
// changes the words.
std::string_view shownLine(std::string_view piece, bool male, std::string& scratch) {
  std::string_view text = StringUtil::trimView(piece);
  if (!text.empty() && text[0] == '@') text = StringUtil::trimView(text.substr(1));
  if (!text.empty() && text.back() == '~') text.remove_suffix(1);
  if (text.find('[') == std::string_view::npos) return text;
  scratch = Speeches::applyGenderSwitches(std::string(text), male ? Gender::MALE : Gender::FEMALE);
  return scratch;
}

// The alternatives of one line: a line holds a few, kept on the stack.
class Pieces {
 public:
  void push_back(std::string_view piece) {
    if (size_ < kKept) {
      kept_[size_] = piece;
    } else {
      if (more_.empty()) more_.assign(kept_.begin(), kept_.end());
      more_.push_back(piece);
    }
    ++size_;
  }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::string_view operator[](size_t i) const { return size_ <= kKept ? kept_[i] : more_[i]; }

 private:
  static constexpr size_t kKept = 16;
  std::array<std::string_view, kKept> kept_{};
  std::vector<std::string_view> more_;
  size_t size_ = 0;
};

// Resolves the markers of a line into `out` (whose text holds the line):
// see Speech. With `weigh`, an entrant's alternatives steer clear of what
// it weighs.
void resolveLine(Speech& out, bool male, Weigh* weigh) {
  std::string& text = out.text;
  if (!text.empty() && text[0] == '@') {
    out.fromInspector = true;
    text.erase(0, 1);
  }
  if (text.find(';') != std::string::npos) {
    // The alternatives, trimmed, the empty ones left out (read in place:
    // most lines of a visit are one of several).
    Pieces pieces;
    StringUtil::forEachPiece(text, ';', [&pieces](std::string_view alternative) {
      const std::string_view piece = StringUtil::trimView(alternative);
      if (!piece.empty()) pieces.push_back(piece);
    });
    if (pieces.empty()) {
      // Alternatives that are all empty leave nothing to say.
      text.clear();
    } else {
      size_t pick = 0;
      if (weigh != nullptr && !out.fromInspector) {
        std::string scratch;
        pick = pickLightest(pieces.size(),
                            [&](size_t i) { return (*weigh)(shownLine(pieces[i], male, scratch)); });
      } else {
        pick = pickSpeech(pieces.size());
      }
      // The chosen one cut out of the line in place.
      const std::string_view chosen = pieces[pick];
      const size_t from = static_cast<size_t>(chosen.data() - text.data());
      text.erase(from + chosen.size());
      text.erase(0, from);
    }
    // Each alternative may be marked as the inspector's on its own.
    if (!text.empty() && text[0] == '@') {
      out.fromInspector = true;
      text = StringUtil::trim(text.substr(1));
    }
  }
  if (!text.empty() && text.back() == '~') {
    out.pauseAfter = true;
    text.pop_back();
  }
  if (text.find('[') != std::string::npos)
    text = Speeches::applyGenderSwitches(text, male ? Gender::MALE : Gender::FEMALE);
}

// The least weight among the alternatives of a candidate line; 0 for one
// that draws words of its own ("$" references and fact values) or is the
// inspector's.
int32_t candidateWeight(const std::string& text, bool male, Weigh& weigh) {
  if (text.find('$') != std::string::npos || (!text.empty() && text[0] == '@')) return 0;
  bool any = false;
  int32_t least = 0;
  std::string scratch;
  StringUtil::forEachPiece(text, ';', [&](std::string_view alternative) {
    if (StringUtil::trimView(alternative).empty()) return;
    const int32_t weight = weigh(shownLine(alternative, male, scratch));
    least = any ? std::min(least, weight) : weight;
    any = true;
  });
  return least;
}

std::string lookUp(const SpeechEnv& env, const std::string& path) {
  std::shared_ptr<booth::FactSet> facts = env.facts;
  if (path.rfind("Day/", 0) == 0) {
    facts = env.dayFacts;
  } else if (path.rfind("Game/", 0) == 0 || path.rfind("Night/", 0) == 0) {
    facts = GameState::instance ? GameState::instance->facts : nullptr;
  }
  if (!facts) return std::string();
  return facts->getValueText(path).value_or("");
}

std::string describeChain(const std::vector<std::string>& chain, const std::string& last) {
  std::string out;
  for (const std::string& each : chain) out += each + " > ";
  return out + last;
}

// The chain of responses and fact paths being expanded, to catch a loop.
struct Chain {
  std::vector<std::string> items;
  bool has(const std::string& item) const {
    return std::find(items.begin(), items.end(), item) != items.end();
  }
};

std::string expandVars(const SpeechEnv& env, const std::string& text, Chain& chain) {
  std::string out;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t open = text.find("${", pos);
    const size_t close = open == std::string::npos ? std::string::npos : text.find('}', open + 2);
    if (close == std::string::npos) break;
    out.append(text, pos, open - pos);
    const std::string path = text.substr(open + 2, close - open - 2);
    const std::string item = "${" + path + "}";
    if (chain.has(item))
      throw std::runtime_error("Speech refers to itself: " + describeChain(chain.items, item));
    chain.items.push_back(item);
    out += expandVars(env, lookUp(env, path), chain);
    chain.items.pop_back();
    pos = close + 1;
  }
  out.append(text, std::min(pos, text.size()), std::string::npos);
  return out;
}

// A new line with its markers resolved (see Speech), its alternatives
// weighed by `weigh` when given.
Speech makeSpeech(const std::string& text, const std::string& factPath, bool fromInspector, bool male,
                  Weigh* weigh) {
  Speech out;
  out.text = text;
  out.factPath = factPath;
  out.fromInspector = fromInspector;
  resolveLine(out, male, weigh);
  return out;
}

// `topLevel`: the line asked for, not one that a reference splices in
// (only a line that is said is weighed against what was said today).
Speech speech(const SpeechEnv& env, const std::optional<std::string>& givenId,
              const std::optional<std::string>& givenPath, Chain& chain, bool topLevel) {
  loadIfNeeded();
  std::string id = givenId.value_or("default");
  if (id.size() >= 2 && id[0] == '$' && id[1] != '{') id.erase(0, 1);
  const bool fromInspector = id.rfind("ask", 0) == 0;
  const bool male = env.travelerMale.value_or(false);
  // What the entrant says today steers clear of what was said before.
  std::optional<Weigh> weigh;
  if (topLevel && env.said != nullptr && env.dayFacts && !fromInspector)
    weigh.emplace(*env.said, *env.dayFacts);
  Weigh* weighing = weigh ? &*weigh : nullptr;
  const auto found = speechesTable().responses.find(id);
  if (found == speechesTable().responses.end()) {
    std::string text = id;
    std::string factPath = givenPath.value_or("");
    // Most such ids are plain words, which no bracket can follow.
    if (id.find('[') != std::string::npos) {
      Regex bracket("(.+?)\\[([^\\]]{3,})\\]", "");
      if (bracket.match(id)) {
        text = bracket.matched(1).value_or("");
        factPath = bracket.matched(2).value_or("");
      }
    }
    return makeSpeech(expandVars(env, text, chain), factPath, fromInspector, male, weighing);
  }
  if (chain.has(id)) throw std::runtime_error("Speech refers to itself: " + describeChain(chain.items, id));
  chain.items.push_back(id);
  const Response& response = found->second;
  const std::string factPath = givenPath ? *givenPath : response.factPath.value_or("");
  const std::string value = factPath.empty() ? std::string() : lookUp(env, factPath);
  std::vector<const Response::Say*> candidates;
  for (const Response::Say& say : response.says) {
    if (say.when && *say.when != value) continue;
    if (say.expression && !(env.testExpression && env.testExpression(*say.expression))) continue;
    candidates.push_back(&say);
  }
  if (candidates.empty()) {
    chain.items.pop_back();
    return Speech();
  }
  const size_t pick =
      weighing != nullptr && candidates.size() > 1
          ? pickLightest(candidates.size(),
                         [&](size_t i) { return candidateWeight(candidates[i]->text, male, *weighing); })
          : pickSpeech(candidates.size());
  const std::string& chosen = candidates[pick]->text;
  std::string text;
  size_t pos = 0;
  while (pos < chosen.size()) {
    const size_t dollar = chosen.find('$', pos);
    if (dollar == std::string::npos) break;
    if (dollar + 1 < chosen.size() && chosen[dollar + 1] == '{') {
      text.append(chosen, pos, dollar + 2 - pos);
      pos = dollar + 2;
      continue;
    }
    text.append(chosen, pos, dollar - pos);
    const size_t end = std::min(chosen.find(' ', dollar), chosen.size());
    const std::string reference = chosen.substr(dollar + 1, end - dollar - 1);
    const std::optional<std::string> path = factPath.empty() ? std::nullopt : std::optional(factPath);
    text += speech(env, reference, path, chain, false).text;
    pos = end;
  }
  if (pos < chosen.size()) text.append(chosen, pos, std::string::npos);
  text = expandVars(env, text, chain);
  chain.items.pop_back();
  return makeSpeech(text, factPath, fromInspector, male, weighing);
}

}  // namespace

Speech::Speech(const std::string& text_, const std::string& factPath_, bool fromInspector_, bool male)
    : text(text_), factPath(factPath_), fromInspector(fromInspector_) {
  resolveLine(*this, male, nullptr);
}

Response::Response(const Node& node) {
  id = node.params.empty() ? std::string() : node.params[0];
  if (node.params.size() > 1) factPath = node.params[1];
  for (const auto& child : node.nodes) {
    Say say;
    size_t i = 0;
    const auto& tokens = child->params;
    if (i < tokens.size() && !tokens[i].empty() && tokens[i][0] == '=') say.when = tokens[i++].substr(1);
    if (i < tokens.size() && !tokens[i].empty() && tokens[i][0] == '?')
      say.expression = tokens[i++].substr(1);
    for (; i < tokens.size(); ++i) {
      if (!say.text.empty()) say.text += " ";
      say.text += tokens[i];
    }
    says.push_back(std::move(say));
  }
}

namespace {

void readTree(const TabParser& parser, const std::string& fileName) {
  SpeechesTable next;
  next.loaded = true;
  next.fileName = fileName;
  for (const auto& node : parser.root->nodes) {
    Response response(*node);
    next.responses.insert_or_assign(response.id, std::move(response));
  }
  speechesTable() = std::move(next);
}

}  // namespace

void Speeches::load() {
  try {
    readTree(loc::Importer::getTabParser(kPath, &Speeches::load), loc::Importer::describePath(kPath));
  } catch (const ParseError& e) {
    throw fileError(loc::Importer::describePath(kPath), e);
  }
}

void Speeches::loadText(const std::string& text, const std::string& fileName) {
  try {
    readTree(TabParser(text), fileName);
  } catch (const ParseError& e) {
    throw fileError(fileName, e);
  }
}

bool Speeches::hasSpeech(const std::string& id) {
  loadIfNeeded();
  return speechesTable().responses.count(id) != 0;
}

Speech Speeches::getSpeech(const SpeechEnv& env, const std::optional<std::string>& id,
                           const std::optional<std::string>& factPath) {
  Chain chain;
  return speech(env, id, factPath, chain, true);
}

std::string Speeches::expandComplexVars(const SpeechEnv& env, const std::string& text) {
  Chain chain;
  return expandVars(env, text, chain);
}

std::string Speeches::applyGenderSwitches(const std::string& text, Gender gender) {
  static const std::pair<const char*, Gender> kTags[] = {
      {"m", Gender::MALE}, {"f", Gender::FEMALE}, {"x", Gender::MIXED}};
  // Most lines have no switch at all.
  if (text.find('[') == std::string::npos) return text;
  std::string out = text;
  for (const auto& [tag, which] : kTags) {
    const std::string open = std::string("[") + tag + "]";
    if (out.find(open) == std::string::npos) continue;
    Regex span("\\[" + std::string(tag) + "\\](.*?)\\[/" + tag + "\\]", "g");
    out = span.replace(out, which == gender ? "$1" : "");
  }
  return out;
}

std::vector<std::string> Speeches::getIds() {
  loadIfNeeded();
  std::vector<std::string> ids;
  for (const auto& [id, response] : speechesTable().responses) ids.push_back(id);
  return ids;
}

const Response* Speeches::findResponse(const std::string& id) {
  loadIfNeeded();
  const auto found = speechesTable().responses.find(id);
  return found == speechesTable().responses.end() ? nullptr : &found->second;
}

std::vector<std::string> Speeches::getErrors() {
  loadIfNeeded();
  const SpeechesTable& table = speechesTable();
  if (!table.responses.empty()) return {};
  return {table.fileName +
          ": no speech to say (the file holds none); every line said in the booth would show its id"};
}

void Speeches::reset() { speechesTable() = SpeechesTable(); }

}  // namespace data
