/*
 * Plays clips through OpenAL from a fixed pool of sources, on the sound card or, failing that, on
 * a loopback device that mixes into memory. Construction opens the device and makes the sources. A
 * start uploads the clip if it is new, takes a free or stolen slot and returns a handle made of
 * slot and generation, and later calls resolve that handle before touching the source. On
 * loopback, time moves only when frames are rendered, so starting and polling voices first mix the
 * time that has passed. Slots, buffers and the clock mark live in one shared Impl.
 */
#include "platform/audio/internal/OpenALAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#ifndef __EMSCRIPTEN__
#include <AL/alext.h>
#else
// A browser's OpenAL has no loopback device (below), so this is never called there.
typedef void (*LPALCRENDERSAMPLESSOFT)(ALCdevice* device, ALCvoid* buffer, ALCsizei samples);
#endif
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <unordered_map>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace dh {
namespace {

using voice_handle::GenerationOf;
using voice_handle::kGenerationMask;
using voice_handle::SlotOf;

// Opening a missing sound card makes ALSA and OpenAL Soft print a page of errors to stderr;
// the game prints one line of its own instead. Captures fd 2 while alive (start-up only,
// main thread).
class StderrCapture {
 public:
  StderrCapture() {
    // Text already buffered must reach the real stderr first, or it would land in the capture.
    std::fflush(stderr);
    file_ = std::tmpfile();
    saved_ = dup(2);
    if (file_ && saved_ >= 0) dup2(fileno(file_), 2);
  }
  ~StderrCapture() { Finish(); }
  // Restores fd 2 and returns what was written meanwhile, up to 16384 bytes. With file_ null after
  // the first call, a second one returns an empty string, so the destructor does nothing after an
  // explicit Finish.
  std::string Finish() {
    std::string text;
    if (!file_) return text;
    // Flushed while fd 2 still points at the file, so buffered errors are captured and not printed
    // after the restore.
    std::fflush(stderr);
    if (saved_ >= 0) {
      dup2(saved_, 2);
      close(saved_);
      saved_ = -1;
    }
    std::rewind(file_);
    char buf[512];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, file_)) > 0 && text.size() < 16384)
      text.append(buf, n);
    std::fclose(file_);
    file_ = nullptr;
    return text;
  }

 private:
  std::FILE* file_ = nullptr;
  int saved_ = -1;
};

// The last OpenAL Soft error line, which names the failing backend call.
std::string ReasonFrom(const std::string& text) {
  std::string reason;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    // Later matches overwrite earlier ones, and alc_cleanup lines are passed over so they can't
    // displace the real cause. The text starts 5 characters after the match, the length of the
    // "(EE) " mark: "x (EE) no card" gives "no card".
    if (auto ee = line.find("(EE) ");
        ee != std::string::npos && line.find("alc_cleanup") == std::string::npos)
      reason = line.substr(ee + 5);
    pos = end + 1;
  }
  return reason.empty() ? "alcOpenDevice failed" : reason;
}

}  // namespace

struct OpenALAudioBackend::Impl {
  struct Slot {
    ALuint source = 0;
    // Raised at each start in this slot, so handles to the voice it held before stop matching.
    std::uint32_t generation = 0;
    bool oneShot = false;
    // Value of Impl::order at the start; the lowest is the oldest voice.
    std::uint64_t order = 0;
  };

  OpenALAudioDef def;
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool loopback = false;
  std::string deviceName;
  // Set by OpenLoopback alone, so it may be called only when loopback is true.
  LPALCRENDERSAMPLESSOFT render = nullptr;
  std::vector<Slot> slots;
  std::unordered_map<std::uint64_t, ALuint> buffers;
  std::uint64_t order = 0;
  double lastPump = 0.0;
  std::vector<float> scratch;
  bool warnedUpload = false;

  bool Ok() const { return context && !slots.empty(); }

  // Sets device, context and render together. On failure after opening, the device is closed and
  // nulled, so Open sees no half-made state.
  bool OpenLoopback() {
#ifdef __EMSCRIPTEN__
    // A browser's OpenAL plays through Web Audio and has no loopback device.
    return false;
#else
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !supported || !render) return false;
    device = open(nullptr);
    if (!device) return false;
    if (!supported(device, def.loopbackRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
      alcCloseDevice(device);
      device = nullptr;
      return false;
    }
    // Key and value pairs ended by 0. The format must match the buffers handed to render: two
    // floats per frame.
    const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                            ALC_STEREO_SOFT,
                            ALC_FORMAT_TYPE_SOFT,
                            ALC_FLOAT_SOFT,
                            ALC_FREQUENCY,
                            def.loopbackRate,
                            0};
    context = alcCreateContext(device, attrs);
    if (!context) {
      alcCloseDevice(device);
      device = nullptr;
      return false;
    }
    loopback = true;
    deviceName = "loopback";
    return true;
#endif
  }

  void Open() {
    std::string reason = "loopback requested";
    if (!def.forceLoopback) {
      StderrCapture capture;
      device = alcOpenDevice(nullptr);
      if (device) context = alcCreateContext(device, nullptr);
      // A device without a context is useless, so it is closed and nulled, which sends the code
      // below to the loopback branch.
      if (device && !context) {
        alcCloseDevice(device);
        device = nullptr;
      }
      // Ends the capture before anything is logged, so the warnings below reach the real stderr.
      std::string text = capture.Finish();
      if (!device) reason = ReasonFrom(text);
    }
    if (device) {
      const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
      deviceName = name ? name : "default";
    } else if (OpenLoopback()) {
      if (def.forceLoopback)
        Log::Write(LogLevel::Debug, "audio", "mixing into OpenAL Soft's loopback device");
      else
        Log::Warning("audio", "no sound device opens (" + reason +
                                  "); playing into OpenAL Soft's loopback device, unheard");
    } else {
      Log::Warning("audio", "no sound device opens (" + reason +
                                ") and OpenAL Soft has no loopback device; no sound");
      return;
    }
    // The al* calls below act on the current context, so this comes first.
    alcMakeContextCurrent(context);
    // With no distance model and each source fixed at the listener, gain alone sets the loudness.
    alDistanceModel(AL_NONE);
    slots.reserve(std::size_t(std::clamp(def.voices, 1, 255)));
    for (int i = 0; i < std::clamp(def.voices, 1, 255); ++i) {
      Slot s;
      // Clears any older error, so the check below judges only this alGenSources.
      alGetError();
      alGenSources(1, &s.source);
      // A driver may give fewer sources than asked for; the pool then keeps those it got.
      if (alGetError() != AL_NO_ERROR) break;
      alSourcei(s.source, AL_SOURCE_RELATIVE, AL_TRUE);
      alSource3f(s.source, AL_POSITION, 0.0f, 0.0f, 0.0f);
      slots.push_back(s);
    }
    if (slots.empty()) Log::Warning("audio", "OpenAL gave no sources; no sound");
    scratch.resize(std::size_t(def.loopbackRate / 4) * 2);  // a quarter second of stereo
    lastPump = Time::unscaledTime;
  }

  // The order matters: OpenAL won't delete a buffer still attached to a source, so sources are
  // stopped, detached and deleted first. The context goes before its device.
  void Close() {
    if (!context) {
      if (device) alcCloseDevice(device);
      device = nullptr;
      return;
    }
    alcMakeContextCurrent(context);
    for (auto& s : slots) {
      alSourceStop(s.source);
      alSourcei(s.source, AL_BUFFER, 0);
      alDeleteSources(1, &s.source);
    }
    slots.clear();
    for (auto& [id, buffer] : buffers) alDeleteBuffers(1, &buffer);
    buffers.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
    context = nullptr;
    device = nullptr;
  }

  // Lets loopback voices run on with real time (their frames are mixed and dropped).
  void Pump() {
    if (!loopback || !def.pumpLoopback || !context) return;
    const double now = Time::unscaledTime;
    if (now < lastPump) {  // the clock was reset (a new Engine)
      lastPump = now;
      return;
    }
    const int maxFrames = int(scratch.size() / 2);
    // Whole frames only. At 44100 Hz, 0.016 s is 705.6 frames: 705 are mixed and lastPump moves by
    // 705 / 44100 s, so the 0.6 carries over to the next call.
    int frames = int((now - lastPump) * def.loopbackRate);
    if (frames <= 0) return;
    // After a long gap only a quarter second is mixed and the rest is skipped, which bounds the
    // work and the scratch buffer: 2 s at 44100 Hz mixes 11025 frames.
    if (frames >= maxFrames) {
      frames = maxFrames;
      lastPump = now;
    } else {
      lastPump += double(frames) / def.loopbackRate;
    }
    render(device, scratch.data(), frames);
  }

  // Returns the clip's AL buffer, uploading on first use and keeping it by clip id until Close. A
  // refused upload returns 0 and isn't stored, so the next play tries again, but the warning is
  // logged once per backend.
  ALuint Buffer(const AudioClip& clip) {
    if (auto it = buffers.find(clip.Id()); it != buffers.end()) return it->second;
    ALuint buffer = 0;
    alGetError();
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, clip.Samples().data(),
                 ALsizei(clip.Samples().size() * sizeof(std::int16_t)), clip.SampleRate());
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &buffer);
      if (!warnedUpload) Log::Warning("audio", "OpenAL refused the clip \"" + clip.Name() + "\"");
      warnedUpload = true;
      return 0;
    }
    buffers.emplace(clip.Id(), buffer);
    return buffer;
  }

  // A source that never played counts as free too; a paused one is busy.
  bool Free(const Slot& s) const {
    ALint state = AL_STOPPED;
    alGetSourcei(s.source, AL_SOURCE_STATE, &state);
    return state != AL_PLAYING && state != AL_PAUSED;
  }

  // Null for handle 0, a slot out of range or a voice whose slot has since been reused, which
  // makes calls with old handles harmless.
  Slot* Find(VoiceHandle handle) {
    int slot = SlotOf(handle);
    if (handle == 0 || slot < 0 || slot >= int(slots.size())) return nullptr;
    Slot& s = slots[std::size_t(slot)];
    return s.generation == GenerationOf(handle) ? &s : nullptr;
  }

  int PickSlot() {
    for (std::size_t i = 0; i < slots.size(); ++i)
      if (Free(slots[i])) return int(i);
    // Full: cut the oldest one-shot, or the oldest voice if only loops play.
    int pick = -1;
    // With a loop of order 5 and one-shots of order 7 and 9, the first pass picks 7 although the
    // loop is older. The second pass runs only if no one-shot was found.
    for (int pass = 0; pass < 2 && pick < 0; ++pass) {
      std::uint64_t oldest = ~0ull;
      for (std::size_t i = 0; i < slots.size(); ++i)
        if ((pass == 1 || slots[i].oneShot) && slots[i].order < oldest)
          oldest = slots[i].order, pick = int(i);
    }
    return pick;
  }
};

OpenALAudioBackend::OpenALAudioBackend(OpenALAudioDef def) : impl_(std::make_unique<Impl>()) {
  impl_->def = def;
  impl_->Open();
}

OpenALAudioBackend::~OpenALAudioBackend() { impl_->Close(); }

bool OpenALAudioBackend::Ok() const { return impl_->Ok(); }
bool OpenALAudioBackend::UsingLoopback() const { return impl_->loopback; }
const std::string& OpenALAudioBackend::DeviceName() const { return impl_->deviceName; }

void OpenALAudioBackend::Preload(const AudioClip& clip) {
  if (impl_->Ok() && !clip.Samples().empty()) impl_->Buffer(clip);
}

bool OpenALAudioBackend::RenderLoopback(int frames, std::vector<float>& out) {
  if (!impl_->loopback || !impl_->context || frames <= 0) return false;
  out.resize(std::size_t(frames) * 2);
  impl_->render(impl_->device, out.data(), frames);
  // This render counts as the time up to now, so the next Pump doesn't mix it again.
  impl_->lastPump = Time::unscaledTime;
  return true;
}

VoiceHandle OpenALAudioBackend::Start(const VoiceRequest& r) {
  if (!impl_->Ok() || !r.clip || r.clip->Samples().empty()) return 0;
  // Lets voices that ended in the meantime free their slots before one is picked.
  impl_->Pump();
  const ALuint buffer = impl_->Buffer(*r.clip);
  const int slot = buffer ? impl_->PickSlot() : -1;
  if (slot < 0) return 0;
  Impl::Slot& s = impl_->slots[std::size_t(slot)];
  // OpenAL refuses a new buffer on a playing or paused source, and the slot may be a stolen one.
  alSourceStop(s.source);
  alSourcei(s.source, AL_BUFFER, ALint(buffer));
  alSourcei(s.source, AL_LOOPING, r.loop ? AL_TRUE : AL_FALSE);
  alSourcef(s.source, AL_GAIN, std::max(r.gain, 0.0f));
  // OpenAL accepts only pitches above zero, hence the lower bound.
  alSourcef(s.source, AL_PITCH, std::clamp(r.pitch, 0.01f, 4.0f));
  alSourcePlay(s.source);
  s.generation = (s.generation + 1) & kGenerationMask;
  s.oneShot = r.oneShot;
  s.order = ++impl_->order;
  return voice_handle::Make(slot, s.generation);
}

// The generation stays, so the handle still resolves until the slot is reused; IsPlaying then
// reads the stopped state.
void OpenALAudioBackend::Stop(VoiceHandle voice) {
  if (Impl::Slot* s = impl_->Find(voice)) alSourceStop(s->source);
}

bool OpenALAudioBackend::IsPlaying(VoiceHandle voice) {
  // On loopback a voice would never end for a caller that only polls, unless time is mixed here.
  impl_->Pump();
  Impl::Slot* s = impl_->Find(voice);
  return s && !impl_->Free(*s);
}

void OpenALAudioBackend::SetGain(VoiceHandle voice, float gain) {
  if (Impl::Slot* s = impl_->Find(voice)) alSourcef(s->source, AL_GAIN, std::max(gain, 0.0f));
}

void OpenALAudioBackend::SetPitch(VoiceHandle voice, float pitch) {
  if (Impl::Slot* s = impl_->Find(voice))
    alSourcef(s->source, AL_PITCH, std::clamp(pitch, 0.01f, 4.0f));
}

void OpenALAudioBackend::SetListenerVolume(float volume) {
  if (impl_->context) alListenerf(AL_GAIN, std::max(volume, 0.0f));
}

}  // namespace dh
