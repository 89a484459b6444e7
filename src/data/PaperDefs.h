#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace booth {
class PaperDef;
class SoundsDef;
struct InkDef;
}  // namespace booth

namespace data {

// The document file "assets/data/Ririru.xml": every document kind's look
// (booth::PaperDef, from the "paper" elements), the sound sets the kinds
// name ("sounds") and the inks the stamps print their date with ("ink").
// A static database, read on the first query and again after every change
// of language (the file's mark texts are translated).
//
// Below the root, whatever its name, the "sounds" elements are read first,
// then the "paper" elements, then the "ink" elements, whatever their order,
// so a kind may name a sound set defined anywhere. A later sound set or ink
// of the same id replaces the earlier one; several kinds may share an id,
// one look per nation, and the first that fits is found.
class PaperDefs {
 public:
  using PaperDefPtr = std::shared_ptr<const booth::PaperDef>;
  using SoundsDefPtr = std::shared_ptr<const booth::SoundsDef>;
  using InkDefPtr = std::shared_ptr<const booth::InkDef>;

  static constexpr const char* kPath = "assets/data/Ririru.xml";

  // Reads the file through the language-pack path (a pack's copy wins, its
  // translations applied), which runs this again after a change of
  // language, and replaces all three tables. Any error names the file and
  // the line ("assets/data/Ririru.xml:12: paper is missing attribute
  // outer") and leaves the tables as they were.
  static void loadAll();
  // The same from a text (no translations); `fileName` names it in errors.
  static void loadText(const std::string& text, const std::string& fileName = kPath);

  // Every look, in file order.
  static const std::vector<PaperDefPtr>& get_defs();
  // The first look of kind `id` whose nation is empty or `nation`; with no
  // nation (none or empty) the first look of the kind. Null when none.
  static PaperDefPtr find(const std::string& id, const std::optional<std::string>& nation = std::nullopt);
  // The ink of that id; null when none.
  static InkDefPtr getInkDef(const std::string& id);
  // The sound set of that id; null when none.
  static SoundsDefPtr getSoundsDef(const std::string& id);
  // Every ink and sound set id, sorted (for the content check).
  static std::vector<std::string> getInkIds();
  static std::vector<std::string> getSoundsIds();

  // Which page pictures the screen layout wants: the portrait ones
  // ("image_portrait") or not. The layout sets it at start-up, before the
  // file is first read; the choice is made when the file is read.
  static void setPortrait(bool portrait);
  static bool getPortrait();

  // Forgets the tables and the portrait choice (for tests); the next query
  // reads the file again.
  static void reset();
};

}  // namespace data
