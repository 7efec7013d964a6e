/*
 * Holds four whole-number hit-point bonuses and the table tying each tunable's name to its member
 * and range; ZombieManager adds them to its pools above level 1.
 */
#pragma once
#include <tuple>

#include "game/TunableField.h"

// The run's hit-point scaling by kind (zombies.json; ZombieManager inherits it).
struct ZombieHpScales {
  int zombieHpScale;
  int BossHpScale;
  int MiniBossHpScale;
  int ChubbyHpScale;

  static constexpr auto kFields = std::tuple{
      tunable::Required("zombieHpScale", &ZombieHpScales::zombieHpScale, 0, 1000000),
      tunable::Required("BossHpScale", &ZombieHpScales::BossHpScale, 0, 1000000),
      tunable::Required("MiniBossHpScale", &ZombieHpScales::MiniBossHpScale, 0, 1000000),
      tunable::Required("ChubbyHpScale", &ZombieHpScales::ChubbyHpScale, 0, 1000000),
  };
  // The ints have no initialisers, so this gives them their first values.
  ZombieHpScales() { tunable::SetDefaults(*this); }
};
