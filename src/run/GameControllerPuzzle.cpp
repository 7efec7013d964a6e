/*
 * Carries the run from the refuel stop to the card offer. AnimateGasCan plays the can and hands
 * over to AnimateInPuzzleGame, which resets the board and starts DelayAnimationHUD to raise it and
 * clear the HUD away. AnimateOutPuzzleGame is the way back: it records the result, lowers the
 * board and opens the upgrade panel. The entry points test runEnded_, and the routine tests it
 * again after its wait, because the run can end while a tween or a wait is pending.
 */
#include "run/GameController.h"

#include "puzzle/DisableBall.h"
#include "puzzle/GameManager.h"
#include "puzzle/RoboArmController.h"
#include "vehicle/CarMovement.h"
#include "zombies/ZombieManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIGroup.h"

// The refuel and the ball-drop puzzle between a drive and the card offer.

namespace {

dh::Tween FadeVolume(dh::AudioSource* source, float to, float durationSec) {
  return dh::Tweens::To<float>(
             source, &source->GetObject(), [source] { return source->Volume(); },
             [source](float v) { source->SetVolume(v); }, to, durationSec)
      .SetEase(dh::Ease::Linear);
}

dh::Tween Fade(dh::UIGroup* group, float to, float durationSec) {
  return dh::Tweens::To<float>(
      group, &group->GetObject(), [group] { return group->Alpha(); },
      [group](float a) { group->SetAlpha(a); }, to, durationSec);
}

dh::Tween AnchorY(dh::RectTransform* rect, float y, float durationSec) {
  return dh::Tweens::To<float>(
      rect, &rect->GetObject(), [rect] { return rect->AnchoredPosition().y; },
      [rect](float v) {
        // Writes y alone and reads x afresh at every step, so a move along x at the same time is
        // not undone.
        rect->SetAnchoredPosition({rect->AnchoredPosition().x, v});
      },
      y, durationSec);
}

dh::Tween AnchorX(dh::RectTransform* rect, float x, float durationSec) {
  return dh::Tweens::To<float>(
      rect, &rect->GetObject(), [rect] { return rect->AnchoredPosition().x; },
      [rect](float v) {
        rect->SetAnchoredPosition({v, rect->AnchoredPosition().y});
      },
      x, durationSec);
}

}  // namespace

void GameController::AnimateGasCan() {
  // A run that has ended has no refuel, puzzle or offer behind its panel.
  if (runEnded_) return;
  ++gasCanHandovers;
  // Input on the top bar stays off until boardGone restores it.
  if (CG_TOP_UI) CG_TOP_UI->SetInteractable(false);
  if (GasCan) {
    dh::SceneObject& can = GasCan->GetObject();
    dh::Transform& t = can.GetTransform();
    t.SetLocalScale(glm::vec3(0.0f));
    can.SetActive(true);
    dh::Tweens::Scale(t, glm::vec3(2.5f), 0.2f).SetEase(dh::Ease::OutBack);
    // The 0.2 s delay equals the length of the scaling, so the can tips once it is full size and
    // the puzzle starts about 0.5 s after the hand-over.
    dh::Tweens::Rotate(t, dh::Euler(0.0f, 90.0f, 55.0f), 0.3f)
        .SetEase(dh::Ease::OutBack)
        .SetDelay(0.2f)
        .OnComplete([this] {
          AnimateInPuzzleGame();
          GasCan->Play();
        });
    // A zero-length turn serves as a 4 s timer that rights the can and hides it. The can's volume
    // fade is over by then: 0.5 s to tip, 1.5 s delay and 1 s of fading end at about 3 s.
    dh::Tweens::Rotate(t, dh::Euler(0.0f, 90.0f, 0.0f), 0.0f).SetDelay(4.0f).OnComplete([this] {
      GasCan->GetObject().SetActive(false);
    });
  } else {
    AnimateInPuzzleGame();
  }
  if (MetalAS) FadeVolume(MetalAS, 0.06f, 1.0f);
  if (EngineAS) FadeVolume(EngineAS, 0.06f, 1.0f);
}

void GameController::AnimateInPuzzleGame() {
  if (runEnded_) return;
  isAnimatedOut = false;
  ++puzzlesPlayed;
  // The clock starts before the board rises, so a puzzle's seconds include the 1 s wait and the 1
  // s rise.
  puzzleStartedAt = dh::Time::time;
  // The same height AnimateOutPuzzleGame lowers the board to, so the rise starts there on the
  // first puzzle too.
  if (MapObject2D) MapObject2D->GetTransform().SetLocalPosition({0.0f, -50.0f, 10.0f});
  if (CameraObject2D) CameraObject2D->SetActive(true);
  if (GameManager* gm = GameManager::Instance) {
    gm->ResetMultipliers();
    gm->PickRandomMap();
  }
  // CountWaveZombieOff brings this volume back to 1 when the wave is cleared.
  if (GasCan) FadeVolume(GasCan, 0.0f, 1.0f).SetDelay(1.5f);
  StartRoutine(DelayAnimationHUD());
}

dh::Routine GameController::DelayAnimationHUD() {
  co_await dh::Wait{1.0f};
  // Comes before the run-ended test, so the weapons go off even if the run ended during the wait.
  if (Car) Car->DisableAllWeapons(false);
  if (runEnded_) co_return;
  if (MapObject2D)
    dh::Tweens::LocalMoveY(MapObject2D->GetTransform(), YPosPuzzleGame, 1.0f)
        .SetEase(dh::Ease::Linear)
        .OnComplete([this] {
          // Runs when the rise is complete, so the 3D view is drawn until the board is in place.
          if (ZombieManager::Instance) ZombieManager::Instance->HardDisableAllObjects();
          if (Cam3D) Cam3D->SetEnabled(false);
          if (RoboArm) {
            RoboArm->GetObject().SetActive(true);
            RoboArm->StartRoutine(RoboArm->ActivateMe());
          }
        });
  if (CGWaveText) Fade(CGWaveText, 0.0f, 0.3f);
  if (CG_TOP_UI)
    Fade(CG_TOP_UI, 0.0f, 0.3f).OnComplete([this] { CG_TOP_UI->GetObject().SetActive(false); });
  if (HUD_ITEMS) AnchorY(HUD_ITEMS, -400.0f, 0.6f).SetEase(dh::Ease::InBack);
  // Lasts a millisecond longer than the slide of HUD_ITEMS, so this completion can switch both
  // objects off without cutting that slide short.
  if (HUD_STATS)
    AnchorX(HUD_STATS, -300.0f, 0.601f).SetEase(dh::Ease::InBack).OnComplete([this] {
      HUD_STATS->GetObject().SetActive(false);
      if (HUD_ITEMS) HUD_ITEMS->GetObject().SetActive(false);
    });
}

void GameController::AnimateOutPuzzleGame() {
  if (runEnded_) return;
  isAnimatedOut = true;
  puzzleSeconds.push_back(static_cast<float>(dh::Time::time - puzzleStartedAt));
  if (BucketHolder) {
    // The bucket's count is taken as a running total, so earlier puzzles are subtracted: after 12
    // and 8 balls, a count of 35 records 15. It is read before boardGone calls ResetMe.
    int before = 0;
    for (int b : puzzleBalls) before += b;
    puzzleBalls.push_back(BucketHolder->ballsInBucket - before);
  }
  if (Cam3D) Cam3D->SetEnabled(true);
  RandomizeUpgradeCards();
  // Shared by both branches below, so the panel opens and the top bar returns even without a board
  // to lower.
  auto boardGone = [this] {
    if (BucketHolder) BucketHolder->ResetMe();
    if (CameraObject2D) CameraObject2D->SetActive(false);
    if (CG_Upgrades_Panels) CG_Upgrades_Panels->GetObject().SetActive(true);
    if (RoboArm) RoboArm->DeactivateMe();
    UpdateBallsText();
    if (CG_TOP_UI) {
      CG_TOP_UI->GetObject().SetActive(true);
      CG_TOP_UI->SetInteractable(true);
      Fade(CG_TOP_UI, 1.0f, 0.3f);
    }
    // The weapons stay off for good once the run has ended.
    if (Car && !runEnded_) Car->DisableAllWeapons(true);
  };
  if (MapObject2D)
    dh::Tweens::LocalMoveY(MapObject2D->GetTransform(), -50.0f, 0.8f)
        .SetEase(dh::Ease::InBack)
        .OnComplete(boardGone);
  else
    boardGone();
}
