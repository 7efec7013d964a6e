#pragma once
#include <string>

#include "platform/core/Component.h"
#include "puzzle/DisableBallTunables.h"

namespace dh {
class AudioSource;
class WorldText;
}  // namespace dh

// The bucket at the bottom of the puzzle board: swallows and counts the balls, and ends the
// puzzle once balls have stopped arriving and every ball left on the board rests, or once its
// puzzleTimeoutSec (of the tunables it inherits) has passed.
class DisableBall : public dh::Component, public DisableBallTunables {
 public:
  // --- fields, in declared order ---
  std::string sb;
  int count = 0;
  dh::WorldText* CountText = nullptr;
  dh::AudioSource* As = nullptr;
  float timer = 0.0f;
  bool canPlaySFX = true;
  bool ballTriggeredTimer = false;
  float counter = 0.0f;

  // --- what the headless report counts (not game state) ---
  int ballsInBucket = 0;  // every ball swallowed in the run
  int puzzlesTimedOut = 0;

  void OnCreate() override;
  void OnFrame() override;
  void OnTriggerEnter2D(dh::Collider2D& other) override;

  // Count 0, text refreshed, quiet timer stopped and at 0.
  void ResetMe();
  void UpdateCountText();

 private:
  void PlaySFX();
  void StartWaitingForAllBallsToStop();
  void CheckIfAllBallsStopped();
  bool AllBallsStopped();
  void EndPuzzle();

  bool checking_ = false;  // the repeated end check runs (once a frame)
  float sinceTap_ = 0.0f;  // seconds since the arm stopped, for the timeout
};
