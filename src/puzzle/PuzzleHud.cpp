/*
 * Fades the puzzle's totals in and out, refreshes them while they can be seen, and pulses the tap
 * hint over the board. OnFrame polls everything anew from GameController::Instance. WaitingForTap
 * must come before PlaceHint, because it proves the instance is set and PlaceHint dereferences it
 * without a check.
 */
#include "puzzle/PuzzleHud.h"

#include <algorithm>
#include <cmath>

#include "progress/SaveDataManager.h"
#include "puzzle/RoboArmController.h"
#include "run/GameController.h"
#include "vehicle/CarMovement.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIGroup.h"

namespace {

constexpr float kPulseHz = 1.25f;  // the hint breathes

// The step is cut off at the target from either side, so the alpha lands on it exactly: 0.95 with
// a step of 0.1 towards 1 gives 1, not 1.05.
void FadeToward(dh::UIGroup* group, float target, float step) {
  if (!group) return;
  const float a = group->Alpha();
  group->SetAlpha(a < target ? std::min(target, a + step) : std::max(target, a - step));
}

}  // namespace

void PuzzleHud::OnCreate() { text_.reserve(32); }

bool PuzzleHud::PuzzleOn() {
  const GameController* gc = GameController::Instance;
  return gc && gc->CameraObject2D && gc->CameraObject2D->ActiveSelf() && !gc->isAnimatedOut &&
         !gc->HasRunEnded();
}

bool PuzzleHud::WaitingForTap() {
  const GameController* gc = GameController::Instance;
  const RoboArmController* arm = gc ? gc->RoboArm : nullptr;
  return arm && arm->GetObject().ActiveInHierarchy() && arm->isActive && arm->canSpawnBalls &&
         !arm->alreadyStopped && arm->ballsCount > 0 && PuzzleOn();
}

void PuzzleHud::OnFrame() {
  // A frame of 0.03 s with fadeSec 0.3 moves the alpha by 0.1; a fadeSec of zero switches it in a
  // single frame instead of dividing by zero.
  const float step = fadeSec > 0.0f ? dh::Time::deltaTime / fadeSec : 1.0f;
  FadeToward(totals, PuzzleOn() ? 1.0f : 0.0f, step);
  if (totals && totals->Alpha() > 0.0f) UpdateTotals();
  if (!hint) return;
  if (WaitingForTap()) {
    PlaceHint();
    // The sine is shifted into 0 to 1, so the alpha runs from 0.75 to 1 and the scale from 1 to
    // 1.04, one breath every 0.8 s.
    const float pulse =
        0.5f + 0.5f * std::sin(static_cast<float>(dh::Time::time) * kPulseHz * 6.2831853f);
    hint->SetAlpha(0.75f + 0.25f * pulse);
    hint->GetTransform().SetLocalScale(glm::vec3(1.0f + 0.04f * pulse));
  } else {
    hint->SetAlpha(0.0f);
  }
}

void PuzzleHud::UpdateTotals() {
  const GameController& gc = *GameController::Instance;
  // The text is set only when the number changes; the shown values start at -1, so even a first
  // count of 0 is written.
  if (ballsText && gc.ballsCount != shownBalls_) {
    shownBalls_ = gc.ballsCount;
    ballsText->SetNumber(shownBalls_);
  }
  const CarMovement* car = gc.Car;
  if (hpText && car && (car->CarHP != shownHp_ || car->CarMaxHP != shownMaxHp_)) {
    shownHp_ = car->CarHP;
    shownMaxHp_ = car->CarMaxHP;
    SaveDataManager::FormatNumberOf(shownHp_, shownMaxHp_, text_);
    hpText->SetText(text_);
  }
}

// Over the board, between the arm and the gates, wherever the board and its camera are.
void PuzzleHud::PlaceHint() {
  const GameController& gc = *GameController::Instance;
  if (!gc.MapObject2D || !gc.CameraObject2D) return;
  const dh::Camera* cam = gc.CameraObject2D->Get<dh::Camera>();
  dh::RectTransform* rect = hint->GetObject().Get<dh::RectTransform>();
  if (!cam || !rect) return;
  const glm::vec3 at =
      gc.MapObject2D->GetTransform().Position() + glm::vec3(0.0f, hintBoardY, 0.0f);
  const glm::vec3 screen = cam->WorldToScreenPoint(at);
  rect->SetScreenPosition({screen.x, screen.y});
}
