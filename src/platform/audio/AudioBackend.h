#pragma once
#include <cstdint>
#include <string_view>

namespace dh {

class AudioClip;

// A playing sound. 0 is no voice; a handle whose voice ended or was reused is ignored.
using VoiceHandle = std::uint32_t;

// A backend's handle is its voice slot (up to 255) and the slot's generation, bumped each time
// the slot is reused, so a stale handle never reaches the next sound in its slot.
namespace voice_handle {
inline constexpr std::uint32_t kGenerationMask = 0xFFFFFF;
constexpr VoiceHandle Make(int slot, std::uint32_t generation) {
  return (generation << 8) | std::uint32_t(slot + 1);
}
constexpr int SlotOf(VoiceHandle h) { return int(h & 0xFF) - 1; }
constexpr std::uint32_t GenerationOf(VoiceHandle h) { return h >> 8; }
}  // namespace voice_handle

struct VoiceRequest {
  const AudioClip* clip = nullptr;
  std::string_view source{};  // the source's object name, for the record
  float gain = 1.0f;          // source volume x one-shot scale; the listener volume comes on top
  float pitch = 1.0f;
  bool loop = false;
  bool oneShot = false;
  bool music = false;
};

// Where voices sound. Headless runs use the RecordingAudioBackend alone; the window plays
// through OpenALAudioBackend (and records as well). Main thread only.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* Name() const = 0;
  // Starts a voice; when every voice is busy the oldest one-shot is cut. 0 if none can start.
  virtual VoiceHandle Start(const VoiceRequest& request) = 0;
  virtual void Stop(VoiceHandle voice) = 0;
  virtual bool IsPlaying(VoiceHandle voice) = 0;
  virtual void SetGain(VoiceHandle voice, float gain) = 0;
  virtual void SetPitch(VoiceHandle voice, float pitch) = 0;
  // Scales every voice, playing or not yet started; 0 silences everything.
  virtual void SetListenerVolume(float volume) = 0;
  // A sound device that failed to open is not Ok and plays nothing.
  virtual bool Ok() const { return true; }
  // Uploads the clip now instead of at its first play (a device that has buffers).
  virtual void Preload(const AudioClip&) {}
};

}  // namespace dh
