#pragma once

// The game's own layers, by what it puts on them; the engine's Layers gives the masks and
// the collision matrix works on these numbers.
struct GameLayers {
  static constexpr int kFallen = 7;  // an exploded obstacle or a zombie that went down
  static constexpr int kCar = 8;
  static constexpr int kLyingZombie = 9;
  static constexpr int kUntargetable = 10;  // also dropped from weapon target lists
  // The bones of a zombie that went down, while they tumble: they touch what the zombie
  // touched, but no weapon's range, which looks for standing zombies only.
  static constexpr int kRagdoll = 11;
  static constexpr int kWeaponRange = 12;
};
