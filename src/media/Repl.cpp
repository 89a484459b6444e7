/*
 * Fills tokens through Lang::getReplaced; the stored text stays unchanged, so one Repl serves
 * repeated calls.
 */
#include "media/Repl.h"

#include "media/Lang.h"

std::string Repl::get(const std::optional<Value>& a, const std::optional<Value>& b,
                      const std::optional<Value>& c) const {
  // Omitted values are passed on as nullopt, not as empty texts.
  return Lang::getReplaced(text, a, b, c);
}

std::string Repl::get(const Map& values) const { return Lang::getReplaced(text, values); }

std::string Repl::get(const List& values) const { return Lang::getReplaced(text, values); }
