/*
 * Drives the arm that drops the puzzle's starting balls. Enabling it loads the ball count from the
 * wave; the entry routine then lowers it, starts an endless sweep and only then lets a tap
 * through. The tap kills the sweep and starts a second routine that takes balls from the pool one
 * by one. `DeactivateMe` parks the arm again and clears the tap's latch for the next round.
 */
#include "puzzle/RoboArmController.h"

#include "puzzle/SweepMotion.h"

#include "puzzle/BallHolder.h"
#include "puzzle/GameManager.h"
#include "run/GameController.h"
#include "run/NumberText.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/WorldText.h"

void RoboArmController::OnCreate() {
  text_.reserve(16);
  DeactivateMe();
}

void RoboArmController::OnEnable() { LoadBallsCount(); }

void RoboArmController::LoadBallsCount() {
  const int wave = GameController::Instance ? GameController::Instance->waveValue : 0;
  // Wave 3 gives 8 balls; without a game controller the count is 5.
  ballsCount = StartBallsCount = wave + 5;
  UpdateBallsCountArmText();
}

void RoboArmController::UpdateBallsCountArmText() {
  if (!ArmText) return;
  text_.clear();
  AppendNumber(text_, ballsCount);
  ArmText->SetText(text_);
}

void RoboArmController::ActivateAndAnimate() { StartRoutine(ActivateMe()); }

dh::Routine RoboArmController::ActivateMe() {
  ChooseLeftOrRightSide();
  dh::Tweens::LocalMoveY(GetTransform(), showY, 0.4f).SetEase(dh::Ease::OutBack);
  // Counted from the start of the 0.4 s descent, so the arm rests about 0.6 s before it sweeps.
  co_await dh::Wait{1.0f};
  if (dir == -1)
    MoveMinus();
  else
    MovePlus();
  canSpawnBalls = true;
  isActive = true;
}

void RoboArmController::ChooseLeftOrRightSide() {
  dir = SweepMotion::PlaceAtRandomEnd(GetTransform(), minusX, plusX);
}

void RoboArmController::MovePlus() {
  SweepMotion::MoveTo(GetTransform(), plusX, moveDuration).OnComplete([this] { MoveMinus(); });
}

void RoboArmController::MoveMinus() {
  SweepMotion::MoveTo(GetTransform(), minusX, moveDuration).OnComplete([this] { MovePlus(); });
}

void RoboArmController::DeactivateMe() {
  alreadyStopped = false;
  isActive = false;
  // Killed before the position is set, or a running tween would move the arm away from its hidden
  // place.
  dh::TweenManager::Get().Kill(&GetTransform());
  dh::Transform& t = GetTransform();
  t.SetLocalPosition({t.LocalPosition().x, kHiddenY, 0.0f});
  ballsCount = StartBallsCount;
  GetObject().SetActive(false);
}

void RoboArmController::StopAndSpawnBalls() {
  // A tap is ignored once one has been taken, with no balls left, or before the entry routine has
  // opened the arm.
  if (alreadyStopped || ballsCount <= 0 || !canSpawnBalls) return;
  alreadyStopped = true;
  dh::TweenManager::Get().Kill(&GetTransform());
  StartRoutine(SpawnBalls());
}

void RoboArmController::PlaySFX() {
  if (!MyAs) return;
  MyAs->SetPitch(dh::Random::Range(0.9f, 1.2f));
  MyAs->PlayOneShot(MyAs->Clip());
}

dh::Routine RoboArmController::SpawnBalls() {
  GameManager* gm = GameManager::Instance;
  // Loops on the starting count, since `ballsCount` falls with each pass and serves as the number
  // on the label.
  for (int i = 0; i < StartBallsCount; ++i) {
    --ballsCount;
    PlaySFX();
    BallHolder* ball = gm ? gm->GetPooledBall() : nullptr;
    if (!ball) break;  // the pool is dry: the drops end here
    ball->ResetMe();
    gm->ActiveBalls.push_back(ball);
    ++gm->ballsDropped;

    // A random point of the unit disc, shrunk to a circle of radius 0.4 around the nozzle.
    glm::vec2 d;
    // Points in the square's corners are drawn again: (0.9, 0.9) has squared length 1.62 and is
    // refused, while (0.6, 0.6) has 0.72 and gives an offset of 0.24 each way.
    do d = {dh::Random::Range(-1.0f, 1.0f), dh::Random::Range(-1.0f, 1.0f)};
    while (glm::dot(d, d) > 1.0f);
    const glm::vec3 at =
        SpawnTranform ? SpawnTranform->GetTransform().Position() : GetTransform().Position();
    ball->GetTransform().SetPosition({at.x + d.x / 2.5f, at.y + d.y / 2.5f, 0.0f});
    ball->GetObject().SetActive(true);
    ball->AddDownForce();

    if (Pipe) {
      // Drops come 0.1 s apart and the punch lasts as long, so the last one is finished first to
      // keep the pipe from drifting.
      dh::TweenManager::Get().Complete(&Pipe->GetTransform());
      dh::Tweens::PunchPosition(Pipe->GetTransform(), {0.0f, 0.2f, 0.0f}, 0.1f, 10, 1.0f);
    }
    UpdateBallsCountArmText();
    co_await dh::Wait{0.1f};
  }
}
