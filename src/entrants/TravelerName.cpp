/*
 * Draws entrants' names, prints them and derives wrong ones from them. Aliases and typos decode
 * the UTF-8 text to code points, change or drop one and encode the rest again, so an accented
 * letter counts as one character. makeAlias works from swap sets kept in one shared state, rebuilt
 * when the language text changes, and falls back to makeTypo where no set applies. The getRandom
 * methods leave this name as it is and return a copy.
 */
#include "entrants/TravelerName.h"

#include <algorithm>
#include <optional>
#include <set>
#include <utility>

#include "core/Num.h"
#include "core/Random.h"
#include "core/StringUtil.h"
#include "core/Util.h"
#include "data/Names.h"
#include "media/Lang.h"

namespace booth {

namespace {

struct SwapState {
  bool built = false;
  std::optional<std::string> langText;
  std::vector<std::vector<int32_t>> sets;
};

SwapState& swapState() {
  static SwapState instance;
  return instance;
}

// An index in 0 ... count - 1 from one draw.
size_t pick(size_t count) {
  // count must be at least 1, since count - 1 would wrap around at 0. The cap keeps the index in
  // range should the product reach count.
  return std::min(count - 1,
                  static_cast<size_t>(Num::truncToInt(Random::next() * static_cast<double>(count))));
}

void buildSwapSets() {
  SwapState& state = swapState();
  const std::optional<std::string> langText = Lang::text.resolve("env_typochars");
  // A fresh state holds no text, just like a language without one; without the built flag the two
  // would match and the sets would stay empty.
  if (state.built && state.langText == langText) return;
  const std::string all = langText.value_or("") + "," + TravelerName::kDefaultSwapSets;
  std::vector<std::string> words = StringUtil::splitAndTrim(all, ",");
  // Upper-cased sets stand beside the others, so a capital is swapped for a capital: "ck" also
  // yields "CK".
  for (const std::string& upper : StringUtil::splitAndTrim(StringUtil::toUpperCaseU(all), ",")) {
    words.push_back(upper);
  }
  std::set<std::vector<int32_t>> seen;
  std::vector<std::vector<int32_t>> sets;
  for (const std::string& word : words) {
    std::vector<int32_t> codes = StringUtil::utf8ToUtf32(word);
    // std::unique and the binary searches in makeAlias both need sorted codes. Sorting also makes
    // "ck" and "kc" equal, so that the second is dropped below instead of doubling its chance of
    // being drawn.
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    // A set needs two different letters to swap one for another.
    if (codes.size() < 2) continue;
    if (seen.insert(codes).second) sets.push_back(std::move(codes));
  }
  state.sets = std::move(sets);
  state.langText = langText;
  state.built = true;
}

// Any other character, an apostrophe included, passes as a letter in makeTypo.
bool isNonLetter(int32_t code) { return code == '-' || code == '.' || code == ' '; }

}  // namespace

TravelerName::TravelerName(bool male_, std::string first_, std::string last_)
    : first(std::move(first_)), last(std::move(last_)), male(male_) {}

TravelerName& TravelerName::randomize() {
  const data::Names::Name name = data::Names::get(male);
  first = name.first;
  last = name.last;
  return *this;
}

std::string TravelerName::getFormatted(const std::string& format) const {
  if (format == "Last, First") return last + ", " + first;
  if (format == "FIRST LAST") return StringUtil::toUpperCaseU(first + " " + last);
  if (format == "LAST,/FIRST") return StringUtil::toUpperCaseU(last + ",\n" + first);
  if (format == "FIRST/LAST") return StringUtil::toUpperCaseU(first + "\n" + last);
  return first + " " + last;
}

bool TravelerName::isEqual(const TravelerName& other) const {
  return first == other.first && last == other.last;
}

TravelerName TravelerName::getRandomAlias() const {
  TravelerName copy(male, first, last);
  const double r = Random::next();
  if (male) {
    if (r < 0.5) {
      copy.first = makeAlias(first);
    } else {
      copy.last = makeAlias(last);
    }
  } else if (r < 0.333) {
    copy.first = makeAlias(first);
  } else if (r < 0.666) {
    copy.last = makeAlias(last);
  } else {
    // A married name: another family name, never the one she has (the
    // pool may draw it again).
    for (int attempt = 0; attempt < 100 && copy.last == last; ++attempt)
      copy.last = data::Names::get(false).last;
    // Reached with the same last name only after 100 draws repeated it. An empty last name stays
    // empty even here.
    if (copy.last == last) copy.last = makeAlias(last);
  }
  return copy;
}

TravelerName TravelerName::getRandomInvalidatedImp() const {
  const double r = Random::next();
  TravelerName out(male, first, last);
  if (r < 0.5) {
    // First and last name come from separate draws, so they need not belong to the same pool
    // entry. Either may repeat the present name, which is why getRandomInvalidated compares and
    // tries again.
    out.first = data::Names::get(male).first;
    out.last = data::Names::get(male).last;
  } else if (r < 0.75) {
    out.first = data::Names::get(male).first;
  } else {
    out.last = data::Names::get(male).last;
  }
  return out;
}

TravelerName TravelerName::getRandomInvalidated() const {
  for (int attempt = 0; attempt < 1000; ++attempt) {
    TravelerName out = getRandomInvalidatedImp();
    if (!isEqual(out)) return out;
  }
  // The pools hold nothing but this name.
  TravelerName out(male, first, makeTypo(last));
  // makeTypo shortens every text but an empty one, so the names are still equal here only when
  // last is empty.
  if (!isEqual(out)) return out;
  out = TravelerName(male, "First", "Last");
  if (!isEqual(out)) return out;
  return TravelerName(male, "Last", "First");
}

// Draws a position, then one of the sets holding its letter, then another letter of that set. With
// the built-in sets, "Lucy" can change at all four positions; if the u is drawn, the sets are
// "aeiou" and "iuy", and the latter gives "Licy" or "Lycy".
std::string TravelerName::makeAlias(const std::string& text) {
  buildSwapSets();
  const auto& sets = swapState().sets;
  std::vector<int32_t> codes = StringUtil::utf8ToUtf32(text);
  std::vector<size_t> positions;
  for (size_t i = 0; i < codes.size(); ++i) {
    for (const auto& set : sets) {
      if (std::binary_search(set.begin(), set.end(), codes[i])) {
        positions.push_back(i);
        // A letter found in several sets is still listed once, so each position has the same
        // chance.
        break;
      }
    }
  }
  if (positions.empty()) return makeTypo(text);
  const size_t p = positions[pick(positions.size())];
  std::vector<const std::vector<int32_t>*> candidates;
  for (const auto& set : sets) {
    if (std::binary_search(set.begin(), set.end(), codes[p])) candidates.push_back(&set);
  }
  // There is at least one candidate, because positions lists only letters that some set holds.
  const std::vector<int32_t>& set = *candidates[pick(candidates.size())];
  // Every set has another letter; draw among the others so the draw ends.
  std::vector<int32_t> others;
  for (int32_t code : set) {
    if (code != codes[p]) others.push_back(code);
  }
  codes[p] = others[pick(others.size())];
  std::string out = StringUtil::utf32ToUtf8(codes);
  return out == text ? makeTypo(text) : out;
}

std::string TravelerName::makeTypo(const std::string& text) {
  std::vector<int32_t> codes = StringUtil::utf8ToUtf32(text);
  const auto n = static_cast<int32_t>(codes.size());
  // An empty text has nothing to lose.
  if (n == 0) return text;
  const auto at = [&](int32_t i) { return i >= 0 && i < n ? codes[static_cast<size_t>(i)] : 0; };
  int32_t k = 0;
  for (int attempt = 0; attempt < 10000; ++attempt) {
    // For "Anna" n is 4 and the range 1 to 2.9999, so k is 1 or 2 and the ends stay. If no draw
    // suits, as in "A-B-C", the last k tried is used.
    k = Num::truncToInt(Util::lerp(1, n - 1 - 0.0001, Random::next()));
    if (!isNonLetter(at(k)) && !isNonLetter(at(k - 1))) break;
  }
  k = std::clamp(k, 0, n - 1);
  codes.erase(codes.begin() + k);
  return StringUtil::utf32ToUtf8(codes);
}

// With "A1B2", the ten digits as candidates and n = 1, the 1 is passed over and the 2 becomes
// another digit. A negative n acts like 0.
std::string TravelerName::changeCandidateChar(const std::string& text, const std::string& candidates,
                                              int32_t n) {
  std::vector<int32_t> codes = StringUtil::utf8ToUtf32(text);
  const std::vector<int32_t> pool = StringUtil::utf8ToUtf32(candidates);
  int32_t seen = 0;
  for (int32_t& code : codes) {
    if (std::find(pool.begin(), pool.end(), code) == pool.end()) continue;
    if (seen++ < n) continue;
    std::vector<int32_t> others;
    for (int32_t c : pool) {
      if (c != code) others.push_back(c);
    }
    if (others.empty()) return text;
    code = others[pick(others.size())];
    return StringUtil::utf32ToUtf8(codes);
  }
  return text;
}

// The reference is to the shared list, whose contents are replaced when a later call finds another
// language text or reset() runs.
const std::vector<std::vector<int32_t>>& TravelerName::getSwapSets() {
  buildSwapSets();
  return swapState().sets;
}

void TravelerName::reset() { swapState() = SwapState(); }

}  // namespace booth
