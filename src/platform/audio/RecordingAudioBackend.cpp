/*
 * Keeps a ring of the latest plays and simulates voices by the clock, with no sound mixed. Start
 * records before it claims a voice, so a play without samples is still recorded but gets handle 0.
 * Voices have no update step: Find checks a handle and retires its voice once the end time has
 * passed, and the calls that take a handle rely on it.
 */
#include "platform/audio/RecordingAudioBackend.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/core/Time.h"

namespace dh {

using voice_handle::GenerationOf;
using voice_handle::kGenerationMask;
using voice_handle::SlotOf;

RecordingAudioBackend::RecordingAudioBackend() { ring_.reserve(kCapacity); }

void RecordingAudioBackend::Record(const VoiceRequest& r) {
  // Once the ring is full its strings are reassigned in place, so recording stops allocating.
  AudioPlayRecord* rec;
  if (ring_.size() < kCapacity) {
    rec = &ring_.emplace_back();
  } else {
    rec = &ring_[next_];
    // While the ring is still filling, next_ stays 0; once full, it points at the oldest entry.
    // Reading from next_ is therefore oldest first in both cases.
    next_ = (next_ + 1) % kCapacity;
  }
  rec->clip.assign(r.clip ? r.clip->Name() : std::string_view{});
  rec->source.assign(r.source);
  rec->pitch = r.pitch;
  rec->volume = r.gain;
  rec->effectiveVolume = r.gain * listenerVolume_;
  rec->oneShot = r.oneShot;
  rec->loop = r.loop;
  rec->music = r.music;
  rec->frame = Time::frameCount;
  rec->time = Time::unscaledTime;
  ++total_;
}

RecordingAudioBackend::Voice* RecordingAudioBackend::Find(VoiceHandle handle) {
  int slot = SlotOf(handle);
  if (handle == 0 || slot < 0 || slot >= kVoices) return nullptr;
  Voice& v = voices_[slot];
  if (!v.active || v.generation != GenerationOf(handle)) return nullptr;
  if (!v.loop && Time::unscaledTime >= v.endTime) {
    v.active = false;
    return nullptr;
  }
  return &v;
}

VoiceHandle RecordingAudioBackend::Start(const VoiceRequest& request) {
  Record(request);
  if (!request.clip || request.clip->Samples().empty()) return 0;
  // A free voice, else cut the oldest one-shot, else the oldest voice.
  int slot = -1;
  for (int i = 0; i < kVoices && slot < 0; ++i)
    if (!Find(voice_handle::Make(i, voices_[i].generation))) slot = i;
  // The first pass looks at one-shots alone; the second runs when that found none and takes a
  // voice of either kind.
  for (int pass = 0; pass < 2 && slot < 0; ++pass) {
    std::uint64_t oldest = ~0ull;
    for (int i = 0; i < kVoices; ++i)
      if ((pass == 1 || voices_[i].oneShot) && voices_[i].order < oldest)
        oldest = voices_[i].order, slot = i;
  }
  Voice& v = voices_[slot];
  // Handles to the slot's previous voice carry the old generation and now fail in Find.
  v.generation = (v.generation + 1) & kGenerationMask;
  v.active = true;
  v.loop = request.loop;
  v.oneShot = request.oneShot;
  // The floor keeps the division below finite. A 2 s clip at pitch 0.5 ends after 4 s.
  v.pitch = std::max(request.pitch, 0.01f);
  v.endTime = Time::unscaledTime + request.clip->LengthSec() / v.pitch;
  v.order = ++order_;
  return voice_handle::Make(slot, v.generation);
}

void RecordingAudioBackend::Stop(VoiceHandle voice) {
  if (Voice* v = Find(voice)) v->active = false;
}

bool RecordingAudioBackend::IsPlaying(VoiceHandle voice) { return Find(voice) != nullptr; }

void RecordingAudioBackend::SetGain(VoiceHandle voice, float gain) {}

void RecordingAudioBackend::SetPitch(VoiceHandle voice, float pitch) {
  Voice* v = Find(voice);
  if (!v) return;
  // What is left of the clip now plays at the new rate.
  pitch = std::max(pitch, 0.01f);
  const double now = Time::unscaledTime;
  // With 3 s left at pitch 1, a change to pitch 2 leaves 1.5 s.
  v->endTime = now + (v->endTime - now) * v->pitch / pitch;
  v->pitch = pitch;
}

std::vector<AudioPlayRecord> RecordingAudioBackend::Records() const {
  std::vector<AudioPlayRecord> out;
  out.reserve(ring_.size());
  for (std::size_t i = 0; i < ring_.size(); ++i) out.push_back(ring_[(next_ + i) % ring_.size()]);
  return out;
}

const AudioPlayRecord* RecordingAudioBackend::Last() const {
  if (ring_.empty()) return nullptr;
  // The entry before next_, wrapping round: with three entries and next_ at 0, index 2.
  return &ring_[(next_ + ring_.size() - 1) % ring_.size()];
}

int RecordingAudioBackend::Count(std::string_view clip) const {
  return int(std::count_if(ring_.begin(), ring_.end(),
                           [&](const AudioPlayRecord& r) { return r.clip == clip; }));
}

void RecordingAudioBackend::Clear() {
  ring_.clear();
  next_ = 0;
  total_ = 0;
}

}  // namespace dh
