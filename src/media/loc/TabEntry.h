#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/Node.h"
#include "media/loc/Entry.h"

namespace loc {

// A translatable run of a tab-tree node's parameters: from posParam up to
// (not including) endParam. Reading joins them with one blank; writing
// replaces the run by the tokens of the new text, or by the new text as one
// single parameter when `quoted`.
class TabEntry : public Entry {
 public:
  // A negative endParam stands for the node's parameter count now.
  TabEntry(std::shared_ptr<Node> node, int32_t posParam, int32_t endParam = -1, bool quoted = false);

  std::shared_ptr<Display> get_display() const override { return display; }
  std::string set_text(const std::string& text) override;
  std::string get_text() const override;
  // Kept for translation tools; the display stays null.
  TabEntry& setDisplay(const std::shared_ptr<Display>& display);

  std::shared_ptr<Display> display;
  std::shared_ptr<Node> node;
  int32_t posParam = 0;
  int32_t endParam = 0;
  bool quoted = false;
};

}  // namespace loc
