#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundSynth.h"

namespace dh {

// How a bank makes one clip: a synthesiser `lengthSec` long at `sampleRate` with noise from
// `seed` (so the clip is the same in every run), voiced by `voice`, scaled to `peak`.
struct ClipRecipe {
  const char* name = "";
  int sampleRate = 22050;
  float lengthSec = 0.1f;
  std::uint32_t seed = 1;
  bool loop = false;
  float peak = 0.8f;
  void (*voice)(SoundSynth& synth) = nullptr;
};

// Named clips synthesised from a list of recipes when the bank is made (or silent stand-ins,
// see PreferSilent). The clips live as long as the bank and keep their addresses, so sources
// and content may keep plain pointers to them. Main thread only.
class SoundBank {
 public:
  explicit SoundBank(std::span<const ClipRecipe> recipes);
  ~SoundBank();
  SoundBank(const SoundBank&) = delete;
  SoundBank& operator=(const SoundBank&) = delete;

  // For a process that only records what plays (Audio::Init(false), headless): a bank made
  // after this call holds silent clips with the names, rates, loops and lengths of the real
  // ones, which saves most of start-up. A bank already made keeps its sound.
  static void PreferSilent();
  // Gives every silent bank its sound now, in place (clips keep their addresses), for a
  // process that opens a sound device after all; from then on banks are made with sound.
  static void RequireSound();
  // Every bank alive, oldest first (the sound device uploads their clips).
  static const std::vector<SoundBank*>& Alive();

  // Whether the clips are silent stand-ins.
  bool Silent() const { return silent_; }
  // nullptr, with a warning, for a name the bank does not have.
  const AudioClip* Clip(std::string_view name) const;
  const std::vector<AudioClip>& Clips() const { return clips_; }

 private:
  void Make(bool silent);

  std::vector<ClipRecipe> recipes_;
  std::vector<AudioClip> clips_;
  bool silent_ = false;
};

}  // namespace dh
