#pragma once
#include <tuple>

#include "game/TunableField.h"

// What a circle of decor.json sets on its ring layout (CircleArrange inherits it).
struct CircleArrangeTunables {
  float radius;   // the largest ring's
  float spacing;  // between rings, and about between neighbours on a ring

  static constexpr auto kFields = std::tuple{
      tunable::OptionalAbove("radius", &CircleArrangeTunables::radius, 0.0f, 5.0f),
      tunable::OptionalAbove("spacing", &CircleArrangeTunables::spacing, 0.0f, 1.0f),
  };
  CircleArrangeTunables() { tunable::SetDefaults(*this); }
};
