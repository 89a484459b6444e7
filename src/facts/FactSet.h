#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "facts/Fact.h"
#include "facts/FactValue.h"

namespace booth {

// A fact store: facts filed under their paths. The game, each day and each
// visit keep one; the store gives paths no meaning. Typed getters give their
// default only for an absent path (a present text without a number reads 0
// or NaN), and every setter files a new value object.
//
// Copying a store (copy construction, clone, combine) gives fact and value
// objects of its own, so no change through one store shows in another;
// only add() shares a fact object on purpose.
class FactSet {
 public:
  using Map = std::map<std::string, std::shared_ptr<Fact>, std::less<>>;
  // A run of facts in path order: [first, second).
  using Range = std::pair<Map::const_iterator, Map::const_iterator>;

  FactSet() = default;
  FactSet(const FactSet& other);
  FactSet& operator=(const FactSet& other);
  FactSet(FactSet&& other) noexcept;
  FactSet& operator=(FactSet&& other) noexcept;

  // The fact at the path; with `create`, an absent path first gets a fact
  // with an empty value. Null when absent and not created.
  std::shared_ptr<Fact> get(const std::string& path, bool create = false);
  // Files the value object at the path (a new fact when absent); returns the fact.
  std::shared_ptr<Fact> set(const std::string& path, std::shared_ptr<FactValue> value);
  bool has(const std::string& path) const;
  std::shared_ptr<FactValue> getValue(const std::string& path) const;

  std::optional<std::string> getValueText(
      const std::string& path, const std::optional<std::string>& defaultValue = std::nullopt) const;
  std::optional<std::string> getValueLocalizedText(
      const std::string& path, const std::optional<std::string>& defaultValue = std::nullopt) const;
  int32_t getValueInt(const std::string& path, int32_t defaultValue = 0) const;
  double getValueFloat(const std::string& path, double defaultValue = 0) const;
  // Empty when the path is absent.
  std::vector<std::string> getValueStringArray(const std::string& path,
                                               std::string_view separator = ";") const;

  std::shared_ptr<Fact> setValueText(const std::string& path, const std::string& text);
  std::shared_ptr<Fact> setValueInt(const std::string& path, int32_t value);
  std::shared_ptr<Fact> setValueFloat(const std::string& path, double value);
  std::shared_ptr<Fact> setValueStringArray(const std::string& path, const std::vector<std::string>& items,
                                            std::string_view separator = ";");
  // Integer reading of the text + amount, wrapping at 32 bits; an absent
  // path starts from 0.
  void incInt(const std::string& path, int32_t amount = 1);

  // Files the fact object itself under its own path, replacing any fact
  // there; changes through either holder are seen by both.
  void add(std::shared_ptr<Fact> fact);

  // Files a new fact of the value at the path unless the path is taken;
  // false (and nothing changed) when it is.
  bool addIfMissing(const std::string& path, std::shared_ptr<FactValue> value);

  // Where the last path went, for the next of a run of paths in increasing
  // order; good until the store loses a fact.
  class Hint {
    friend class FactSet;
    Map::iterator at_;
    bool set_ = false;
  };
  // addIfMissing for a run of paths in increasing order (a document's
  // facts): each path is looked for a step or two past the one before
  // rather than searched for from the top. Any path may come with any
  // hint: one out of order is searched for.
  bool addIfMissing(const std::string& path, std::shared_ptr<FactValue> value, Hint& hint);

  // Keeps only the facts whose path `keep` accepts; `keep` is asked once
  // per fact, in path order.
  template <typename Keep>
  void keepOnly(Keep keep) {
    if (std::erase_if(facts_, [&keep](const Map::value_type& entry) { return !keep(entry.first); }) != 0)
      relaid();
  }

  // Moves every fact of `other` whose path this store lacks into this store
  // (the fact objects themselves, nothing copied); `other` keeps the facts
  // whose paths were already here.
  void takeMissing(FactSet& other);

  // A new store with new fact and value objects of the same texts (name and
  // date objects stay shared).
  std::shared_ptr<FactSet> clone() const;
  // The facts in path order.
  std::vector<std::shared_ptr<Fact>> iterator() const;
  // The facts whose paths start with the prefix ("Passport/" gives the
  // passport's), in path order.
  Range withPrefix(std::string_view prefix) const;
  // Which fact objects the store files under which paths: the number
  // changes whenever the store files a fact object under a path it did not
  // hold, drops one or files another one there (and when it is copied over
  // or moved from), and no two layouts, of this store or any other, ever
  // share it. While it stays, a fact object found in the store is still
  // the one filed under its path, so a reader may keep it rather than look
  // the path up again; a new value of a fact leaves it as it is. Never 0.
  uint64_t layoutStamp() const {
    if (stamp_ == 0) stamp_ = nextStamp();
    return stamp_;
  }
  Map::const_iterator begin() const { return facts_.begin(); }
  Map::const_iterator end() const { return facts_.end(); }
  size_t size() const { return facts_.size(); }

  // MD5 of the compact save form, 32 lower-case hexadecimal digits.
  std::string getHash() const;
  // The save form: a "facts" element with one "f" per fact, its path in
  // "p" and its value's text in "v".
  std::unique_ptr<pugi::xml_document> toXmlDoc() const;
  // The save form printed compactly, as save files hold it: no declaration,
  // no white space between elements, "/>" for elements without children,
  // and & < > " ' escaped as &amp; &lt; &gt; &quot; &#039; in attributes.
  std::string toXmlString() const;

  // The first store's facts, then those of the second store whose paths the
  // first lacks; both are copied, so the result shares nothing with either.
  static std::shared_ptr<FactSet> combine(const FactSet& first, const FactSet& second);
  // The facts a later one of the same path replaced while reading, in
  // order: each path with the value it had.
  using Replaced = std::vector<std::pair<std::string, std::string>>;
  // Reads the save form: the first top-level "facts" element, each of its
  // "f" children one fact (a later one of the same path wins, and the one
  // it replaced goes to `replaced` when given; the printer never writes a
  // path twice). Throws naming what is missing.
  static std::shared_ptr<FactSet> fromXmlDoc(const pugi::xml_document& document,
                                             Replaced* replaced = nullptr);
  // Parses save-form text as it was printed (white space in values kept)
  // and reads it; `source` names the text in errors.
  static std::shared_ptr<FactSet> fromXmlString(std::string_view text, const std::string& source,
                                                Replaced* replaced = nullptr);

  // The integer reading of a value text (FactValue::parseInt).
  static int32_t parseValueInt(std::string_view text) { return FactValue::parseInt(text); }

 private:
  void copyFrom(const FactSet& other);
  // The layout changed: a new stamp when one is next asked for (most
  // layouts nobody asks about).
  void relaid() { stamp_ = 0; }
  static uint64_t nextStamp();

  Map facts_;
  mutable uint64_t stamp_ = 0;
};

}  // namespace booth
