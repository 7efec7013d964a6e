#pragma once
#include <string_view>
#include <vector>

#include "platform/AudioClip.h"

namespace dh {

// Every sound of the game, synthesised once per process on first use. Clips live for the
// process, so sources and content may keep plain pointers to them.
//   effects: shot, shot_heavy, hit, metal_hit, explosion, click, hover, coin, purchase,
//            refuse, bucket, drop, gate, gascan, win, defeat
//   loops:   engine, metal (the rattle of driving), music
class SoundBank {
 public:
  static const SoundBank& Get();

  // nullptr, with a warning, for a name the bank does not have.
  const AudioClip* Clip(std::string_view name) const;
  const std::vector<AudioClip>& Clips() const { return clips_; }
  // Wall time the synthesis took, for the start-up budget.
  double BuildMilliseconds() const { return buildMs_; }

 private:
  SoundBank();
  std::vector<AudioClip> clips_;
  double buildMs_ = 0.0;
};

}  // namespace dh
