/*
 * Keeps the player's preferences and carries them between the parts that act on them and one
 * stored entry. A single table of rows serves both ways: load() passes each row's stored text, or
 * its default, to the setters, and toText() asks the rows for the present values. Window mode and
 * volumes have no field here; they are read from the stage, the music player and the speaker.
 * Setters end in save(), some after the change callbacks, and save() writes only a text that
 * differs from the last one. The stage and the music player must be there before the load for
 * their values to take hold.
 */
#include "shell/Settings.h"

#include <cmath>
#include <exception>
#include <memory>
#include <pugixml.hpp>
#include <stdexcept>
#include <utility>

#include "calendar/DateSettings.h"
#include "calendar/Gregorian.h"
#include "calendar/Tools.h"
#include "core/CompactXml.h"
#include "core/MapUtil.h"
#include "core/Num.h"
#include "core/ScopedFlag.h"
#include "core/Trace.h"
#include "core/Util.h"
#include "kit/Stage.h"
#include "media/Music.h"
#include "media/Speaker.h"
#include "media/loc/Importer.h"
#include "persistence/SaveDir.h"
#include "persistence/SaveManager.h"

namespace {

// The one settings object, empty until instance() or init() makes it; whichever runs first loads
// the entry.
std::unique_ptr<Settings>& slot() {
  static std::unique_ptr<Settings> settings;
  return settings;
}

// A function rather than a pointer: the player is asked for anew at each use, so one made later or
// already gone is noticed.
std::function<Music*()>& musicSource() {
  static std::function<Music*()> source;
  return source;
}

Music* musicPlayer() { return musicSource() ? musicSource()() : nullptr; }

double onOff(bool on) { return on ? 1 : 0; }

}  // namespace

Settings& Settings::instance() {
  // The object is in place before its constructor loads, so that code run
  // by the load (change callbacks, language reloads) finds it.
  if (!slot()) {
    slot().reset(new Settings());
    slot()->load();
    // Without a stored course the endless screen takes its default one;
    // nothing is stored for it until a course is chosen.
  }
  return *slot();
}

bool Settings::exists() { return slot() != nullptr; }

void Settings::setMusicSource(std::function<Music*()> source) { musicSource() = std::move(source); }

// keepWindow_ must be set before load(), since applyStored() reads it for the window row. When the
// settings already exist, the window is switched back instead. A later call with false does not
// lift the rule.
void Settings::init(bool keepWindow) {
  if (!slot()) {
    slot().reset(new Settings());
    slot()->keepWindow_ = keepWindow;
    slot()->load();
  } else if (keepWindow && !slot()->keepWindow_) {
    slot()->keepWindow_ = true;
    slot()->set_fullscreen(false);
  }
}

// Drops the object with its change callbacks; the next instance() or init() reads the entry again.
// The music source stays.
void Settings::reset() { slot().reset(); }

std::string Settings::formatDate(const altdate::Gregorian& date, bool useShort) {
  const DateFormat& f = instance().get_dateFormat();
  return altdate::Tools::format(date, useShort ? f.shortFormat : f.longFormat);
}

// The rows are applied in this order. A row's kind must fit the functions it fills in: Language
// and Text rows need text and setText, the others number and setNumber, because applyStored() and
// toText() choose by kind alone.
const std::vector<SettingRow>& Settings::rows() {
  // Written in a member, the rows reach the private parts.
  static const std::vector<SettingRow> table = {
      {.key = "fullscreen",
       .kind = SettingKind::Window,
       .defaultValue = "true",
       .rowName = "fullscreen",
       .title = "menu_fullscreen",
       .onPause = true,
       .number = [](const Settings& s) { return onOff(s.get_fullscreen()); },
       .setNumber = [](Settings& s, double v) { s.set_fullscreen(v != 0); }},
      {.key = "nudity",
       .kind = SettingKind::Switch,
       .defaultValue = "true",
       .rowName = "nudity",
       .title = "menu_nudity",
       .onPause = true,
       .number = [](const Settings& s) { return onOff(s.get_nudity()); },
       .setNumber = [](Settings& s, double v) { s.set_nudity(v != 0); }},
      {.key = "easyMode",
       .kind = SettingKind::Switch,
       .defaultValue = "false",
       .rowName = "easy",
       .title = "menu_easy",
       .tip = "menu_easytip",
       .number = [](const Settings& s) { return onOff(s.get_easyMode()); },
       .setNumber = [](Settings& s, double v) { s.set_easyMode(v != 0); }},
      {.key = "dateFormatIndex",
       .kind = SettingKind::Choice,
       .defaultValue = "0",
       .rowName = "date",
       .title = "menu_dateformat",
       .number = [](const Settings& s) { return static_cast<double>(s.dateFormatIndex_); },
       .setNumber = [](Settings& s, double v) { s.set_dateFormatIndex(static_cast<int32_t>(v)); },
       .label = [](const Settings& s) { return s.get_dateFormat().description; }},
      {.key = "musicVolume",
       .kind = SettingKind::Volume,
       .defaultValue = "1",
       .rowName = "for-music",
       .title = "menu_music",
       .onPause = true,
       .number = [](const Settings& s) { return s.get_musicVolume(); },
       .setNumber = [](Settings& s, double v) { s.set_musicVolume(v); }},
      {.key = "soundVolume",
       .kind = SettingKind::Volume,
       .defaultValue = "1",
       .rowName = "for-sound",
       .title = "menu_sound",
       .onPause = true,
       .number = [](const Settings& s) { return s.get_soundVolume(); },
       .setNumber = [](Settings& s, double v) { s.set_soundVolume(v); }},
      {.key = "languageCode",
       .kind = SettingKind::Language,
       .defaultValue = nullptr,
       .rowName = "language",
       .title = "menu_language",
       .text = [](const Settings& s) { return s.languageCode_; },
       .setText = [](Settings& s, const std::string& code) { s.applyLanguage(code); }},
      {.key = "endlessId",
       .kind = SettingKind::Text,
       .defaultValue = "",
       .text = [](const Settings& s) { return s.endlessId_; },
       .setText =
           [](Settings& s, const std::string& id) {
             // An empty text becomes no value, and toText() then leaves the key out. The field is
             // set directly, as set_endlessId() would also save.
             s.endlessId_ = id.empty() ? std::nullopt : std::optional(id);
           }},
      {.key = "endlessUnlocked",
       .kind = SettingKind::Switch,
       .defaultValue = "false",
       .number = [](const Settings& s) { return onOff(s.endlessUnlocked_); },
       .setNumber = [](Settings& s, double v) { s.set_endlessUnlocked(v != 0); }},
  };
  return table;
}

// The entry stores an index into this list, so a changed order would give stored settings another
// format. Index 0, year first, is the default.
Settings::Settings() {
  dateFormats_.emplace_back("%y.%m.%d", "%Y.%m.%d", "1982-1-23");
  dateFormats_.emplace_back("%d.%m.%y", "%d.%m.%Y", "23-1-1982");
  dateFormats_.emplace_back("%m.%d.%y", "%m.%d.%Y", "1-23-1982");
}

// --- the preferences ----------------------------------------------------------

bool Settings::get_fullscreen() const {
  const auto stage = Util::get_stage();
  return stage && stage->isFullScreen();
}

// The stage is switched before changed(), because the text to be saved reads the mode back from
// it.
bool Settings::set_fullscreen(bool v) {
  if (const auto stage = Util::get_stage()) {
    stage->set_displayState(v ? kit::StageDisplayState::FULL_SCREEN : kit::StageDisplayState::NORMAL);
  }
  changed();
  return v;
}

double Settings::get_musicVolume() const {
  if (Music* music = musicPlayer()) return music->volume;
  return 1.0;
}

double Settings::set_musicVolume(double v) {
  if (Music* music = musicPlayer()) music->set_volume(v);
  changed();
  return v;
}

double Settings::get_soundVolume() const { return Speaker::get_globalVolume(); }

double Settings::set_soundVolume(double v) {
  Speaker::set_globalVolume(v);
  changed();
  return v;
}

bool Settings::set_nudity(bool v) {
  nudity_ = v;
  changed();
  return v;
}

bool Settings::set_easyMode(bool v) {
  easyMode_ = v;
  changed();
  return v;
}

// Clamped to the list: with three formats -1 becomes 0 and 7 becomes 2. The formats are handed on
// before changed(), so that callbacks printing dates already get the new ones.
int32_t Settings::set_dateFormatIndex(int32_t v) {
  dateFormatIndex_ = v;
  if (dateFormatIndex_ < 0) dateFormatIndex_ = 0;
  if (dateFormatIndex_ >= get_dateFormatCount()) dateFormatIndex_ = get_dateFormatCount() - 1;
  // The model prints dates without reaching up to the settings.
  altdate::DateSettings::set(get_dateFormat().shortFormat, get_dateFormat().longFormat);
  changed();
  return v;
}

const DateFormat& Settings::get_dateFormat() const {
  if (dateFormatIndex_ < 0 || dateFormatIndex_ >= get_dateFormatCount()) return dateFormats_.front();
  return dateFormats_[static_cast<size_t>(dateFormatIndex_)];
}

// Saves without calling the change callbacks, as set_endlessUnlocked() and set_languageCode() do
// too.
const std::optional<std::string>& Settings::set_endlessId(const std::optional<std::string>& id) {
  endlessId_ = id;
  save();
  return endlessId_;
}

bool Settings::set_endlessUnlocked(bool v) {
  endlessUnlocked_ = v;
  save();
  return v;
}

// The import comes first: if it throws, the code and the stored entry stay as they were. Unlike
// applyLanguage(), nothing falls back to English here; the caller gets the exception.
const std::string& Settings::set_languageCode(const std::string& code) {
  loc::Importer::load(code);
  languageCode_ = code;
  save();
  return *languageCode_;
}

// --- change callbacks -----------------------------------------------------------

void Settings::addChangeCallback(const void* owner, std::function<void()> f) {
  changeCallbacks_.push_back({owner, std::move(f)});
}

// Takes out the first entry of this owner only; an owner added twice needs two calls. The return
// right after erase matters, as the iterator is no longer valid.
void Settings::removeChangeCallback(const void* owner) {
  for (auto it = changeCallbacks_.begin(); it != changeCallbacks_.end(); ++it) {
    if (it->owner == owner) {
      changeCallbacks_.erase(it);
      return;
    }
  }
}

// Because the round runs on the copy, a callback removed during it is still called, and one added
// is first called at the next change.
void Settings::callChangeCallbacks() {
  // A copy: a callback may remove itself or others.
  const std::vector<Callback> callbacks = changeCallbacks_;
  for (const Callback& c : callbacks) {
    if (c.f) c.f();
  }
}

// Needs no argument: toText() asks the stage for the mode, so the entry follows whatever the
// window is in by now.
void Settings::handleAutoFullscreenToggle() {
  callChangeCallbacks();
  save();
}

// Callbacks run first, so that anything they change is in the text written after them. While the
// settings load they still run, and only the save is held back.
void Settings::changed() {
  callChangeCallbacks();
  save();
}

// --- the stored entry -------------------------------------------------------------

void Settings::applyLanguage(const std::string& code) {
  try {
    loc::Importer::load(code);
    languageCode_ = code;
  } catch (const std::exception& e) {
    Trace::userError("Settings: the language \"" + code + "\" did not load (" + e.what() +
                     "); English is used");
    loc::Importer::load("en");
    languageCode_ = "en";
  }
}

// A missing entry is a first run: the defaults are applied and written at once. An unreadable or
// damaged one is reported and set aside before the defaults replace it.
void Settings::load() {
  const save::SaveDir::Entry entry = save::SaveDir::read(kEntry);
  if (entry.status == save::SaveDir::Status::Missing) {
    loadInitial();
    return;
  }
  if (entry.status != save::SaveDir::Status::Ok) {
    Trace::userError("Settings: the stored settings could not be read (" + entry.error +
                     "); the defaults are used");
    keepDamagedEntry(entry.error);
    const ScopedFlag quiet(ignoreSave_);
    loadInitial();
    return;
  }
  // The setters save, so without the flag the first row applied would write over the entry while
  // later rows were not yet read. It is declared outside the try and so still holds in the catch.
  const ScopedFlag quiet(ignoreSave_);
  try {
    pugi::xml_document doc;
    const std::string& text = entry.text;
    const pugi::xml_parse_result parsed = doc.load_string(text.c_str());
    if (!parsed) throw std::runtime_error(std::string("not XML: ") + parsed.description());
    // Every row takes its stored value, or its default when the entry
    // lacks it.
    const MapUtil::TextMap map = MapUtil::fromXml(doc.child("members")).value_or(MapUtil::TextMap{});
    // Keys that no row knows are passed over, and the next write leaves them out.
    for (const SettingRow& row : rows()) {
      const auto found = map.find(row.key);
      applyStored(row, found != map.end() ? &found->second : nullptr);
    }
    // What the entry holds, read back: writing these values again would
    // change nothing that is read.
    stored_ = toText();
  } catch (const std::exception& e) {
    Trace::userError(std::string("Settings: the stored settings are damaged (") + e.what() +
                     "); the defaults are used");
    keepDamagedEntry(e.what());
    // A failure may come after some rows were applied; this puts every row back to its default.
    loadInitial();
  }
}

// The text comes from the entry, else from the row's default, else from the importer; the last
// serves the language row, whose default is null.
void Settings::applyStored(const SettingRow& row, const std::string* stored) {
  const std::string text = stored != nullptr             ? *stored
                           : row.defaultValue != nullptr ? row.defaultValue
                                                         : loc::Importer::getDefaultLanguageCode();
  switch (row.kind) {
    case SettingKind::Window:
      // Any text but exactly "true" means off, and keepWindow_ overrules even a stored "true".
      row.setNumber(*this, !keepWindow_ && text == "true");
      break;
    case SettingKind::Switch:
      row.setNumber(*this, text == "true");
      break;
    case SettingKind::Volume: {
      // A stored volume that is no number keeps the default instead of
      // silencing the game with NaN.
      const double v = Num::parseFloat(text);
      row.setNumber(*this, std::isnan(v) ? Num::parseFloat(row.defaultValue) : v);
      break;
    }
    case SettingKind::Choice:
      // The range is not checked here: a stored "7" is brought down to the last format by
      // set_dateFormatIndex().
      row.setNumber(*this, Num::parseInt(text));
      break;
    case SettingKind::Language:
    case SettingKind::Text:
      row.setText(*this, text);
      break;
  }
}

void Settings::loadInitial() {
  {
    // Holds back the save in each setter, so the nine rows lead to one write. The block ends the
    // flag before save(), which does nothing while it is up.
    const ScopedFlag quiet(ignoreSave_);
    for (const SettingRow& row : rows()) applyStored(row, nullptr);
  }
  save();
}

// The result is both the entry's content and the measure of change: load() and save() keep it in
// stored_ for the next comparison.
std::string Settings::toText() const {
  MapUtil::TextMap map;
  for (const SettingRow& row : rows()) {
    switch (row.kind) {
      case SettingKind::Window:
      case SettingKind::Switch:
        MapUtil::setBool(map, row.key, row.number(*this) != 0);
        break;
      case SettingKind::Volume:
        MapUtil::setFloat(map, row.key, row.number(*this));
        break;
      case SettingKind::Choice:
        MapUtil::setInt(map, row.key, static_cast<int32_t>(row.number(*this)));
        break;
      case SettingKind::Language:
      case SettingKind::Text:
        // A row without a value writes no key, so the next load gives it its default.
        if (const auto text = row.text(*this)) map[row.key] = *text;
        break;
    }
  }
  pugi::xml_document doc;
  MapUtil::toXml(map, "members", doc);
  return CompactXml::print(doc);
}

// Callers run this before loadInitial(), so that keepUnwritten_ is settled before a save could
// replace the damaged entry.
void Settings::keepDamagedEntry(const std::string& why) {
  // Kept for the player (or a developer) to look at; the next change then
  // writes a good entry in its place. When it cannot be kept, nothing is
  // written over it in this run.
  const std::string kept = save::SaveManager::keepEntryAside(
      kEntry, "The settings could not be read (" + why + "); the defaults are used.");
  // An empty answer means that no copy was kept; save() then refuses to write.
  keepUnwritten_ = kept.empty();
}

void Settings::save() {
  if (ignoreSave_ || keepUnwritten_) return;
  // A write is a rename and two flushes to the disk: only a value that
  // changed is worth one (the window's own resizes call here often).
  std::string text = toText();
  if (stored_ == text) return;
  // stored_ moves on only after a successful write, so after a failed one the next save() tries
  // again, even with unchanged values.
  if (save::SaveDir::set(kEntry, text)) stored_ = std::move(text);
}
