#pragma once

#include <functional>
#include <memory>
#include <string>

#include "media/loc/Display.h"

namespace loc {

// One translatable text inside parsed data (an XML attribute, a run of
// tab-tree parameters, a CSV cell), read and replaced in place. An entry
// holds no copy: it reads and writes the live structure, which must
// outlive it.
class Entry {
 public:
  virtual ~Entry() = default;
  virtual std::shared_ptr<Display> get_display() const = 0;
  // Replaces the text in the parsed data; gives the written text.
  virtual std::string set_text(const std::string& text) = 0;
  // The current text in the parsed data.
  virtual std::string get_text() const = 0;
};

// What an extractor hands every translatable text to: the context that says
// where the text belongs, and the entry.
using EntryFunc = std::function<void(const std::string& context, const std::shared_ptr<Entry>& entry)>;

}  // namespace loc
