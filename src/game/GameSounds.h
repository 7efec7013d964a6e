#pragma once
#include <span>

#include "platform/audio/SoundBank.h"

// Every sound of the game, synthesised once per process on first use:
//   effects: shot, shot_heavy, hit, metal_hit, explosion, click, hover, coin, purchase,
//            refuse, bucket, drop, gate, gascan, win, defeat
//   loops:   engine, metal (the rattle of driving), music
class GameSounds {
 public:
  // The process's bank of the game's clips; made on first use and kept until exit, so
  // sources and content may keep plain pointers to its clips.
  static const dh::SoundBank& Bank();
  // The recipes the bank is made from (a benchmark makes banks of its own from them).
  static std::span<const dh::ClipRecipe> Recipes();
};
