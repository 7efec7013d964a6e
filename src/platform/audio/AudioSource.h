#pragma once
#include <array>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Component.h"

namespace dh {

class AudioClip;

struct AudioSourceDef {
  const AudioClip* clip = nullptr;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool playOnEnable = false;  // starts its clip whenever it becomes live (loops, music)
  bool music = false;         // marks the record; the music setting switches such sources off
};

// A sound emitter on an object (sounds are not placed in space). Its own clip plays through
// Play(); PlayOneShot layers further clips on top without cutting anything. Volume and pitch
// apply to everything the source is playing, so a volume tween fades its one-shots too.
// A source that is disabled, or on an inactive object, plays nothing; switching it off stops
// whatever it plays.
class AudioSource : public Component {
 public:
  static constexpr int kOneShotVoices = 8;  // a ninth overlapping one-shot cuts the oldest

  explicit AudioSource(AudioSourceDef def = {});

  const AudioClip* Clip() const { return clip_; }
  void SetClip(const AudioClip* clip) { clip_ = clip; }
  float Volume() const { return volume_; }
  void SetVolume(float volume);  // clamped to [0, 1]
  float Pitch() const { return pitch_; }
  void SetPitch(float pitch);
  // The own clip loops when this is set or the clip was made as a loop.
  bool Loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  bool Music() const { return music_; }

  // (Re)starts the own clip from the beginning; one-shots play on.
  void Play();
  // Stops the own clip and every one-shot.
  void Stop();
  // The own clip is sounding (one-shots do not count).
  bool IsPlaying() const;
  int OneShotsPlaying() const;
  void PlayOneShot(const AudioClip* clip, float volumeScale = 1.0f);

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct OneShot {
    VoiceHandle voice = 0;
    float scale = 1.0f;
    unsigned order = 0;
  };

  const AudioClip* clip_;
  float volume_;
  float pitch_;
  bool loop_;
  bool playOnEnable_;
  bool music_;
  VoiceHandle voice_ = 0;
  std::array<OneShot, kOneShotVoices> oneShots_{};
  unsigned oneShotOrder_ = 0;
};

}  // namespace dh
