/*
 * Builds script steps and compares them by value. Each kind function gets a blank, still mutable
 * step from make, moves its arguments into the shared slots and returns it as a pointer to const.
 * make takes its memory from a per-thread pointer that MemoryScope objects set and put back, so a
 * caller picks the memory without passing it along. Comparison recurses between single steps and
 * child lists until a difference turns up.
 */
#include "steps/Op.h"

#include <utility>

#include "core/StringUtil.h"

namespace booth {

// Defined only here, so code elsewhere can name the type but not create one. That keeps the
// constructor closed although it must be public for std::make_shared and std::allocate_shared to
// reach it.
struct Op::Private {};

Op::Op(const Private&, Kind kind) : kind_(kind) {}

// The accessors return references, so the absent value has to outlive every call; hence a static
// rather than a temporary.
const std::optional<std::string>& Op::none() {
  static const std::optional<std::string> absent;
  return absent;
}

namespace {

thread_local std::pmr::memory_resource* tScopeMemory = nullptr;

}  // namespace

// The old pointer is saved in the initializer, before the body overwrites it. Passing null inside
// another scope sends new steps back to the heap until this scope ends.
Op::MemoryScope::MemoryScope(std::pmr::memory_resource* memory) : previous_(tScopeMemory) {
  tScopeMemory = memory;
}

// Scopes must end in reverse order of creation, as locals do: each one restores what it saw at its
// start, not what is current now.
Op::MemoryScope::~MemoryScope() { tScopeMemory = previous_; }

std::pmr::memory_resource* Op::scopeMemory() { return tScopeMemory; }

std::shared_ptr<Op> Op::make(Kind kind) {
  if (tScopeMemory != nullptr) {
    // The step and its reference counts sit together in the scope's memory, so that memory must
    // outlive the last pointer to the step, not just the scope. Strings and vectors inside the
    // step still use their ordinary allocators.
    return std::allocate_shared<Op>(std::pmr::polymorphic_allocator<Op>(tScopeMemory), Private{}, kind);
  }
  return std::make_shared<Op>(Private{}, kind);
}

const char* Op::kindName(Kind kind) {
  switch (kind) {
    case Kind::SAY:
      return "SAY";
    case Kind::REQUIREMENT:
      return "REQUIREMENT";
    case Kind::ADDPAPER:
      return "ADDPAPER";
    case Kind::REMOVEPAPER:
      return "REMOVEPAPER";
    case Kind::INVALIDATEFACT:
      return "INVALIDATEFACT";
    case Kind::VALIDATEFACT:
      return "VALIDATEFACT";
    case Kind::SETFACT:
      return "SETFACT";
    case Kind::RUNSTEPS:
      return "RUNSTEPS";
    case Kind::ENABLEBUTTON:
      return "ENABLEBUTTON";
  }
  // Reached only by a number cast to Kind that matches no enumerator.
  return "?";
}

OpPtr Op::SAY(std::optional<std::string> key) {
  auto op = make(Kind::SAY);
  op->first_ = std::move(key);
  return op;
}

OpPtr Op::REQUIREMENT(std::optional<std::vector<std::string>> tokens) {
  auto op = make(Kind::REQUIREMENT);
  op->tokens_ = std::move(tokens);
  return op;
}

OpPtr Op::ADDPAPER(std::optional<std::string> paperId) {
  auto op = make(Kind::ADDPAPER);
  op->first_ = std::move(paperId);
  return op;
}

OpPtr Op::REMOVEPAPER(std::optional<std::string> paperId) {
  auto op = make(Kind::REMOVEPAPER);
  op->first_ = std::move(paperId);
  return op;
}

OpPtr Op::INVALIDATEFACT(std::optional<std::string> path, OpListPtr ops) {
  auto op = make(Kind::INVALIDATEFACT);
  op->first_ = std::move(path);
  op->ops_ = std::move(ops);
  return op;
}

OpPtr Op::VALIDATEFACT(std::optional<std::string> path) {
  auto op = make(Kind::VALIDATEFACT);
  op->first_ = std::move(path);
  return op;
}

OpPtr Op::SETFACT(std::optional<std::string> path, std::optional<std::string> value) {
  auto op = make(Kind::SETFACT);
  op->first_ = std::move(path);
  op->second_ = std::move(value);
  return op;
}

OpPtr Op::RUNSTEPS(std::optional<std::string> text, OpListPtr ops) {
  auto op = make(Kind::RUNSTEPS);
  // Split before the move below, which leaves text unspecified. For "?a b" the splitter gets "a
  // b", while first_ keeps the whole text with its "?".
  if (text && text->starts_with('?'))
    op->conditionTokens_ = StringUtil::splitQuoted(std::string_view(*text).substr(1));
  op->first_ = std::move(text);
  op->ops_ = std::move(ops);
  return op;
}

OpPtr Op::ENABLEBUTTON(std::optional<std::string> word) {
  auto op = make(Kind::ENABLEBUTTON);
  op->first_ = std::move(word);
  return op;
}

// Absent and empty arguments differ here, since an empty optional never equals one holding "".
bool Op::operator==(const Op& other) const {
  return kind_ == other.kind_ && first_ == other.first_ && second_ == other.second_ &&
         tokens_ == other.tokens_ && equals(ops_, other.ops_);
}

bool Op::equals(const OpPtr& a, const OpPtr& b) {
  // Covers two nulls as well as a shared step, whose children then need no walk.
  if (a == b) return true;
  if (!a || !b) return false;
  return *a == *b;
}

bool Op::equals(const OpListPtr& a, const OpListPtr& b) {
  if (a == b) return true;
  // A null list is not equal to an empty one. Equal sizes also keep the indexing below in range
  // for both lists; order counts.
  if (!a || !b || a->size() != b->size()) return false;
  for (size_t i = 0; i < a->size(); ++i) {
    if (!equals((*a)[i], (*b)[i])) return false;
  }
  return true;
}

}  // namespace booth
