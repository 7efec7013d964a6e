#pragma once
#include <tuple>

#include "game/TunableField.h"

// The blast of an explosive obstacle (ObstacleHolder inherits it): zombies.json "bombs" sets the
// ride groups' bombs, maps.json "barrel" the barrels standing on the road.
struct ObstacleTunables {
  float explosionRadius;
  float explosionForce;

  static constexpr auto kFields = std::tuple{
      tunable::Required("explosionRadius", &ObstacleTunables::explosionRadius, 0.01f, 100.0f),
      tunable::Required("explosionForce", &ObstacleTunables::explosionForce, 0.0f, 100000.0f),
  };
  ObstacleTunables() { tunable::SetDefaults(*this); }
};
