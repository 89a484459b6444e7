/*
 * Keeps one process-wide table of playing sounds and carries each from play to its removal. init
 * must read the definitions first, since play looks ids up there and refuses unknown ones; a sound
 * that starts is entered under its new play id. Stops and volume changes act on that entry but
 * leave it in place: onEnterFrame, run once per frame, updates the sounds and drops those that are
 * over.
 */
#include "media/Speaker.h"

#include <pugixml.hpp>
#include <stdexcept>
#include <utility>
#include <vector>

#include "media/Art.h"
#include "media/Debug.h"
#include "media/PlayingSound.h"
#include "media/SoundDef.h"
#include "media/SoundLibrary.h"

namespace {

// What the sound effects hold between calls.
struct Sounds {
  int32_t curPlayId = 0;
  std::map<std::string, std::shared_ptr<SoundDef>> soundDefs;
  std::map<int32_t, std::shared_ptr<PlayingSound>> playingSounds;
  // The sound effects' own clock, in steps of at most 0.1 s.
  std::unique_ptr<Clock> clock;
  bool ignoringNonLoopingPlaysThisFrame = false;
  // Sounds of another room do not play; none lets all play.
  std::optional<std::string> room;
  double globalVolume = 1.0;
  bool globalMute = false;
  // stop() only notes its play id while deferring (deferStops).
  bool deferringStops = false;
  std::vector<int32_t> deferredStops;
};

Sounds& st() {
  static Sounds sounds;
  return sounds;
}

std::function<std::string(const std::string&)>& textSource() {
  static std::function<std::string(const std::string&)> source;
  return source;
}

std::string readText(const std::string& path) {
  return textSource() ? textSource()(path) : Art::getText(path);
}

}  // namespace

void Speaker::setTextSource(std::function<std::string(const std::string&)> source) {
  textSource() = std::move(source);
}

// Volume, mute, room and the text source stay as they were, so they may be set before init. After
// a throw at a repeated id, the definitions read ahead of it remain in the table.
void Speaker::init() {
  st().soundDefs.clear();
  st().playingSounds.clear();
  st().curPlayId = 0;
  st().clock = std::make_unique<Clock>();
  // After a stall of 2 s, a fade of 3 s still moves on by only 0.1 s in one update, about 0.033 of
  // the volume.
  st().clock->maxDeltaTime = 0.1;
  st().clock->start();
  const std::string path = "assets/sound/Sounds.xml";
  const std::string text = readText(path);
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
  if (!parsed)
    throw std::runtime_error(path + ": not XML at byte " + std::to_string(parsed.offset) + ": " +
                             parsed.description());
  const pugi::xml_node root = doc.document_element();
  for (const pugi::xml_node& element : root.children("sound")) {
    auto def = std::make_shared<SoundDef>(element);
    if (st().soundDefs.count(def->id)) throw std::runtime_error("Sound already exists: " + def->id);
    st().soundDefs[def->id] = def;
  }
}

int32_t Speaker::play(const std::string& id) {
  if (Debug::mute) return 0;
  const auto it = st().soundDefs.find(id);
  if (it == st().soundDefs.end()) return 0;
  const std::shared_ptr<SoundDef>& def = it->second;
  if (st().ignoringNonLoopingPlaysThisFrame && !def->loop) return 0;
  // Both rooms must be set and differ for a refusal; a definition without a room plays anywhere.
  if (def->room && st().room && *def->room != *st().room) return 0;
  // The number is spent even if the sound then fails to start, so the ids handed out can skip.
  st().curPlayId += 1;
  auto sound = std::make_shared<PlayingSound>(st().curPlayId, def, st().globalVolume, st().globalMute);
  if (sound->playState == PlayState::PLAYING) {
    st().playingSounds[st().curPlayId] = sound;
    return st().curPlayId;
  }
  sound->dispose();
  return 0;
}

bool Speaker::loadAhead(const std::string& id) {
  const auto it = st().soundDefs.find(id);
  return it != st().soundDefs.end() && SoundLibrary::loadAhead("assets/sound/" + it->second->get_filename());
}

void Speaker::stop(int32_t playId) {
  if (st().deferringStops) {
    if (isPlaying(playId)) st().deferredStops.push_back(playId);
    return;
  }
  if (const auto sound = getPlayingSound(playId)) sound->stop();
}

// Turning this off does not stop the noted sounds; they wait for stopDeferred.
void Speaker::deferStops(bool defer) { st().deferringStops = defer; }

void Speaker::stopDeferred() {
  // The list is taken out first, so a stop noted while the loop runs cannot change the vector
  // being walked. Ids that have left the table meanwhile are skipped by the lookup.
  const std::vector<int32_t> noted = std::move(st().deferredStops);
  st().deferredStops.clear();
  for (const int32_t playId : noted) {
    if (const auto sound = getPlayingSound(playId)) sound->stop();
  }
}

void Speaker::stopAll(bool fadeOut) {
  for (auto& [id, sound] : st().playingSounds) sound->stop(fadeOut);
}

void Speaker::setVolume(int32_t playId, double volume, bool fade) {
  const auto sound = getPlayingSound(playId);
  if (!sound) return;
  if (fade) {
    sound->fadeTo(volume);
  } else {
    sound->set_volume(volume);
  }
}

std::shared_ptr<PlayingSound> Speaker::getPlayingSound(int32_t playId) {
  const auto it = st().playingSounds.find(playId);
  return it == st().playingSounds.end() ? nullptr : it->second;
}

// Goes by the table, not by playState, so a sound just stopped still counts until the next
// onEnterFrame.
bool Speaker::isPlaying(int32_t playId) { return st().playingSounds.count(playId) > 0; }

void Speaker::pauseAll() {
  for (auto& [id, sound] : st().playingSounds) sound->set_pause(true);
}

void Speaker::resumeAll() {
  for (auto& [id, sound] : st().playingSounds) sound->set_pause(false);
}

const std::map<std::string, std::shared_ptr<SoundDef>>& Speaker::get_soundDefs() { return st().soundDefs; }

const std::map<int32_t, std::shared_ptr<PlayingSound>>& Speaker::get_playingSounds() {
  return st().playingSounds;
}

int32_t Speaker::get_lastPlayId() { return st().curPlayId; }

double Speaker::get_globalVolume() { return st().globalVolume; }

bool Speaker::get_globalMute() { return st().globalMute; }

void Speaker::setRoom(const std::optional<std::string>& newRoom) { st().room = newRoom; }

double Speaker::set_globalVolume(double v) {
  st().globalVolume = v;
  for (auto& [id, sound] : st().playingSounds) sound->setGlobalVolume(v, st().globalMute);
  return v;
}

bool Speaker::set_globalMute(bool b) {
  // Stored first, because set_globalVolume reads it when it passes volume and mute together to the
  // playing sounds.
  st().globalMute = b;
  set_globalVolume(st().globalVolume);
  return b;
}

void Speaker::ignoreNonLoopingPlaysThisFrame() { st().ignoringNonLoopingPlaysThisFrame = true; }

void Speaker::onEnterFrame() {
  if (!st().clock) st().clock = std::make_unique<Clock>();
  st().clock->update();
  std::vector<int32_t> over;
  // A copy: an update may stop a sound whose listener plays another.
  const auto sounds = st().playingSounds;
  for (auto& [id, sound] : sounds) {
    // Every sound gets the same step. One started by a listener during this loop is not in the
    // copy and has its first update next frame.
    sound->update(st().clock->get_dt());
    if (sound->playState == PlayState::NONE) {
      over.push_back(id);
      sound->dispose();
    }
  }
  for (int32_t id : over) st().playingSounds.erase(id);
  // Cleared last, so non-looping plays that listeners ask for during the updates above are still
  // refused.
  st().ignoringNonLoopingPlaysThisFrame = false;
}

void Speaker::reset() {
  for (auto& [id, sound] : st().playingSounds) sound->dispose();
  st().playingSounds.clear();
  st().soundDefs.clear();
  PlayingSound::reset();
  st() = Sounds();
  // Lives outside Sounds, so the assignment above does not reset it.
  textSource() = nullptr;
}
