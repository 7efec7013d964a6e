#pragma once
#include <memory>

#include "platform/audio/AudioBackend.h"

namespace dh {

class OpenALAudioBackend;
class RecordingAudioBackend;
class SoundBank;

// Chooses where sources sound. Headless runs (and tests that never call Init) use the
// recorder alone; the window plays through OpenAL Soft and records as well, so the same
// checks work in both faces. Call Init before any scene plays sound and Shutdown at exit;
// voices started before a switch are forgotten. Main thread only.
class Audio {
 public:
  // Makes the window's sound device. The window's backends set it (UseWindowBackends); a
  // program built without them has none, and Init(true) then records only.
  using DeviceMaker = std::unique_ptr<AudioBackend> (*)();
  static void SetDeviceMaker(DeviceMaker make);

  static void Init(bool windowed);
  static void Shutdown();
  static bool Windowed();
  // Uploads a bank's clips to the sound device, if one is open (banks made with sound do it).
  static void Preload(const SoundBank& bank);

  // Always present: every play of the process is recorded here.
  static RecordingAudioBackend& Recorder();
  // The window's sound device, or nullptr headless.
  static AudioBackend* Device();
  // The same as OpenAL Soft's backend (defined with it, in the window's backends).
  static OpenALAudioBackend* OpenAL();
  // The backend whose voices play: OpenAL in the window, else the recorder.
  static AudioBackend& Voices();

  // Starts a voice on Voices() and records the play.
  static VoiceHandle Start(const VoiceRequest& request);
  // Pushes the listener volume (AudioListener) to the backends.
  static void ApplyListenerVolume(float volume);
};

}  // namespace dh
