#pragma once
#include <tuple>

#include "game/TunableField.h"

// What a weapon's projectile in weapons.json sets on each pooled projectile (ProjectileHolder
// inherits it).
struct ProjectileTunables {
  float explosionRadius;  // of a grenade's or a rocket's area hit

  static constexpr auto kFields = std::tuple{
      tunable::Optional("explosionRadius", &ProjectileTunables::explosionRadius, 0.01f,
                        tunable::kMaxSize, 5.0f),
  };
  ProjectileTunables() { tunable::SetDefaults(*this); }
};
