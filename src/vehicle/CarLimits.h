#pragma once
#include <tuple>

#include "game/TunableField.h"

// The scene's caps on what the armor and attack-speed cards add up to, in whole per cent
// (upgrades.json "limits"; CarMovement inherits them): past them a card gains nothing more.
struct CarLimits {
  int maxArmorPercentage;        // of every hit blocked
  int maxAttackSpeedPercentage;  // of every cooldown cut

  static constexpr auto kFields = std::tuple{
      tunable::Required("armorPercent", &CarLimits::maxArmorPercentage, 0, 100),
      tunable::Required("attackSpeedPercent", &CarLimits::maxAttackSpeedPercentage, 0, 90),
  };
  CarLimits() { tunable::SetDefaults(*this); }
};
