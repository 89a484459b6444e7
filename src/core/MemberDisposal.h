#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/IDisposable.h"
#include "core/IDisposableAuto.h"
#include "kit/DisplayObject.h"

// The member walk of one object during Helper::disposeMembers. The object's
// listMembers hands each member to `member` by name, in declaration order,
// and each is treated alike:
// - a name that begins with "parent" in any letter case is skipped entirely;
// - the bitmap data below a display object is freed and its containers
//   emptied (Helper::disposeBitmaps);
// - an IDisposable is disposed, an IDisposableAuto has its own members
//   disposed, unless it is the object itself or was already handled in this
//   run (then the member is left as it is);
// - then a reference (shared, weak or plain pointer, or a text) is cleared,
//   unless its name begins with "_". Members held by value are disposed but
//   cannot be cleared; numbers, flags, functions and arrays need not be
//   listed, they are kept.
class MemberDisposal {
 public:
  // The objects handled so far in one run, shared by its recursion; the
  // shared ones are kept alive until the run ends, so that no address is
  // reused for another object meanwhile.
  struct Run {
    std::vector<const void*> handled;
    std::vector<std::shared_ptr<const void>> keep;
    bool contains(const void* identity) const;
  };

  MemberDisposal(const void* self, Run& run) : self_(self), run_(run) {}

  template <class T>
  void member(std::string_view name, std::shared_ptr<T>& value) {
    if (value && visit(name, pointers(value.get()), value)) value.reset();
  }
  template <class T>
  void member(std::string_view name, std::weak_ptr<T>& value) {
    const std::shared_ptr<T> locked = value.lock();
    if (visit(name, pointers(locked.get()), locked)) value.reset();
  }
  template <class T>
  void member(std::string_view name, T*& value) {
    if (value != nullptr && visit(name, pointers(value), nullptr)) value = nullptr;
  }
  template <class T>
  requires std::is_base_of_v<IDisposable, T> || std::is_base_of_v<IDisposableAuto, T> ||
      std::is_base_of_v<kit::DisplayObject, T>
  void member(std::string_view name, T& value) { visit(name, pointers(&value), nullptr); }
  void member(std::string_view name, std::string& value);
  void member(std::string_view name, std::optional<std::string>& value);

  static bool startsWithParent(std::string_view name);

 private:
  struct Pointers {
    const void* identity = nullptr;
    IDisposable* disposable = nullptr;
    IDisposableAuto* automatic = nullptr;
    kit::DisplayObject* display = nullptr;
  };

  template <class T>
  static Pointers pointers(T* p) {
    Pointers out;
    if (p == nullptr) return out;
    if constexpr (std::is_polymorphic_v<T>) {
      out.identity = dynamic_cast<const void*>(p);
      out.disposable = dynamic_cast<IDisposable*>(p);
      out.automatic = dynamic_cast<IDisposableAuto*>(p);
      out.display = dynamic_cast<kit::DisplayObject*>(p);
    } else {
      out.identity = p;
    }
    return out;
  }

  // Applies the rules to one member; true when the member is to be cleared.
  bool visit(std::string_view name, const Pointers& p, std::shared_ptr<const void> keep);

  const void* self_;
  Run& run_;
};
