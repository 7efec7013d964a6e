#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace dh {

class AudioClip;

struct OpenALAudioDef {
  int voices = 32;  // AL sources made at start-up; a full pool cuts its oldest one-shot
  // Skip the sound card and mix into OpenAL Soft's loopback device (tests listen to it).
  bool forceLoopback = false;
  int loopbackRate = 44100;
  // On the loopback device nobody pulls samples, so the backend mixes (and drops) the frames
  // of the real time that passed (Time::unscaledTime) to let voices run on and end.
  bool pumpLoopback = true;
};

// The window's sound: OpenAL Soft with a fixed pool of sources, clips uploaded to AL buffers
// once. Where no sound device opens (machines without sound hardware), it logs one warning
// and falls back to OpenAL Soft's loopback device, so the game runs on, silent. If even that
// fails, Ok() is false and every call is a no-op.
class OpenALAudioBackend : public AudioBackend {
 public:
  explicit OpenALAudioBackend(OpenALAudioDef def = {});
  ~OpenALAudioBackend() override;
  OpenALAudioBackend(const OpenALAudioBackend&) = delete;
  OpenALAudioBackend& operator=(const OpenALAudioBackend&) = delete;

  bool Ok() const override;
  bool UsingLoopback() const;
  const std::string& DeviceName() const;

  // Uploads the clip now instead of at its first play.
  void Preload(const AudioClip& clip) override;
  // Mixes `frames` stereo float frames from the loopback device into `out` (resized to
  // 2 * frames). False on a real device.
  bool RenderLoopback(int frames, std::vector<float>& out);

  const char* Name() const override { return "openal"; }
  VoiceHandle Start(const VoiceRequest& request) override;
  void Stop(VoiceHandle voice) override;
  bool IsPlaying(VoiceHandle voice) override;
  void SetGain(VoiceHandle voice, float gain) override;
  void SetPitch(VoiceHandle voice, float pitch) override;
  void SetListenerVolume(float volume) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace dh
