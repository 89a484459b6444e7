#pragma once

namespace kit {

// The loudness and stereo position of one playing channel. Nothing clamps
// the volume: values above 1 amplify. pan runs from -1 (left only) through
// 0 (centre) to 1 (right only).
struct SoundTransform {
  SoundTransform() = default;
  explicit SoundTransform(double volume, double pan = 0.0) : volume(volume), pan(pan) {}

  double volume = 1.0;
  double pan = 0.0;

  // The gains applied to the left and right output: volume times the pan
  // law, where the side the sound moves towards keeps full level and the
  // other side falls linearly to 0.
  double leftGain() const;
  double rightGain() const;

  bool operator==(const SoundTransform& other) const = default;
};

}  // namespace kit
