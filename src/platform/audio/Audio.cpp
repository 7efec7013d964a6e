#include "platform/audio/Audio.h"

#include <memory>

#include "platform/audio/AudioListener.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/audio/SoundBank.h"

namespace dh {
namespace {
std::unique_ptr<RecordingAudioBackend> g_recorder;
// The window's device; the only kind there is, OpenAL Soft.
std::unique_ptr<AudioBackend> g_openal;
Audio::DeviceMaker g_makeDevice = nullptr;
}  // namespace

void Audio::SetDeviceMaker(DeviceMaker make) { g_makeDevice = make; }

void Audio::Init(bool windowed) {
  g_openal.reset();
  Recorder().SetListenerVolume(AudioListener::Volume());
  if (!windowed) {
    // Nothing is heard: the recorder needs the clips' names and lengths, not their sound.
    SoundBank::PreferSilent();
    return;
  }
  if (!g_makeDevice) return;
  g_openal = g_makeDevice();
  if (!g_openal || !g_openal->Ok()) return;
  g_openal->SetListenerVolume(AudioListener::Volume());
  SoundBank::RequireSound();
  for (const SoundBank* bank : SoundBank::Alive()) Preload(*bank);
}

void Audio::Preload(const SoundBank& bank) {
  // Uploading every clip at start-up keeps a clip's first play from stalling a frame.
  if (!g_openal || !g_openal->Ok()) return;
  for (const auto& clip : bank.Clips()) g_openal->Preload(clip);
}

void Audio::Shutdown() { g_openal.reset(); }

bool Audio::Windowed() { return g_openal != nullptr; }

RecordingAudioBackend& Audio::Recorder() {
  if (!g_recorder) g_recorder = std::make_unique<RecordingAudioBackend>();
  return *g_recorder;
}

AudioBackend* Audio::Device() { return g_openal.get(); }

AudioBackend& Audio::Voices() {
  if (g_openal && g_openal->Ok()) return *g_openal;
  return Recorder();
}

VoiceHandle Audio::Start(const VoiceRequest& request) {
  AudioBackend& voices = Voices();
  if (&voices == g_recorder.get()) return voices.Start(request);  // records as it starts
  Recorder().Record(request);
  return voices.Start(request);
}

void Audio::ApplyListenerVolume(float volume) {
  Recorder().SetListenerVolume(volume);
  if (g_openal) g_openal->SetListenerVolume(volume);
}

}  // namespace dh
