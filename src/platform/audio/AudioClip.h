#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace dh {

// Mono 16-bit PCM, made by SoundSynth at start-up (the game ships no sound files).
class AudioClip {
 public:
  AudioClip() = default;
  AudioClip(std::string name, std::vector<std::int16_t> samples, int sampleRate, bool loop);

  const std::string& Name() const { return name_; }
  const std::vector<std::int16_t>& Samples() const { return samples_; }
  int SampleRate() const { return sampleRate_; }
  float LengthSec() const {
    return sampleRate_ > 0 ? float(samples_.size()) / float(sampleRate_) : 0.0f;
  }
  // Loops when played as a source's own clip (an engine hum, the music).
  bool Loop() const { return loop_; }
  // Unique per clip made in this process; backends key their uploaded copies by it, so a
  // clip freed and another made at the same address are never confused.
  std::uint64_t Id() const { return id_; }

 private:
  std::string name_;
  std::vector<std::int16_t> samples_;
  int sampleRate_ = 0;
  bool loop_ = false;
  std::uint64_t id_ = 0;
};

}  // namespace dh
