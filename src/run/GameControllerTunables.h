#pragma once
#include <tuple>

#include <glm/vec3.hpp>

#include "game/TunableField.h"

// What run.json "GameController" sets on the run controller (GameController inherits it): the
// waves of a level, the balls a run starts with, the zombies of the first wave, where the ride
// zombies' spawn anchor stands ahead of the car and the height the puzzle board comes up to.
struct GameControllerTunables {
  int WinWave;  // from level 2 on (level 1 always plays its own count)
  int maxWaveCount;
  int ballsCount;
  int zombieSpawnCount;  // a wave places this many plus its number
  glm::vec3 SpawnerOffsetPosition;
  float YPosPuzzleGame;

  static constexpr auto kFields = std::tuple{
      tunable::Required("WinWave", &GameControllerTunables::WinWave, 1, 1000),
      tunable::Required("maxWaveCount", &GameControllerTunables::maxWaveCount, 1, 1000),
      tunable::Required("ballsCount", &GameControllerTunables::ballsCount, 0, 1000000000),
      tunable::Required("zombieSpawnCount", &GameControllerTunables::zombieSpawnCount, 0, 1000),
      tunable::Required("SpawnerOffsetPosition", &GameControllerTunables::SpawnerOffsetPosition,
                        -tunable::kMaxPlace, tunable::kMaxPlace),
      tunable::Required("YPosPuzzleGame", &GameControllerTunables::YPosPuzzleGame,
                        -tunable::kMaxPlace, tunable::kMaxPlace),
  };
  GameControllerTunables() { tunable::SetDefaults(*this); }
};
