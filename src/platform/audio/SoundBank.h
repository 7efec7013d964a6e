#pragma once
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace dh {

// Every sound of the game, synthesised once per process on first use (or silent stand-ins,
// see PreferSilent). Clips live for the process, so sources and content may keep plain
// pointers to them.
//   effects: shot, shot_heavy, hit, metal_hit, explosion, click, hover, coin, purchase,
//            refuse, bucket, drop, gate, gascan, win, defeat
//   loops:   engine, metal (the rattle of driving), music
class SoundBank {
 public:
  static const SoundBank& Get();

  // For a process that only records what plays (Audio::Init(false), headless): a bank made
  // after this call holds silent clips with the names, rates, loops and lengths of the real
  // ones, which saves most of start-up. A bank already made keeps its sound.
  static void PreferSilent();
  // Gives a silent bank its sound now, in place (clips keep their addresses), for a process
  // that opens a sound device after all; from then on the bank is made with sound.
  static void RequireSound();
  // Whether the clips are silent stand-ins.
  bool Silent() const { return silent_; }

  // nullptr, with a warning, for a name the bank does not have.
  const AudioClip* Clip(std::string_view name) const;
  const std::vector<AudioClip>& Clips() const { return clips_; }
  // Wall time the synthesis took, for the start-up budget.
  double BuildMilliseconds() const { return buildMs_; }

 private:
  SoundBank();
  static SoundBank& Instance();
  void Make(bool silent);

  std::vector<AudioClip> clips_;
  double buildMs_ = 0.0;
  bool silent_ = false;
};

}  // namespace dh
