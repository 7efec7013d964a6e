#pragma once

// The tags the game puts on its objects and asks about in contacts and overlaps.
struct GameTags {
  // A zombie's hit volume; the object carries its ZombieController.
  static constexpr const char* kZombieMain = "ZombieMain";
  // A zombie's ragdoll part.
  static constexpr const char* kZombie = "Zombie";
  // Crates and explosive barrels; the object carries its ObstacleHolder.
  static constexpr const char* kCrate = "Crate";
  // A road segment's trigger.
  static constexpr const char* kMapPart = "MapPart";
  // A puzzle ball.
  static constexpr const char* kBall = "Ball";
};
