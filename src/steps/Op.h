#pragma once

#include <cstdint>
#include <memory>
#include <memory_resource>
#include <optional>
#include <string>
#include <vector>

namespace booth {

class Op;
// Steps are immutable and shared: the trees read from a data file are
// pointed into by entrant definitions, faults, night events and the queue.
using OpPtr = std::shared_ptr<const Op>;
using OpList = std::vector<OpPtr>;
using OpListPtr = std::shared_ptr<const OpList>;

// One scripted step of the data files. The kinds keep their declaration
// order (the index of a kind is its position below) and each carries its
// own arguments. A missing argument is absent (never an empty stand-in):
// a "!" line without a path has no path, while a "+" line without an id
// has the empty id.
class Op {
 public:
  enum class Kind : int32_t {
    SAY = 0,             // speech key
    REQUIREMENT = 1,     // tokens
    ADDPAPER = 2,        // document id
    REMOVEPAPER = 3,     // document id (with copy index)
    INVALIDATEFACT = 4,  // fact path ("~" first asks for a confusing value), child steps
    VALIDATEFACT = 5,    // fact path
    SETFACT = 6,         // fact path, value
    RUNSTEPS = 7,        // text (a name, a "?" condition or a pattern), child steps
    ENABLEBUTTON = 8,    // engine word
  };
  static constexpr int32_t kNumKinds = 9;

  static OpPtr SAY(std::optional<std::string> key);
  static OpPtr REQUIREMENT(std::optional<std::vector<std::string>> tokens);
  static OpPtr ADDPAPER(std::optional<std::string> paperId);
  static OpPtr REMOVEPAPER(std::optional<std::string> paperId);
  static OpPtr INVALIDATEFACT(std::optional<std::string> path, OpListPtr ops);
  static OpPtr VALIDATEFACT(std::optional<std::string> path);
  static OpPtr SETFACT(std::optional<std::string> path, std::optional<std::string> value);
  static OpPtr RUNSTEPS(std::optional<std::string> text, OpListPtr ops);
  static OpPtr ENABLEBUTTON(std::optional<std::string> word);

  Kind kind() const { return kind_; }
  int32_t index() const { return static_cast<int32_t>(kind_); }
  // "SAY", "REQUIREMENT", ...
  const char* name() const { return kindName(kind_); }
  static const char* kindName(Kind kind);

  // The arguments by their meaning. Each is absent on the kinds that do not
  // carry it.
  const std::optional<std::string>& key() const { return forKinds(Kind::SAY); }
  const std::optional<std::string>& paperId() const { return forKinds(Kind::ADDPAPER, Kind::REMOVEPAPER); }
  const std::optional<std::string>& path() const {
    return forKinds(Kind::INVALIDATEFACT, Kind::VALIDATEFACT, Kind::SETFACT);
  }
  const std::optional<std::string>& value() const { return kind_ == Kind::SETFACT ? second_ : none(); }
  const std::optional<std::string>& text() const { return forKinds(Kind::RUNSTEPS); }
  const std::optional<std::string>& word() const { return forKinds(Kind::ENABLEBUTTON); }
  const std::optional<std::vector<std::string>>& tokens() const { return tokens_; }
  // The child steps of INVALIDATEFACT and RUNSTEPS; null when missing.
  const OpListPtr& ops() const { return ops_; }
  // A RUNSTEPS whose text is a "?" condition: the condition's tokens
  // (StringUtil::splitQuoted of the text after the "?"), split once when
  // the step is made, since the steps of a script are tested at every
  // visit. Empty on every other step.
  const std::vector<std::string>& conditionTokens() const { return conditionTokens_; }

  // The first text argument whatever the kind (absent for REQUIREMENT).
  const std::optional<std::string>& arg() const { return first_; }

  // Same kind and equal arguments, child steps compared by value.
  bool operator==(const Op& other) const;
  static bool equals(const OpPtr& a, const OpPtr& b);
  static bool equals(const OpListPtr& a, const OpListPtr& b);

  // While one is alive, the steps made on its thread take their memory
  // from `memory` (see Helper::makeOp); scopes nest.
  class MemoryScope {
   public:
    explicit MemoryScope(std::pmr::memory_resource* memory);
    ~MemoryScope();
    MemoryScope(const MemoryScope&) = delete;
    MemoryScope& operator=(const MemoryScope&) = delete;

   private:
    std::pmr::memory_resource* previous_;
  };
  // The memory of the innermost scope on this thread, or null (the heap).
  static std::pmr::memory_resource* scopeMemory();

  // Made only through the kind functions above.
  struct Private;
  Op(const Private&, Kind kind);

 private:
  const std::optional<std::string>& forKinds(Kind a) const { return kind_ == a ? first_ : none(); }
  const std::optional<std::string>& forKinds(Kind a, Kind b) const {
    return kind_ == a || kind_ == b ? first_ : none();
  }
  const std::optional<std::string>& forKinds(Kind a, Kind b, Kind c) const {
    return kind_ == a || kind_ == b || kind_ == c ? first_ : none();
  }
  static const std::optional<std::string>& none();
  static std::shared_ptr<Op> make(Kind kind);

  Kind kind_ = Kind::SAY;
  std::optional<std::string> first_;
  std::optional<std::string> second_;
  std::optional<std::vector<std::string>> tokens_;
  OpListPtr ops_;
  // Made from first_: not compared.
  std::vector<std::string> conditionTokens_;
};

}  // namespace booth
