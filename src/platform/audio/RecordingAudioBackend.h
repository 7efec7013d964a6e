#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace dh {

// What one play looked like when it started.
struct AudioPlayRecord {
  std::string clip;
  std::string source;  // object name of the source
  float pitch = 1.0f;
  float volume = 1.0f;           // source volume x one-shot scale
  float effectiveVolume = 1.0f;  // volume x listener volume at the start: what was heard
  bool oneShot = false;
  bool loop = false;
  bool music = false;
  long long frame = 0;  // Time::frameCount
  double time = 0.0;    // Time::unscaledTime
};

// Headless audio: every play is recorded (tests read which clip sounded on which source, with
// what pitch and volume), and voices are simulated so that IsPlaying ends after the clip's
// length / pitch of real time (Time::unscaledTime). Also records beside the OpenAL backend.
// The record keeps the last kCapacity plays; totals count every play.
class RecordingAudioBackend : public AudioBackend {
 public:
  static constexpr std::size_t kCapacity = 4096;
  static constexpr int kVoices = 64;

  RecordingAudioBackend();

  const char* Name() const override { return "recorder"; }
  VoiceHandle Start(const VoiceRequest& request) override;
  void Stop(VoiceHandle voice) override;
  bool IsPlaying(VoiceHandle voice) override;
  void SetGain(VoiceHandle voice, float gain) override;
  void SetPitch(VoiceHandle voice, float pitch) override;
  void SetListenerVolume(float volume) override { listenerVolume_ = volume; }

  // Adds a play to the record without a simulated voice (another backend plays it).
  void Record(const VoiceRequest& request);

  // The kept plays, oldest first.
  std::vector<AudioPlayRecord> Records() const;
  const AudioPlayRecord* Last() const;
  std::uint64_t TotalPlays() const { return total_; }
  // Plays of `clip` among the kept ones.
  int Count(std::string_view clip) const;
  // Forgets the record (not the voices).
  void Clear();
  float ListenerVolume() const { return listenerVolume_; }

 private:
  struct Voice {
    std::uint32_t generation = 0;
    bool active = false;
    bool loop = false;
    bool oneShot = false;
    float pitch = 1.0f;
    double endTime = 0.0;
    std::uint64_t order = 0;
  };
  Voice* Find(VoiceHandle handle);

  std::vector<AudioPlayRecord> ring_;
  std::size_t next_ = 0;
  std::uint64_t total_ = 0;
  float listenerVolume_ = 1.0f;
  std::array<Voice, kVoices> voices_{};
  std::uint64_t order_ = 0;
};

}  // namespace dh
