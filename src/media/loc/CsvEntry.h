#pragma once

#include <memory>
#include <string>

#include "core/CsvTable.h"
#include "media/loc/Entry.h"

namespace loc {

// A translatable cell of a CSV table. The table must outlive the entry.
class CsvEntry : public Entry {
 public:
  CsvEntry(CsvTable& csv, std::string colId, std::string rowId)
      : csv(&csv), colId(std::move(colId)), rowId(std::move(rowId)) {}

  std::shared_ptr<Display> get_display() const override { return nullptr; }
  std::string set_text(const std::string& text) override;
  std::string get_text() const override;

  CsvTable* csv = nullptr;
  std::string colId;
  std::string rowId;
};

}  // namespace loc
