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

int32_t Speaker::curPlayId = 0;
std::map<std::string, std::shared_ptr<SoundDef>> Speaker::soundDefs;
std::map<int32_t, std::shared_ptr<PlayingSound>> Speaker::playingSounds;
std::unique_ptr<Clock> Speaker::clock;
bool Speaker::ignoringNonLoopingPlaysThisFrame = false;
std::optional<std::string> Speaker::room;
double Speaker::globalVolume = 1.0;
bool Speaker::globalMute = false;

namespace {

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

void Speaker::init() {
  soundDefs.clear();
  playingSounds.clear();
  curPlayId = 0;
  clock = std::make_unique<Clock>();
  clock->maxDeltaTime = 0.1;
  clock->start();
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
    if (soundDefs.count(def->id)) throw std::runtime_error("Sound already exists: " + def->id);
    soundDefs[def->id] = def;
  }
}

int32_t Speaker::play(const std::string& id) {
  if (Debug::mute) return 0;
  const auto it = soundDefs.find(id);
  if (it == soundDefs.end()) return 0;
  const std::shared_ptr<SoundDef>& def = it->second;
  if (ignoringNonLoopingPlaysThisFrame && !def->loop) return 0;
  if (def->room && room && *def->room != *room) return 0;
  curPlayId += 1;
  auto sound = std::make_shared<PlayingSound>(curPlayId, def);
  if (sound->playState == PlayState::PLAYING) {
    playingSounds[curPlayId] = sound;
    return curPlayId;
  }
  sound->dispose();
  return 0;
}

void Speaker::loadAhead(const std::string& id) {
  const auto it = soundDefs.find(id);
  if (it != soundDefs.end()) SoundLibrary::getSound("assets/sound/" + it->second->get_filename());
}

void Speaker::stop(int32_t playId) {
  if (const auto sound = getPlayingSound(playId)) sound->stop();
}

void Speaker::stopAll(bool fadeOut) {
  for (auto& [id, sound] : playingSounds) sound->stop(fadeOut);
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
  const auto it = playingSounds.find(playId);
  return it == playingSounds.end() ? nullptr : it->second;
}

bool Speaker::isPlaying(int32_t playId) { return playingSounds.count(playId) > 0; }

void Speaker::pauseAll() {
  for (auto& [id, sound] : playingSounds) sound->set_pause(true);
}

void Speaker::resumeAll() {
  for (auto& [id, sound] : playingSounds) sound->set_pause(false);
}

void Speaker::setRoom(const std::optional<std::string>& newRoom) { room = newRoom; }

double Speaker::set_globalVolume(double v) {
  globalVolume = v;
  for (auto& [id, sound] : playingSounds)
    if (sound->playState == PlayState::PLAYING) sound->applyVolume();
  return v;
}

bool Speaker::set_globalMute(bool b) {
  globalMute = b;
  set_globalVolume(globalVolume);
  return b;
}

void Speaker::ignoreNonLoopingPlaysThisFrame() { ignoringNonLoopingPlaysThisFrame = true; }

void Speaker::onEnterFrame() {
  if (!clock) clock = std::make_unique<Clock>();
  clock->update();
  std::vector<int32_t> over;
  // A copy: an update may stop a sound whose listener plays another.
  const auto sounds = playingSounds;
  for (auto& [id, sound] : sounds) {
    sound->update(clock->get_dt());
    if (sound->playState == PlayState::NONE) {
      over.push_back(id);
      sound->dispose();
    }
  }
  for (int32_t id : over) playingSounds.erase(id);
  ignoringNonLoopingPlaysThisFrame = false;
}

void Speaker::reset() {
  for (auto& [id, sound] : playingSounds) sound->dispose();
  playingSounds.clear();
  soundDefs.clear();
  PlayingSound::reset();
  curPlayId = 0;
  clock.reset();
  ignoringNonLoopingPlaysThisFrame = false;
  room.reset();
  globalVolume = 1.0;
  globalMute = false;
  textSource() = nullptr;
}
