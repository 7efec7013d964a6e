#pragma once
#include <cstdint>
#include <string>

#include "autoplay/AutoPlayer.h"
#include "sim/SimShard.h"

// What `deadhaul sim` was asked to do.
struct SimOptions {
  int runs = 10;  // per level, or the length of the progression
  std::uint64_t seed = 1;
  std::string out = "sim";
  int levelFrom = 0;  // 0: a progression from a fresh save
  int levelTo = 0;
  std::string policy = AutoPlayer::kWeaponsFirstName;
  int jobs = 0;                    // 0: the machine's cores
  double timeoutSec = 120.0;       // wall time allowed to one game
  double gameSecondsCap = 3600.0;  // game time after which a game is stopped
  bool plots = true;
  // Fallen zombies tumble under physics, as in the window. Off by default: no rule reads
  // where their bones lie, and the tumbling is over half of a fight's cost.
  bool ragdolls = false;
  SimShard shard;           // the part of the games this machine plays; whole by default
  bool cleanGames = false;  // remove a finished game's folder once its line is written
};
