#pragma once
#include <tuple>

#include "game/TunableField.h"

// What buying an owned weapon's card again does to the weapon (upgrades.json "weaponLevelUp"):
// the cooldown loses delayCut seconds, and one that falls below fastestBelow becomes fastest;
// the damage gains damagePercent per cent of itself (truncated, at least damageAtLeast); a
// grenade launcher that is not a flare gun lobs grenadesAdded more, up to the salvo's cap.
// Every weapon holds the same numbers; its level-up card shows what they leave.
struct WeaponLevelUp {
  float delayCut;
  float fastestBelow;
  float fastest;
  int damagePercent;
  int damageAtLeast;
  int grenadesAdded;

  static constexpr auto kFields = std::tuple{
      tunable::Required("delayCut", &WeaponLevelUp::delayCut, 0.0f, tunable::kMaxSeconds),
      // Both at 0.01 s or more, so no upgrade leaves a cooldown of nothing.
      tunable::Required("fastestBelow", &WeaponLevelUp::fastestBelow, 0.01f, tunable::kMaxSeconds),
      tunable::Required("fastest", &WeaponLevelUp::fastest, 0.01f, tunable::kMaxSeconds),
      tunable::Required("damagePercent", &WeaponLevelUp::damagePercent, 0, 1000),
      tunable::Required("damageAtLeast", &WeaponLevelUp::damageAtLeast, 0, 1000000),
      tunable::Required("grenadesAdded", &WeaponLevelUp::grenadesAdded, 0, 4),
  };
  WeaponLevelUp() { tunable::SetDefaults(*this); }
};
