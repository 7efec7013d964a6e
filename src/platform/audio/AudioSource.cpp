/*
 * Turns a source's settings into voice requests and keeps the returned handles, one for its own
 * clip and an array for one-shots. Starts go through Audio::Start, so they are recorded too; later
 * changes go to Audio::Voices() by handle. A handle may outlive its voice, which is harmless
 * because the backend ignores stale ones.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/SceneObject.h"

namespace dh {

AudioSource::AudioSource(AudioSourceDef def)
    : clip_(def.clip),
      volume_(std::clamp(def.volume, 0.0f, 1.0f)),
      pitch_(def.pitch),
      loop_(def.loop),
      playOnEnable_(def.playOnEnable),
      music_(def.music) {}

void AudioSource::Play() {
  if (!IsActiveAndEnabled() || !clip_) return;
  AudioBackend& voices = Audio::Voices();
  // Stopped first, or the earlier run of the clip would sound on under the new one with no handle
  // left to reach it. A zero or stale handle does nothing here.
  voices.Stop(voice_);
  voice_ = Audio::Start({.clip = clip_,
                         .source = GetObject().Name(),
                         .gain = volume_,
                         .pitch = pitch_,
                         .loop = loop_ || clip_->Loop(),
                         .oneShot = false,
                         .music = music_});
}

void AudioSource::PlayOneShot(const AudioClip* clip, float volumeScale) {
  if (!IsActiveAndEnabled() || !clip) return;
  AudioBackend& voices = Audio::Voices();
  // A finished slot if there is one, else the oldest one-shot is cut.
  OneShot* slot = nullptr;
  for (auto& s : oneShots_)
    if (!s.voice || !voices.IsPlaying(s.voice)) {
      slot = &s;
      break;
    }
  if (!slot) {
    // Orders rise with each one-shot, so the smallest marks the oldest: with orders 1 to 8 all
    // sounding, the next shot cuts 1 and becomes 9.
    slot = &*std::min_element(oneShots_.begin(), oneShots_.end(),
                              [](const OneShot& a, const OneShot& b) { return a.order < b.order; });
    voices.Stop(slot->voice);
  }
  slot->order = ++oneShotOrder_;
  // Kept so that SetVolume can work out the gain again: volume 0.5 and scale 0.8 start at 0.4, and
  // a later volume of 0.25 gives 0.2.
  slot->scale = std::max(volumeScale, 0.0f);
  slot->voice = Audio::Start({.clip = clip,
                              .source = GetObject().Name(),
                              .gain = volume_ * slot->scale,
                              .pitch = pitch_,
                              .loop = false,
                              .oneShot = true,
                              .music = music_});
}

void AudioSource::Stop() {
  AudioBackend& voices = Audio::Voices();
  voices.Stop(voice_);
  voice_ = 0;
  for (auto& s : oneShots_) {
    voices.Stop(s.voice);
    s.voice = 0;
  }
}

bool AudioSource::IsPlaying() const { return voice_ && Audio::Voices().IsPlaying(voice_); }

int AudioSource::OneShotsPlaying() const {
  AudioBackend& voices = Audio::Voices();
  return int(std::count_if(oneShots_.begin(), oneShots_.end(),
                           [&](const OneShot& s) { return s.voice && voices.IsPlaying(s.voice); }));
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  AudioBackend& voices = Audio::Voices();
  if (voice_) voices.SetGain(voice_, volume_);
  for (const auto& s : oneShots_)
    if (s.voice) voices.SetGain(s.voice, volume_ * s.scale);
}

void AudioSource::SetPitch(float pitch) {
  pitch_ = pitch;
  AudioBackend& voices = Audio::Voices();
  if (voice_) voices.SetPitch(voice_, pitch_);
  for (const auto& s : oneShots_)
    if (s.voice) voices.SetPitch(s.voice, pitch_);
}

void AudioSource::OnEnable() {
  if (playOnEnable_) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace dh
