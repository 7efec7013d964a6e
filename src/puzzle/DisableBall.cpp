/*
 * Counts the balls that enter the bucket's trigger and decides when the puzzle is over. Each ball
 * caught restarts a one-second quiet timer; once it runs out, the active balls are checked every
 * frame until all rest. EndPuzzle then clears the board and has GameController animate the puzzle
 * out. A second timer, running from the arm's stop, ends the puzzle even if no ball arrives.
 */
#include "puzzle/DisableBall.h"

#include <algorithm>

#include "game/GameTags.h"
#include "puzzle/BallHolder.h"
#include "puzzle/GameManager.h"
#include "puzzle/RoboArmController.h"
#include "run/GameController.h"
#include "run/NumberText.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/WorldText.h"

void DisableBall::OnCreate() {
  sb.reserve(16);
  UpdateCountText();
}

void DisableBall::UpdateCountText() {
  sb.clear();
  AppendNumber(sb, count);
  if (CountText) CountText->SetText(sb);
}

// The report's totals, ballsInBucket and puzzlesTimedOut, are left alone because they span the
// whole run.
void DisableBall::ResetMe() {
  count = 0;
  UpdateCountText();
  ballTriggeredTimer = false;
  counter = 0.0f;
  checking_ = false;
  sinceTap_ = 0.0f;
}

void DisableBall::OnTriggerEnter2D(dh::Collider2D& other) {
  dh::SceneObject& object = other.GetObject();
  if (!object.CompareTag(GameTags::kBall)) return;
  BallHolder* ball = object.Get<BallHolder>();
  ballTriggeredTimer = true;
  if (ball) ball->DisableRender();
  PlaySFX();
  // Restarts the quiet second: balls at 0 and 0.9 seconds put the first end check just after 1.9.
  counter = 0.0f;
  if (GameController* gc = GameController::Instance) ++gc->ballsCount;
  ++count;
  ++ballsInBucket;
  UpdateCountText();
  if (GameManager* gm = GameManager::Instance) {
    // Taken off the list so that the end check no longer waits for a swallowed ball.
    auto& active = gm->ActiveBalls;
    auto it = std::find(active.begin(), active.end(), ball);
    if (it != active.end()) active.erase(it);
  }
}

void DisableBall::PlaySFX() {
  // Balls arriving in a burst share one sound and punch until OnFrame sets the flag again.
  if (!canPlaySFX) return;
  canPlaySFX = false;
  if (As) {
    As->SetPitch(dh::Random::Range(0.8f, 1.2f));
    As->PlayOneShot(As->Clip());
  }
  // Finishes a punch still running, so the next does not start from a half-way scale.
  dh::TweenManager::Get().Complete(&GetTransform());
  dh::Tweens::PunchScale(GetTransform(), glm::vec3(0.1f), 0.08f, 10, 1.0f);
}

void DisableBall::OnFrame() {
  const float dt = dh::Time::deltaTime;
  timer += dt;
  if (timer > 0.08f) {
    timer = 0.0f;
    canPlaySFX = true;
  }
  GameController* gc = GameController::Instance;
  if (!gc || gc->isAnimatedOut) return;

  // The bounded wait: counted from the tap, whether or not a ball has arrived.
  GameManager* gm = GameManager::Instance;
  if (gm && gm->RoboArm && gm->RoboArm->alreadyStopped) {
    sinceTap_ += dt;
    if (sinceTap_ > puzzleTimeoutSec) {
      ++puzzlesTimedOut;
      dh::Log::Warning("puzzle", "the balls did not settle in time; the puzzle ends with the " +
                                     std::to_string(count) + " that reached the bucket");
      EndPuzzle();
      return;
    }
  }

  if (checking_) CheckIfAllBallsStopped();
  // isAnimatedOut is tested again because the check above may just have ended the puzzle.
  if (!ballTriggeredTimer || gc->isAnimatedOut) return;
  counter += dt;
  if (counter > 1.0f) {
    // ballTriggeredTimer stays set, so another quiet second leads here again while the puzzle
    // lasts.
    counter = 0.0f;
    StartWaitingForAllBallsToStop();
  }
}

void DisableBall::StartWaitingForAllBallsToStop() {
  GameManager* gm = GameManager::Instance;
  if (!gm) return;
  if (gm->GetActiveBalls().empty()) {
    gm->ActiveBalls.clear();
    checking_ = false;
    if (GameController::Instance) GameController::Instance->AnimateOutPuzzleGame();
    return;
  }
  // Checked now, then once a frame until a check finds every ball at rest.
  checking_ = true;
  CheckIfAllBallsStopped();
}

// Needs a GameManager, which the caller has checked. AmIMoving also switches off a ball that left
// the board; the loop stops at the first moving ball, leaving the rest for a later check.
bool DisableBall::AllBallsStopped() {
  for (BallHolder* b : GameManager::Instance->GetActiveBalls())
    if (b->AmIMoving()) return false;
  return true;
}

void DisableBall::CheckIfAllBallsStopped() {
  GameManager* gm = GameManager::Instance;
  GameController* gc = GameController::Instance;
  if (!gm || !gc || gc->isAnimatedOut) {
    checking_ = false;
    return;
  }
  if (!AllBallsStopped()) return;
  EndPuzzle();
}

void DisableBall::EndPuzzle() {
  checking_ = false;
  GameManager* gm = GameManager::Instance;
  if (gm) {
    // After a timeout some balls may still be moving; switching them off frees them for the pool.
    for (BallHolder* b : gm->GetActiveBalls()) b->GetObject().SetActive(false);
    gm->ActiveBalls.clear();
  }
  if (GameController::Instance) GameController::Instance->AnimateOutPuzzleGame();
}
