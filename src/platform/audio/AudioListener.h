#pragma once

namespace dh {

// The global listener volume: every source is heard at its own volume times this one, so 0
// silences everything, already playing or not (the sound setting). Lives for the process.
class AudioListener {
 public:
  static void SetVolume(float volume);  // clamped to [0, 1]
  static float Volume() { return volume_; }

 private:
  static inline float volume_ = 1.0f;
};

}  // namespace dh
