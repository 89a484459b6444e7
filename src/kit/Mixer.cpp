#include "kit/Mixer.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "kit/Sound.h"
#include "kit/SoundChannel.h"
#include "kit/SoundStream.h"

namespace kit {

// A streamed channel's decoder, which only the main thread touches, and the
// buffer of decoded frames that the audio thread mixes from, guarded by the
// mixer's mutex. The decoder runs through the same frames in the same order
// as the voice plays them (from startFrame to the end, once per loop), so
// the buffer always holds the frames that come next.
struct Mixer::Feed {
  std::unique_ptr<SoundReader> reader;
  int64_t next = 0;  // the next frame to decode
  int64_t startFrame = 0;
  int64_t frames = 0;
  int32_t loopsLeft = 0;
  bool finished = false;  // every frame still to be heard is decoded

  // Left uninitialised: only frames written by decode are ever read, and
  // pages not yet written cost nothing (a song starts with an eighth of
  // a second decoded).
  std::unique_ptr<float[]> buffer{new float[static_cast<size_t>(kStreamAhead) * 2]};
  int64_t head = 0;   // the first decoded frame not yet mixed
  int64_t count = 0;  // decoded frames not yet mixed

  // Decodes up to n frames into out; where a damaged file gives out early,
  // silence stands in for the rest, so the channel keeps its length.
  int64_t decode(float* out, int64_t n) {
    int64_t done = 0;
    while (done < n && !finished) {
      const int64_t want = std::min(n - done, frames - next);
      if (want > 0) {
        const int64_t got = reader->read(out + done * 2, want);
        std::fill(out + (done + got) * 2, out + (done + want) * 2, 0.0f);
        done += want;
        next += want;
      }
      if (next < frames) continue;
      if (loopsLeft > 0) {
        --loopsLeft;
        reader->seek(startFrame);
        next = startFrame;
      } else {
        finished = true;
      }
    }
    return done;
  }
  // Adds n decoded frames behind those waiting. Under the mutex.
  void push(const float* in, int64_t n) {
    int64_t tail = (head + count) % kStreamAhead;
    for (int64_t left = n; left > 0;) {
      const int64_t part = std::min(left, kStreamAhead - tail);
      std::copy_n(in, part * 2, buffer.get() + tail * 2);
      in += part * 2;
      left -= part;
      tail = (tail + part) % kStreamAhead;
    }
    count += n;
  }
};

namespace {

int64_t startFrameOf(double startTime, int64_t frames) {
  if (!std::isfinite(startTime) || startTime <= 0) return 0;
  const double f = std::floor(startTime * Mixer::kSampleRate / 1000.0);
  return f >= static_cast<double>(frames) ? frames : static_cast<int64_t>(f);
}

}  // namespace

Mixer::Mixer() = default;
Mixer::~Mixer() = default;

std::shared_ptr<Mixer> Mixer::create() { return std::shared_ptr<Mixer>(new Mixer()); }

const std::shared_ptr<Mixer>& Mixer::shared() {
  static const std::shared_ptr<Mixer> mixer = create();
  return mixer;
}

std::shared_ptr<SoundChannel> Mixer::play(std::shared_ptr<const SoundData> data, double startTime,
                                          int32_t loops, const SoundTransform& transform) {
  if (!data || data->frames() == 0) return nullptr;
  Voice v;
  v.frames = data->frames();
  v.data = std::move(data);
  v.startFrame = startFrameOf(startTime, v.frames);
  // Repeating from the very end would never get anywhere.
  v.loopsLeft = v.startFrame >= v.frames ? 0 : std::max<int32_t>(0, loops);
  return start(std::move(v), transform);
}

std::shared_ptr<SoundChannel> Mixer::play(std::shared_ptr<const SoundStream> stream, double startTime,
                                          int32_t loops, const SoundTransform& transform) {
  if (!stream || stream->frames() == 0) return nullptr;
  {
    // Nothing is decoded for a channel that cannot be had.
    std::lock_guard lock(mutex_);
    if (std::all_of(voices_.begin(), voices_.end(), [](const Voice& v) { return v.used; })) return nullptr;
  }
  Voice v;
  v.frames = stream->frames();
  v.startFrame = startFrameOf(startTime, v.frames);
  v.loopsLeft = v.startFrame >= v.frames ? 0 : std::max<int32_t>(0, loops);
  auto feed = std::make_shared<Feed>();
  try {
    feed->reader = stream->open();
  } catch (const std::exception&) {
    return nullptr;
  }
  if (v.startFrame > 0) feed->reader->seek(v.startFrame);
  feed->next = v.startFrame;
  feed->startFrame = v.startFrame;
  feed->frames = v.frames;
  feed->loopsLeft = v.loopsLeft;
  feed->count = feed->decode(feed->buffer.get(), kStreamStart);
  v.feed = std::move(feed);
  return start(std::move(v), transform);
}

std::shared_ptr<SoundChannel> Mixer::start(Voice voice, const SoundTransform& transform) {
  int32_t slot = -1;
  uint32_t generation = 0;
  const int64_t frames = voice.frames;
  const int64_t startFrame = voice.startFrame;
  {
    std::lock_guard lock(mutex_);
    for (int32_t i = 0; i < kMaxChannels; ++i) {
      if (!voices_[static_cast<size_t>(i)].used) {
        slot = i;
        break;
      }
    }
    if (slot < 0) return nullptr;
    generation = nextGeneration_++;
    Voice& v = voices_[static_cast<size_t>(slot)];
    v = std::move(voice);
    v.used = true;
    v.ended = false;
    v.generation = generation;
    v.position = v.startFrame;
    v.leftGain = static_cast<float>(transform.leftGain());
    v.rightGain = static_cast<float>(transform.rightGain());
    v.endOrder = 0;
  }
  auto channel = std::make_shared<SoundChannel>(weak_from_this(), slot, generation, frames, transform);
  channel->lastFrame_ = startFrame;
  channels_[static_cast<size_t>(slot)] = channel;
  return channel;
}

void Mixer::mix(float* out, int32_t frames) {
  if (frames <= 0) return;
  if (out != nullptr) std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_) {
    if (!v.used || v.ended) continue;
    Feed* feed = v.feed.get();
    int64_t done = 0;
    while (done < frames) {
      int64_t n = std::min<int64_t>(frames - done, v.frames - v.position);
      const float* s = nullptr;
      if (feed != nullptr) {
        // What is decoded, in one piece of the ring; nothing decoded yet
        // (the main thread is late) leaves the channel where it is.
        n = std::min({n, feed->count, kStreamAhead - feed->head});
        if (n == 0) break;
        s = feed->buffer.get() + feed->head * 2;
        feed->head = (feed->head + n) % kStreamAhead;
        feed->count -= n;
      } else if (v.data->pcm.empty()) {
        s = v.data->samples.data() + v.position * 2;
      }
      float* o = out == nullptr ? nullptr : out + done * 2;
      if (o == nullptr) {
        // Nothing is heard: the channel only moves on.
      } else if (s != nullptr) {
        for (int64_t i = 0; i < n; ++i) {
          o[i * 2] += s[i * 2] * v.leftGain;
          o[i * 2 + 1] += s[i * 2 + 1] * v.rightGain;
        }
      } else if (v.data->channels == 1) {
        const int16_t* p = v.data->pcm.data() + v.position;
        for (int64_t i = 0; i < n; ++i) {
          const float x = SoundData::pcmSample(p[i]);
          o[i * 2] += x * v.leftGain;
          o[i * 2 + 1] += x * v.rightGain;
        }
      } else {
        const int16_t* p = v.data->pcm.data() + v.position * 2;
        for (int64_t i = 0; i < n; ++i) {
          o[i * 2] += SoundData::pcmSample(p[i * 2]) * v.leftGain;
          o[i * 2 + 1] += SoundData::pcmSample(p[i * 2 + 1]) * v.rightGain;
        }
      }
      done += n;
      v.position += n;
      if (v.position < v.frames) continue;
      if (v.loopsLeft > 0) {
        v.loopsLeft -= 1;
        v.position = v.startFrame;
      } else {
        v.ended = true;
        // The stream frame at which it ended orders the completion events.
        v.endOrder = static_cast<uint64_t>(framesMixed_ + done);
        break;
      }
    }
  }
  if (out != nullptr)
    for (int64_t i = 0; i < static_cast<int64_t>(frames) * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
  framesMixed_ += frames;
}

void Mixer::feedStreams() {
  std::vector<std::pair<std::shared_ptr<Feed>, int64_t>> wanted;
  {
    std::lock_guard lock(mutex_);
    for (const Voice& v : voices_) {
      if (!v.used || v.ended || !v.feed || v.feed->finished) continue;
      if (v.feed->count < kStreamAhead) wanted.emplace_back(v.feed, kStreamAhead - v.feed->count);
    }
  }
  // Decoding runs unlocked: the audio thread mixes on meanwhile, and only
  // ever makes more room.
  for (auto& [feed, room] : wanted) {
    decoded_.resize(static_cast<size_t>(room) * 2);
    const int64_t n = feed->decode(decoded_.data(), room);
    std::lock_guard lock(mutex_);
    feed->push(decoded_.data(), n);
  }
}

void Mixer::pump() {
  struct Ended {
    uint64_t order;
    int32_t slot;
    int64_t lastFrame;
    std::shared_ptr<SoundChannel> channel;
  };
  std::vector<Ended> ended;
  std::vector<Voice> released;
  {
    std::lock_guard lock(mutex_);
    for (size_t i = 0; i < voices_.size(); ++i) {
      Voice& v = voices_[i];
      if (!v.used || !v.ended) continue;
      ended.push_back({v.endOrder, static_cast<int32_t>(i), v.position, channels_[i].lock()});
      released.push_back(std::move(v));
      v = Voice{};
      channels_[i].reset();
    }
  }
  // Sounds and decoders are let go unlocked.
  released.clear();
  feedStreams();
  std::sort(ended.begin(), ended.end(), [](const Ended& a, const Ended& b) {
    return a.order != b.order ? a.order < b.order : a.slot < b.slot;
  });
  for (auto& e : ended)
    if (e.channel) e.channel->release(e.lastFrame);
  // Listeners run last, with the mixer unlocked: they may play or stop sounds.
  for (auto& e : ended)
    if (e.channel) e.channel->raiseComplete();
}

int32_t Mixer::activeChannels() const {
  std::lock_guard lock(mutex_);
  return static_cast<int32_t>(
      std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.used; }));
}

int64_t Mixer::framesMixed() const {
  std::lock_guard lock(mutex_);
  return framesMixed_;
}

void Mixer::stopAll() {
  std::vector<std::pair<std::shared_ptr<SoundChannel>, int64_t>> stopped;
  std::vector<Voice> released;
  {
    std::lock_guard lock(mutex_);
    for (size_t i = 0; i < voices_.size(); ++i) {
      Voice& v = voices_[i];
      if (!v.used) continue;
      stopped.emplace_back(channels_[i].lock(), v.position);
      released.push_back(std::move(v));
      v = Voice{};
      channels_[i].reset();
    }
  }
  released.clear();
  for (auto& [channel, frame] : stopped)
    if (channel) channel->release(frame);
}

bool Mixer::channelPosition(int32_t slot, uint32_t generation, int64_t& frame) const {
  std::lock_guard lock(mutex_);
  const Voice& v = voices_[static_cast<size_t>(slot)];
  if (!v.used || v.generation != generation) return false;
  frame = v.position;
  return true;
}

void Mixer::channelSetTransform(int32_t slot, uint32_t generation, const SoundTransform& transform) {
  std::lock_guard lock(mutex_);
  Voice& v = voices_[static_cast<size_t>(slot)];
  if (!v.used || v.generation != generation) return;
  v.leftGain = static_cast<float>(transform.leftGain());
  v.rightGain = static_cast<float>(transform.rightGain());
}

void Mixer::channelStop(int32_t slot, uint32_t generation) {
  Voice released;
  std::shared_ptr<SoundChannel> channel;
  int64_t frame = 0;
  {
    std::lock_guard lock(mutex_);
    Voice& v = voices_[static_cast<size_t>(slot)];
    if (!v.used || v.generation != generation) return;
    frame = v.position;
    released = std::move(v);
    v = Voice{};
    channel = channels_[static_cast<size_t>(slot)].lock();
    channels_[static_cast<size_t>(slot)].reset();
  }
  if (channel) channel->release(frame);
}

}  // namespace kit
