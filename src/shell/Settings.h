#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class Music;

namespace altdate {
class Gregorian;
}

// One of the three orders of day, month and year the player chooses from.
struct DateFormat {
  DateFormat(std::string shortFormat_, std::string longFormat_, std::string description_)
      : shortFormat(std::move(shortFormat_)),
        longFormat(std::move(longFormat_)),
        description(std::move(description_)) {}

  // altdate::Tools::format pattern with a two-digit year.
  std::string shortFormat;
  // The same order with a four-digit year.
  std::string longFormat;
  // An example date in that order, shown in the settings rows.
  std::string description;
};

class Settings;

// How a setting is kept, read and shown.
enum class SettingKind {
  // On or off ("true"/"false"); a button on the settings page.
  Switch,
  // A switch whose stored value gives way to the command line's window
  // switch when it is read.
  Window,
  // 0 to 1 in tenths; minus and plus buttons with a bar.
  Volume,
  // One of a list by index; minus and plus buttons with its label.
  Choice,
  // The language pack's code; minus and plus buttons with its name.
  Language,
  // A text, or none (not stored).
  Text,
};

// One setting: the one place a new one goes. Load, save, reset and the
// settings page walk the rows (Settings::rows()) in their order. A row
// names its fields; those it leaves out are not used by its kind.
struct SettingRow {
  // The key in the stored entry.
  const char* key = nullptr;
  SettingKind kind = SettingKind::Switch;
  // The value as stored when the entry lacks it (and after a reset); null:
  // the system's language.
  const char* defaultValue = nullptr;
  // The row on the settings page: its display name and its title's text
  // id (null: not on the page), a text id shown for three seconds when a
  // switch is turned on, and whether the pause screen's short form has it.
  const char* rowName = nullptr;
  const char* title = nullptr;
  const char* tip = nullptr;
  bool onPause = false;
  // The value: a switch 1 or 0, a volume, an index (Switch, Window, Volume,
  // Choice), or a text (Language, Text; none: not stored). A kind reads
  // and sets only its own; the other pair reads 0 or none and sets nothing.
  double (*number)(const Settings&) = [](const Settings&) { return 0.0; };
  void (*setNumber)(Settings&, double) = [](Settings&, double) {};
  std::optional<std::string> (*text)(const Settings&) = [](const Settings&) -> std::optional<std::string> {
    return std::nullopt;
  };
  void (*setText)(Settings&, const std::string&) = [](Settings&, const std::string&) {};
  // A Choice's label on the settings page; others: empty.
  std::string (*label)(const Settings&) = [](const Settings&) { return std::string(); };
};

// The player's preferences: window mode, uncensored scanner pictures, easy
// mode, date format, music and sound volumes, the interface language, the
// endless course last chosen and whether endless mode is unlocked (the
// rows of Settings::rows()). Each applies itself where it belongs and the
// whole set is written to the save store's entry "settings" after every
// change that leaves it different from what the entry holds. Screens that
// show option rows register change callbacks.
//
// The window mode and the volumes are not held here: they are read from the
// stage, the game's music player and the sound effects.
//
// One object per process, made on first use (instance(), init() or
// formatDate()); reset() drops it (tests).
class Settings {
 public:
  static constexpr const char* kEntry = "settings";

  // Every setting, in the order of the settings page.
  static const std::vector<SettingRow>& rows();

  static Settings& instance();
  static bool exists();
  // Makes the object (instance() does the same) and reads the stored
  // entry; with keepWindow (the command line's "win") the window mode
  // reads windowed whatever the entry says. An object made before keeps
  // its window mode unless keepWindow asks for the window.
  static void init(bool keepWindow = false);
  static void reset();
  // Where the music player is found (the game object installs it at
  // start-up); without one, or while it finds none, the music volume reads
  // 1 and setting it changes nothing but the stored value.
  static void setMusicSource(std::function<Music*()> source);
  // The date in the chosen format (the short one with a two-digit year).
  static std::string formatDate(const altdate::Gregorian& date, bool useShort = false);

  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;

  bool get_fullscreen() const;
  bool set_fullscreen(bool v);
  double get_musicVolume() const;
  double set_musicVolume(double v);
  double get_soundVolume() const;
  double set_soundVolume(double v);
  // Uncensored body pictures on the scanner.
  bool get_nudity() const { return nudity_; }
  bool set_nudity(bool v);
  // The night's easy-mode allowance.
  bool get_easyMode() const { return easyMode_; }
  bool set_easyMode(bool v);
  int32_t get_dateFormatIndex() const { return dateFormatIndex_; }
  int32_t set_dateFormatIndex(int32_t v);
  int32_t get_dateFormatCount() const { return static_cast<int32_t>(dateFormats_.size()); }
  const DateFormat& get_dateFormat() const;
  // "style:course"; none until a course has been chosen.
  const std::optional<std::string>& get_endlessId() const { return endlessId_; }
  const std::optional<std::string>& set_endlessId(const std::optional<std::string>& id);
  bool get_endlessUnlocked() const { return endlessUnlocked_; }
  bool set_endlessUnlocked(bool v);
  // The loaded language's code; none before the first load.
  const std::optional<std::string>& get_languageCode() const { return languageCode_; }
  // Loads the pack (texts, fonts and data follow), then keeps and saves the
  // code. When the pack fails to load the error goes to the caller and
  // nothing changes.
  const std::string& set_languageCode(const std::string& code);

  // Registers a callback run (in registration order, before the save) after
  // every change of window mode, nudity, a volume, easy mode or the date
  // format. `owner` names the registration for removeChangeCallback.
  void addChangeCallback(const void* owner, std::function<void()> f);
  // Removes the first callback registered by that owner; none: nothing.
  void removeChangeCallback(const void* owner);
  size_t countChangeCallbacks() const { return changeCallbacks_.size(); }
  void callChangeCallbacks();
  // The window entered or left full screen by itself: the rows and the
  // store follow.
  void handleAutoFullscreenToggle();

  // Reads the entry "settings" and applies it; a missing entry is a first
  // run (loadInitial), an entry that cannot be read gives the defaults and
  // a log line, and is kept as "settings_damaged_N.sav" with a notice of
  // the save manager (save::SaveManager::keepEntryAside) before the next
  // change writes a good one; when it cannot be kept, nothing is written
  // over it in this run.
  void load();
  // Every setting to its default (windowed when init was asked to keep
  // the window), then one save.
  void loadInitial();
  // Writes the entry, unless it holds this text already.
  void save();
  // The text save() would store.
  std::string toText() const;

 private:
  Settings();

  struct Callback {
    const void* owner;
    std::function<void()> f;
  };
  void changed();
  // The language step of a load: the code, or "en" when it fails.
  void applyLanguage(const std::string& code);
  // Gives the row the stored text (the default when there is none).
  void applyStored(const SettingRow& row, const std::string* stored);
  // Keeps a stored entry that cannot be read aside (see load).
  void keepDamagedEntry(const std::string& why);

  std::vector<Callback> changeCallbacks_;
  std::vector<DateFormat> dateFormats_;
  // While true, save() writes nothing.
  bool ignoreSave_ = false;
  // The settings' defaults are their rows' (rows()), which load() applies
  // before anyone reads them.
  bool nudity_{};
  bool easyMode_{};
  int32_t dateFormatIndex_{};
  std::optional<std::string> endlessId_;
  bool endlessUnlocked_{};
  std::optional<std::string> languageCode_;
  // The text the entry holds, as read or last written; none when unknown.
  std::optional<std::string> stored_;
  // A damaged entry that could not be kept aside: not written over.
  bool keepUnwritten_ = false;
  // The command line's "win": the window mode loads as windowed.
  bool keepWindow_ = false;
};
