#pragma once

#include <memory>
#include <string>
#include <vector>

#include "media/loc/CsvExtractor.h"
#include "media/loc/TabContext.h"
#include "media/loc/TabEntry.h"
#include "media/loc/TabExtractor.h"
#include "media/loc/XmlExtractor.h"

namespace loc {

// Which data files a language pack translates, and which of their texts:
// the extractors of each file format, in the order they run on a file. The
// contexts they form are what a pack's "data/Loc.csv" names its
// translations by. Built once, on first use; never changed.
class Extractors {
 public:
  // Builds the three lists when they are not built yet.
  static void init();

  static const std::vector<TabExtractor>& get_tab();
  static const std::vector<XmlExtractor>& get_xml();
  static const std::vector<CsvExtractor>& get_csv();

  // True when the text holds no "$": texts with replacement tokens are
  // not offered for translation.
  static bool ignoreDollarSigns(const std::string& text);

  // The match rules of the tab-indented files, one per kind of line.
  static std::shared_ptr<TabEntry> matchSpeechLine(const TabContext& ctx);
  static std::shared_ptr<TabEntry> matchQuotedLine(const TabContext& ctx);
  static std::shared_ptr<TabEntry> matchNoteMessage(const TabContext& ctx);
  static std::shared_ptr<TabEntry> matchHeadline(const TabContext& ctx);
  static std::shared_ptr<TabEntry> matchNightLine(const TabContext& ctx);
  // The filter of fact values: no "[" and no ".png".
  static bool factValueFilter(const std::string& text);
};

}  // namespace loc
