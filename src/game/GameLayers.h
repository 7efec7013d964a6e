#pragma once
#include "platform/core/Layers.h"

// The game's own layers, by what it puts on them; the engine's Layers gives the masks and
// the collision matrix works on these numbers.
struct GameLayers {
  static constexpr int kFallen = 7;  // an exploded obstacle or a zombie that went down
  static constexpr int kCar = 8;
  static constexpr int kLyingZombie = 9;
  static constexpr int kUntargetable = 10;  // also dropped from weapon target lists
  // The puzzle board, its balls and the camera that draws them (the run's camera does not).
  static constexpr int kPuzzleBoard = 11;
  // The bones of a zombie that went down, while they tumble: they touch what the zombie
  // touched, but no weapon's range, which looks for standing zombies only.
  static constexpr int kRagdoll = 12;
  static constexpr int kWeaponRange = 13;
  // The menu's pictures: those drawn once each by their own camera (the maps' roads, the
  // guide's car), and the garage's showroom of turning cars and weapons, drawn every frame it
  // shows.
  static constexpr int kMapPicture = 14;
  static constexpr int kShowroom = 15;

  // A zombie or an obstacle that went down or has lain down: out of the fight.
  static constexpr bool IsDown(int layer) { return layer == kFallen || layer == kLyingZombie; }
  // What weapons drop from their target lists.
  static constexpr bool IsUntargetable(int layer) {
    return IsDown(layer) || layer == kUntargetable;
  }
};

// Each layer means one thing: a ragdoll on the board's layer would be drawn by the wrong camera.
static_assert([] {
  constexpr int layers[] = {
      dh::Layers::kDefault,     dh::Layers::kUI,          GameLayers::kFallen,
      GameLayers::kCar,         GameLayers::kLyingZombie, GameLayers::kUntargetable,
      GameLayers::kPuzzleBoard, GameLayers::kRagdoll,     GameLayers::kWeaponRange,
      GameLayers::kMapPicture,  GameLayers::kShowroom};
  for (int a : layers) {
    if (a < 0 || a >= dh::Layers::kCount) return false;
    int same = 0;
    for (int b : layers) same += a == b;
    if (same != 1) return false;
  }
  return true;
}());
