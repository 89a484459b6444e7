// Wraps PCRE2 for 8-bit text; the width macro must precede the include of pcre2.h. The constructor
// turns option letters into flags and takes the compiled pattern from a shared cache, and every
// search goes through run. run leaves byte offsets in groups_, with which the matched functions
// cut their answers out of subject_, so a search must have succeeded before them. map, on which
// replace is built, and split call run repeatedly from a moving position. subjectVersion_ lets map
// notice that its callback searched again with the same object.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "core/Regex.h"

#include <pcre2.h>

#include <stdexcept>
#include <string>
#include <unordered_map>

// Sole owner of the PCRE2 code; copying is deleted because two owners would free it twice. Sharing
// goes through shared_ptr.
struct Regex::Compiled {
  pcre2_code* code = nullptr;
  uint32_t groupCount = 0;

  Compiled() = default;
  Compiled(const Compiled&) = delete;
  Compiled& operator=(const Compiled&) = delete;
  ~Compiled() {
    if (code != nullptr) pcre2_code_free(code);
  }
};

namespace {

// Enough for every pattern of the data files many times over; when it
// fills up it simply starts again.
constexpr size_t kCacheLimit = 256;

std::unordered_map<std::string, std::shared_ptr<Regex::Compiled>>& cache() {
  static std::unordered_map<std::string, std::shared_ptr<Regex::Compiled>> instance;
  return instance;
}

// One match data for all the patterns of a thread, grown to the most
// groups asked for. pcre2 keeps the frames of a match in its match data
// for the next (20 kB and more), so one match data for each compiled
// pattern held that much for every pattern ever matched. The groups are
// copied out right after each match.
class SharedMatchData {
 public:
  SharedMatchData() = default;
  SharedMatchData(const SharedMatchData&) = delete;
  SharedMatchData& operator=(const SharedMatchData&) = delete;
  ~SharedMatchData() {
    if (data_ != nullptr) pcre2_match_data_free(data_);
  }
  pcre2_match_data* forGroups(uint32_t groupCount) {
    // One pair more than the groups, for the whole match: 2 groups need 3 pairs.
    if (data_ == nullptr || pairs_ < groupCount + 1) {
      pcre2_match_data* grown = pcre2_match_data_create(groupCount + 1, nullptr);
      if (grown == nullptr) throw std::bad_alloc();
      // The old block goes only after the new one exists, so a failed allocation leaves this
      // object usable.
      if (data_ != nullptr) pcre2_match_data_free(data_);
      data_ = grown;
      pairs_ = groupCount + 1;
    }
    return data_;
  }

 private:
  pcre2_match_data* data_ = nullptr;
  uint32_t pairs_ = 0;
};

// The next match of any pattern on this thread overwrites the data returned here, so callers must
// copy what they need first.
pcre2_match_data* matchDataFor(uint32_t groupCount) {
  thread_local SharedMatchData shared;
  return shared.forGroups(groupCount);
}

std::string errorText(int code) {
  PCRE2_UCHAR buffer[256];
  if (pcre2_get_error_message(code, buffer, sizeof buffer) < 0) return "error " + std::to_string(code);
  return reinterpret_cast<const char*>(buffer);
}

std::shared_ptr<Regex::Compiled> compile(const std::string& pattern, uint32_t flags) {
  // The flags are digits only, so the first slash ends them and the pattern may contain slashes
  // itself without two keys colliding.
  std::string key = std::to_string(flags);
  key += '/';
  key += pattern;
  auto& shared = cache();
  if (auto found = shared.find(key); found != shared.end()) return found->second;

  int error = 0;
  PCRE2_SIZE offset = 0;
  pcre2_code* code =
      pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                    flags | PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF, &error, &offset, nullptr);
  // Thrown before anything is stored, so an invalid pattern never enters the cache.
  if (code == nullptr) {
    throw std::runtime_error("Invalid regular expression \"" + pattern + "\": " + errorText(error) +
                             " at offset " + std::to_string(offset));
  }
  auto compiled = std::make_shared<Regex::Compiled>();
  compiled->code = code;
  pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &compiled->groupCount);
  // This drops only the cache's references; Regex objects hold their own and keep working. The
  // same goes for reset.
  if (shared.size() >= kCacheLimit) shared.clear();
  shared.emplace(std::move(key), compiled);
  return compiled;
}

}  // namespace

Regex::Regex(std::string pattern, std::string_view options) : pattern_(std::move(pattern)) {
  uint32_t flags = 0;
  for (const char letter : options) {
    switch (letter) {
      case 'i':
        flags |= PCRE2_CASELESS;
        break;
      case 'm':
        flags |= PCRE2_MULTILINE;
        break;
      case 's':
        flags |= PCRE2_DOTALL;
        break;
      // Accepted without effect, since compile turns UTF on for every pattern.
      case 'u':
        break;
      case 'g':
        // Not a compile flag: patterns with and without it share a cache entry, and only map and
        // split look at it.
        global_ = true;
        break;
      default:
        throw std::runtime_error("Invalid regular expression option \"" + std::string(1, letter) +
                                 "\" in \"" + std::string(options) + "\" for \"" + pattern_ + "\"");
    }
  }
  compiled_ = compile(pattern_, flags);
}

// Searches subject_ from pos up to end, which must satisfy pos <= end <= size. Clearing groups_
// first means that a failed or throwing search leaves no old match to read.
bool Regex::run(size_t pos, size_t end) {
  groups_.clear();
  pcre2_match_data* data = matchDataFor(compiled_->groupCount);
  const int rc =
      pcre2_match(compiled_->code, reinterpret_cast<PCRE2_SPTR>(subject_.data()), end, pos, 0, data, nullptr);
  if (rc == PCRE2_ERROR_NOMATCH) return false;
  if (rc < 0) {
    throw std::runtime_error("Regular expression \"" + pattern_ + "\" failed: " + errorText(rc));
  }
  const PCRE2_SIZE* vector = pcre2_get_ovector_pointer(data);
  // The shared match data may have more pairs than this pattern uses, so only its own are copied:
  // 2 groups give 6 offsets.
  groups_.assign(vector, vector + 2 * (compiled_->groupCount + 1));
  for (size_t& g : groups_) {
    if (g == PCRE2_UNSET) g = std::string::npos;
  }
  return true;
}

bool Regex::match(std::string_view text) {
  subject_.assign(text);
  ++subjectVersion_;
  return run(0, subject_.size());
}

bool Regex::matchSub(std::string_view text, size_t pos, std::optional<size_t> len) {
  subject_.assign(text);
  ++subjectVersion_;
  if (pos > subject_.size()) {
    groups_.clear();
    return false;
  }
  // Compared by subtraction because pos + *len could overflow. With 10 bytes and pos 4, a len of 3
  // ends at 7 and a len of 9 at 10.
  const size_t end = len && *len < subject_.size() - pos ? pos + *len : subject_.size();
  return run(pos, end);
}

void Regex::requireMatch() const {
  // A successful run leaves at least two offsets, so an empty groups_ means no match.
  if (groups_.empty()) throw std::runtime_error("No match of \"" + pattern_ + "\" to read");
}

std::optional<std::string> Regex::matched(int32_t group) const {
  requireMatch();
  if (group < 0 || static_cast<size_t>(group) > compiled_->groupCount) {
    throw std::runtime_error("No group " + std::to_string(group) + " in \"" + pattern_ + "\"");
  }
  const size_t start = groups_[2 * static_cast<size_t>(group)];
  const size_t end = groups_[2 * static_cast<size_t>(group) + 1];
  // A group that took no part in the match gives nothing, unlike one that matched an empty text.
  if (start == std::string::npos) return std::nullopt;
  return subject_.substr(start, end - start);
}

std::string Regex::matchedLeft() const {
  requireMatch();
  return subject_.substr(0, groups_[0]);
}

std::string Regex::matchedRight() const {
  requireMatch();
  return subject_.substr(groups_[1]);
}

Regex::Position Regex::matchedPos() const {
  requireMatch();
  return {groups_[0], groups_[1] - groups_[0]};
}

namespace {

// The length of the UTF-8 sequence at `pos`, so that an empty match moves
// on by a whole character.
size_t charLength(const std::string& text, size_t pos) {
  // Starts at 1 so that the caller moves on even from a stray continuation byte.
  size_t len = 1;
  while (pos + len < text.size() && (static_cast<unsigned char>(text[pos + len]) & 0xC0) == 0x80) ++len;
  return len;
}

}  // namespace

// Copies the text between matches and puts the callback's result in place of each match. With
// option g, "x*" over "ab" and a callback giving "-" yields "-a-b-": one empty match before each
// letter and one at the end.
std::string Regex::map(std::string_view text, const std::function<std::string(Regex&)>& f) {
  subject_.assign(text);
  ++subjectVersion_;
  // The callback may search again with this object; work on a copy and
  // put it back when the callback changed it.
  const std::string subject = subject_;
  uint64_t version = subjectVersion_;
  std::string out;
  size_t pos = 0;
  while (pos <= subject.size()) {
    if (subjectVersion_ != version) {
      subject_ = subject;
      version = subjectVersion_;
    }
    if (!run(pos, subject.size())) break;
    // Taken before the callback runs, since a search inside it overwrites groups_.
    const size_t start = groups_[0];
    const size_t end = groups_[1];
    out.append(subject, pos, start - pos);
    out += f(*this);
    if (end == start) {
      // An empty match: keep the next character and search after it.
      if (end >= subject.size()) {
        pos = subject.size() + 1;
        break;
      }
      const size_t len = charLength(subject, end);
      out.append(subject, end, len);
      pos = end + len;
    } else {
      pos = end;
    }
    if (!global_) break;
  }
  // Appends what follows the last match, or the whole text when nothing matched.
  if (pos < subject.size()) out.append(subject, pos, std::string::npos);
  if (subjectVersion_ != version) subject_ = subject;
  return out;
}

// Expands "$0" to "$9" and "$$" in by for each match. Only one digit is read, so "$12" is group 1
// followed by "2"; a "$" before anything else, or at the end, stays as it is.
std::string Regex::replace(std::string_view text, std::string_view by) {
  return map(text, [by](Regex& re) {
    std::string out;
    for (size_t i = 0; i < by.size(); ++i) {
      const char c = by[i];
      if (c == '$' && i + 1 < by.size()) {
        const char next = by[i + 1];
        if (next == '$') {
          out += '$';
          ++i;
          continue;
        }
        if (next >= '0' && next <= '9') {
          const auto group = static_cast<uint32_t>(next - '0');
          // A number beyond the pattern's groups, or a group that did not take part, adds nothing,
          // but its two characters are still consumed.
          if (group <= re.compiled_->groupCount) {
            const size_t start = re.groups_[2 * group];
            if (start != std::string::npos) out.append(re.subject_, start, re.groups_[2 * group + 1] - start);
          }
          ++i;
          continue;
        }
      }
      out += c;
    }
    return out;
  });
}

// Cuts at each match with option g, otherwise at the first only: "," over "a,,b" gives "a", "",
// "b" or "a", ",b". The result has at least one piece, even for an empty text.
std::vector<std::string> Regex::split(std::string_view text) {
  subject_.assign(text);
  ++subjectVersion_;
  std::vector<std::string> pieces;
  size_t pieceStart = 0;
  size_t pos = 0;
  while (pos <= subject_.size() && run(pos, subject_.size())) {
    const size_t start = groups_[0];
    const size_t end = groups_[1];
    if (end == start) {
      // An empty match splits nowhere; look again one character on.
      if (start >= subject_.size()) break;
      // Only pos moves; pieceStart stays, so the skipped character remains part of the current
      // piece.
      pos = start + charLength(subject_, start);
      continue;
    }
    pieces.push_back(subject_.substr(pieceStart, start - pieceStart));
    pieceStart = end;
    pos = end;
    if (!global_) break;
  }
  pieces.push_back(subject_.substr(pieceStart));
  // The offsets of the last cut are dropped, so matched throws after a split.
  groups_.clear();
  return pieces;
}

void Regex::reset() { cache().clear(); }

size_t Regex::cacheSize() { return cache().size(); }
