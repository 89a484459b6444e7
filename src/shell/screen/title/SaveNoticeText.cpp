/*
 * Turns a save notice into one text in the player's language. The kind of notice picks the phrase,
 * and for a file kept aside keptText picks it by the entry concerned.
 */
#include "shell/screen/title/SaveNoticeText.h"

#include "media/Lang.h"

namespace screen {

namespace {

using Notice = save::SaveManager::Notice;

std::string keptText(const Notice& notice) {
  if (notice.entry == "stash") return Lang::repl.get("notice_kept_stash").get(notice.kept);
  if (notice.entry == "settings") return Lang::repl.get("notice_kept_settings").get(notice.kept);
  if (notice.entry == "stats") return Lang::repl.get("notice_kept_stats").get(notice.kept);
  if (notice.entry == "names") return Lang::repl.get("notice_kept_names").get(notice.kept);
  // An entry without wording of its own gets the general text.
  return Lang::repl.get("notice_kept_file").get(notice.kept);
}

}  // namespace

std::string saveNoticeText(const Notice& notice) {
  switch (notice.kind) {
    case Notice::Kind::KeptAside:
      return keptText(notice);
    case Notice::Kind::ListRebuilt:
      // One save has its own phrase, as the wording differs from the plural; a count of 0 would
      // take the plural.
      if (notice.count == 1) return Lang::repl.get("notice_list_rebuilt_one").get(notice.kept);
      return Lang::repl.get("notice_list_rebuilt_many").get(notice.kept, notice.count);
    case Notice::Kind::SavesListed:
      if (notice.count == 1) return Lang::text.get("notice_relisted_one");
      return Lang::repl.get("notice_relisted_many").get(notice.count);
  }
  // Reached for a kind outside the cases above, so that a text is returned on every path.
  return Lang::repl.get("notice_kept_file").get(notice.kept);
}

}  // namespace screen
