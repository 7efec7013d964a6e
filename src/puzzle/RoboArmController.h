#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "puzzle/RoboArmTunables.h"

namespace dh {
class AudioSource;
class SceneObject;
class WorldText;
}  // namespace dh

// The arm above the puzzle board: comes down, sweeps until the tap, then drops its balls. Where
// it hangs and sweeps comes from the tunables it inherits.
class RoboArmController : public dh::Component, public RoboArmTunables {
 public:
  // The arm's local height while hidden.
  static constexpr float kHiddenY = 12.5f;

  // --- fields, in declared order ---
  bool isActive = false;
  dh::SceneObject* Pipe = nullptr;
  int dir = 0;
  bool canSpawnBalls = false;
  bool alreadyStopped = false;
  dh::SceneObject* SpawnTranform = nullptr;
  dh::AudioSource* MyAs = nullptr;
  int StartBallsCount = 5;
  int ballsCount = 5;
  dh::WorldText* ArmText = nullptr;

  void OnCreate() override;
  void OnEnable() override;

  // Starts the entry routine on the arm.
  void ActivateAndAnimate();
  // The entry: a side, the descent, a second's wait, then the sweep.
  dh::Routine ActivateMe();
  // Hidden, reset and switched off.
  void DeactivateMe();
  // The tap: stops the sweep where it is and drops the balls (once per puzzle).
  void StopAndSpawnBalls();

 private:
  void LoadBallsCount();
  void UpdateBallsCountArmText();
  void ChooseLeftOrRightSide();
  void MovePlus();
  void MoveMinus();
  void PlaySFX();
  dh::Routine SpawnBalls();

  std::string text_;
};
