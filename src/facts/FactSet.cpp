/*
 * Keeps facts in a map ordered by path, and reads, writes, merges, copies, hashes and prints them.
 * The typed setters build a new value and pass it to set, while the typed getters parse the stored
 * text on each call. New, removed or exchanged entries are followed or preceded by relaid(), but a
 * new value inside an existing fact is not. The path order makes prefix ranges contiguous and the
 * printed text independent of the order of insertion.
 */
#include "facts/FactSet.h"

#include <cstdint>
#include <iterator>
#include <stdexcept>

#include "core/CompactXml.h"
#include "core/Trace.h"
#include "kit/Digest.h"

namespace booth {

uint64_t FactSet::nextStamp() {
  // Counted on the game's one thread; 64 bits never wrap.
  static uint64_t last = 0;
  // Counting up before returning makes the first stamp 1, so 0 is never handed out.
  return ++last;
}

FactSet::FactSet(const FactSet& other) { copyFrom(other); }

FactSet& FactSet::operator=(const FactSet& other) {
  // Without this test the swap would empty the source before it is copied.
  if (this != &other) {
    Map old;
    old.swap(facts_);
    copyFrom(other);
    relaid();
  }
  return *this;
}

FactSet::FactSet(FactSet&& other) noexcept : facts_(std::move(other.facts_)) {
  // A moved-from map is valid but its content is unspecified, so clear() makes the source surely
  // empty.
  other.facts_.clear();
  other.relaid();
}

FactSet& FactSet::operator=(FactSet&& other) noexcept {
  if (this != &other) {
    facts_ = std::move(other.facts_);
    other.facts_.clear();
    relaid();
    other.relaid();
  }
  return *this;
}

void FactSet::copyFrom(const FactSet& other) {
  // Copying the value objects too keeps a display text set through one
  // store from showing in the other.
  for (const auto& [path, fact] : other.facts_) {
    // The source is walked in path order, so the end is the right hint each time. This relies on
    // facts_ being empty at the start, because emplace_hint does not replace an existing entry.
    facts_.emplace_hint(facts_.end(), path, std::make_shared<Fact>(fact->path(), fact->value()->copy()));
  }
}

std::shared_ptr<Fact> FactSet::get(const std::string& path, bool create) {
  const auto it = facts_.find(path);
  if (it != facts_.end()) return it->second;
  if (!create) return nullptr;
  auto fact = std::make_shared<Fact>(path);
  facts_.emplace(path, fact);
  relaid();
  return fact;
}

std::shared_ptr<Fact> FactSet::set(const std::string& path, std::shared_ptr<FactValue> value) {
  // A new path gets a null slot, which tells the two cases apart. An existing fact object stays in
  // place, so whoever shares it sees the new value.
  auto& slot = facts_[path];
  if (slot) {
    slot->setValue(std::move(value));
  } else {
    slot = std::make_shared<Fact>(path, std::move(value));
    relaid();
  }
  return slot;
}

bool FactSet::has(const std::string& path) const { return facts_.count(path) != 0; }

std::shared_ptr<FactValue> FactSet::getValue(const std::string& path) const {
  const auto it = facts_.find(path);
  // Null means the path is absent, since a present fact always has a value.
  return it == facts_.end() ? nullptr : it->second->value();
}

std::optional<std::string> FactSet::getValueText(const std::string& path,
                                                 const std::optional<std::string>& defaultValue) const {
  const auto it = facts_.find(path);
  if (it == facts_.end()) return defaultValue;
  return it->second->value()->text();
}

std::optional<std::string> FactSet::getValueLocalizedText(
    const std::string& path, const std::optional<std::string>& defaultValue) const {
  const auto it = facts_.find(path);
  if (it == facts_.end()) return defaultValue;
  return it->second->value()->localizedText();
}

int32_t FactSet::getValueInt(const std::string& path, int32_t defaultValue) const {
  const auto it = facts_.find(path);
  if (it == facts_.end()) return defaultValue;
  // The default covers an absent path only; a present text goes to parseInt whatever it holds.
  return FactValue::parseInt(it->second->value()->text());
}

double FactSet::getValueFloat(const std::string& path, double defaultValue) const {
  const auto it = facts_.find(path);
  if (it == facts_.end()) return defaultValue;
  return FactValue::parseFloat(it->second->value()->text());
}

std::vector<std::string> FactSet::getValueStringArray(const std::string& path,
                                                      std::string_view separator) const {
  const auto it = facts_.find(path);
  if (it == facts_.end()) return {};
  return FactValue::parseStringArray(it->second->value()->text(), separator);
}

std::shared_ptr<Fact> FactSet::setValueText(const std::string& path, const std::string& text) {
  // A fresh value object is made instead of altering the old one, which other facts may share
  // through Fact::clone.
  return set(path, std::make_shared<FactValue>(text));
}

std::shared_ptr<Fact> FactSet::setValueInt(const std::string& path, int32_t value) {
  return set(path, FactValue::makeInt(value));
}

std::shared_ptr<Fact> FactSet::setValueFloat(const std::string& path, double value) {
  return set(path, FactValue::makeFloat(value));
}

std::shared_ptr<Fact> FactSet::setValueStringArray(const std::string& path,
                                                   const std::vector<std::string>& items,
                                                   std::string_view separator) {
  return set(path, FactValue::makeStringArray(items, separator));
}

void FactSet::incInt(const std::string& path, int32_t amount) {
  const auto it = facts_.find(path);
  // An absent fact counts as 0, so adding 5 creates it as 5. The sum is taken unsigned, where
  // overflow wraps instead of being undefined: 2147483647 plus 1 stores -2147483648.
  const int32_t old = it == facts_.end() ? 0 : FactValue::parseInt(it->second->value()->text());
  set(path,
      FactValue::makeInt(static_cast<int32_t>(static_cast<uint32_t>(old) + static_cast<uint32_t>(amount))));
}

void FactSet::add(std::shared_ptr<Fact> fact) {
  if (!fact) return;
  relaid();
  std::string path = fact->path();
  // Facts added in path order (a store's facts taken over one by one) go
  // straight to the end.
  if (facts_.empty() || facts_.rbegin()->first < path) {
    facts_.emplace_hint(facts_.end(), std::move(path), std::move(fact));
    return;
  }
  // Reached also when the path equals the last key. The fact object itself is exchanged here, so
  // holders of the old one are no longer tied to the store.
  facts_[path] = std::move(fact);
}

bool FactSet::addIfMissing(const std::string& path, std::shared_ptr<FactValue> value) {
  // One lookup both tests the path and makes the slot. An existing fact is left alone and the
  // value is dropped.
  const auto [it, added] = facts_.try_emplace(path);
  if (added) {
    it->second = std::make_shared<Fact>(path, std::move(value));
    relaid();
  }
  return added;
}

FactSet::Range FactSet::withPrefix(std::string_view prefix) const {
  // Paths with a common prefix lie side by side, so the walk can stop at the first mismatch. The
  // prefix is plain text: "Game" would also take "Games/x", and an empty prefix takes the whole
  // store.
  const auto first = facts_.lower_bound(prefix);
  auto last = first;
  while (last != facts_.end() && std::string_view(last->first).starts_with(prefix)) ++last;
  return {first, last};
}

bool FactSet::addIfMissing(const std::string& path, std::shared_ptr<FactValue> value, Hint& hint) {
  // The first key not below the path: a few steps from a hint whose key
  // before is below the path, else a search.
  constexpr int kSteps = 3;
  auto it = facts_.end();
  bool found = false;
  // The hint must belong to this map and its element must still be there. Testing begin() first
  // keeps std::prev from stepping before the first entry.
  if (hint.set_ && (hint.at_ == facts_.begin() || std::prev(hint.at_)->first < path)) {
    it = hint.at_;
    // With keys a, b, d and the hint at b, adding c steps once and stops at d, the place to insert
    // before. If three steps do not get there, found stays false and the full search runs.
    for (int step = 0; step < kSteps && it != facts_.end() && it->first < path; ++step) ++it;
    found = it == facts_.end() || !(it->first < path);
  }
  if (!found) it = facts_.lower_bound(path);
  if (it != facts_.end() && it->first == path) {
    // Pointing just behind the path lets a run of calls in rising path order continue without
    // searching.
    hint.at_ = std::next(it);
    hint.set_ = true;
    return false;
  }
  it = facts_.emplace_hint(it, path, std::make_shared<Fact>(path, std::move(value)));
  relaid();
  hint.at_ = std::next(it);
  hint.set_ = true;
  return true;
}

void FactSet::takeMissing(FactSet& other) {
  const size_t before = facts_.size();
  // merge moves the map nodes, so the fact objects change store uncopied. Paths held by both stay
  // behind in the other store, and an unchanged size means nothing moved.
  facts_.merge(other.facts_);
  if (facts_.size() != before) {
    relaid();
    other.relaid();
  }
}

// Unlike Fact::clone, this goes through the copy constructor and so copies the values too.
std::shared_ptr<FactSet> FactSet::clone() const { return std::make_shared<FactSet>(*this); }

// The list is a snapshot in path order, so the store may gain or lose entries while a caller walks
// it. The facts in it are still the store's own objects.
std::vector<std::shared_ptr<Fact>> FactSet::iterator() const {
  std::vector<std::shared_ptr<Fact>> facts;
  facts.reserve(facts_.size());
  for (const auto& entry : facts_) facts.push_back(entry.second);
  return facts;
}

std::string FactSet::getHash() const { return kit::Digest::md5Hex(toXmlString()); }

std::unique_ptr<pugi::xml_document> FactSet::toXmlDoc() const {
  auto document = std::make_unique<pugi::xml_document>();
  pugi::xml_node root = document->append_child("facts");
  for (const auto& [path, fact] : facts_) {
    pugi::xml_node element = root.append_child("f");
    element.append_attribute("p").set_value(path.c_str());
    // set_value copies the characters, so the document does not depend on the store afterwards.
    element.append_attribute("v").set_value(fact->value()->text().c_str());
  }
  return document;
}

// Writes the same elements as toXmlDoc straight into text. getHash digests these exact bytes, so
// any change of layout or escaping changes the hashes.
std::string FactSet::toXmlString() const {
  if (facts_.empty()) return "<facts/>";
  std::string out = "<facts>";
  for (const auto& [path, fact] : facts_) {
    out += "<f p=\"";
    CompactXml::appendEscaped(out, path, true);
    out += "\" v=\"";
    CompactXml::appendEscaped(out, fact->value()->text(), true);
    out += "\"/>";
  }
  out += "</facts>";
  return out;
}

std::shared_ptr<FactSet> FactSet::combine(const FactSet& first, const FactSet& second) {
  // The result starts as a deep copy, so neither argument is changed and the first store wins for
  // a path held by both.
  auto result = first.clone();
  for (const auto& [path, fact] : second.facts_) {
    if (result->has(path)) {
      Trace::log("Duplicate fact when combining (keeping original): ", path);
      continue;
    }
    // A copy, so that later setters on the result leave the second store alone.
    result->facts_.emplace(path, std::make_shared<Fact>(fact->path(), fact->value()->copy()));
    result->relaid();
  }
  return result;
}

std::shared_ptr<FactSet> FactSet::fromXmlDoc(const pugi::xml_document& document, Replaced* replaced) {
  const pugi::xml_node root = document.child("facts");
  if (!root) throw std::runtime_error("Facts document has no \"facts\" element");
  auto facts = std::make_shared<FactSet>();
  for (pugi::xml_node element = root.child("f"); element; element = element.next_sibling("f")) {
    const pugi::xml_attribute path = element.attribute("p");
    const pugi::xml_attribute value = element.attribute("v");
    if (!path) throw std::runtime_error("Fact element without \"p\" in the facts document");
    if (!value) throw std::runtime_error(std::string("Fact element without \"v\" for ") + path.value());
    // The earlier text must be read before setValueText overwrites it. Values 1, 2 and 3 for one
    // path leave 3 in the store and list 1 and 2 in replaced, in that order.
    if (replaced != nullptr) {
      if (const std::optional<std::string> earlier = facts->getValueText(path.value()))
        replaced->emplace_back(path.value(), *earlier);
    }
    facts->setValueText(path.value(), value.value());
  }
  return facts;
}

std::shared_ptr<FactSet> FactSet::fromXmlString(std::string_view text, const std::string& source,
                                                Replaced* replaced) {
  // The printer writes line breaks and tabs inside values as they are, so
  // the parser must not turn them into blanks or normalise line ends.
  const unsigned options = pugi::parse_default & ~(pugi::parse_wconv_attribute | pugi::parse_eol);
  pugi::xml_document document;
  // The length is passed along, so the text need not end in a null character.
  const pugi::xml_parse_result result =
      document.load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
  if (!result) {
    throw std::runtime_error("Could not read the facts in " + source + ": " + result.description() +
                             " at offset " + std::to_string(result.offset));
  }
  // fromXmlDoc does not know where the text came from, so its errors are thrown again with the
  // source in front.
  try {
    return fromXmlDoc(document, replaced);
  } catch (const std::runtime_error& e) {
    throw std::runtime_error("Could not read the facts in " + source + ": " + e.what());
  }
}

}  // namespace booth
