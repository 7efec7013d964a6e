#pragma once
#include "platform/core/MathUtil.h"

namespace dh {

// The look of a damage-number pop-up: its colour, size, how far it rises and how long it
// lives. The pop-up pops in at `popScale`, settles to 1, rises with an ease-out and fades
// over the last part of its life.
struct DamagePopupTemplate {
  glm::vec4 color{1.0f};
  float fontSize = 0.6f;    // world units: the line height
  float riseHeight = 1.5f;  // world units, straight up
  float durationSec = 0.8f;
  float popScale = 1.0f;   // scale at the spawn, settling to 1 over the first fifth
  float fadeStart = 0.5f;  // share of the life after which the alpha falls to 0
  bool bold = true;
  glm::vec3 spawnOffset{0.0f, 0.5f, 0.0f};  // from the given world position
  // Adding up: a number spawned within `mergeRadius` (world units) of an active pop-up of the
  // same `stackGroup` that is younger than `mergeWindowSec` adds to that pop-up's number (which
  // bumps) instead of showing on its own; a radius of 0 keeps every number apart.
  int stackGroup = 0;
  float mergeRadius = 0.0f;
  float mergeWindowSec = 0.0f;

  // An ordinary hit: white, plain.
  static DamagePopupTemplate Ordinary() { return {}; }
  // A critical hit: larger, warm, with a pop.
  static DamagePopupTemplate Critical() {
    DamagePopupTemplate t;
    t.color = {1.0f, 0.82f, 0.15f, 1.0f};
    t.fontSize = 0.9f;
    t.riseHeight = 2.0f;
    t.durationSec = 1.0f;
    t.popScale = 1.6f;
    t.stackGroup = 1;
    return t;
  }
};

}  // namespace dh
