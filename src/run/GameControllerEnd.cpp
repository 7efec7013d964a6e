#include "run/GameController.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Layers.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UIGroup.h"
#include "progress/SaveDataManager.h"
#include "progress/SaveManager.h"
#include "vehicle/CarMovement.h"
#include "weapons/ObstacleHolder.h"

// The end of a run: win, loss, giving up, the rewards and the way back to the menu.

// Hand-off point: the last wave is cleared; the result panel takes over here.
void GameController::ShowYouWin() { ++winHandovers; }

void GameController::ShowYouLose() {
  // A run ends once: the barrier touched after the car blew up must not pay the reward again.
  if (lost_) return;
  lost_ = true;
  if (Car) Car->DisableAllWeapons(false);
  StartRoutine(ExplodeCar());
  GiveRewardAfterLose();
}

void GameController::GiveRewardAfterLose() {
  rewardCoins = dh::Random::Range(500, 1250);
  rewardGas = 1;
  SaveDataManager::ShowRewardAnimationAtStart = true;
  SaveDataManager::TutorialCompleted = true;
  SaveDataManager::AddGoldCoins(rewardCoins);
  SaveDataManager::AddGasTanks(1);
  SaveManager::SaveSpendables();
  SaveManager::SaveTutorial();
}

dh::Routine GameController::ExplodeCar() {
  if (AsExplosion) AsExplosion->GetObject().SetActive(true);
  if (BarrelCarExplosionPhysics) BarrelCarExplosionPhysics->Explode();
  co_await dh::Wait{2.0f};
  if (CG_CanvasHolder) {
    dh::UIGroup* group = CG_CanvasHolder;
    group->SetAlpha(0.0f);
    dh::Tweens::To<float>(
        group, &group->GetObject(), [group] { return group->Alpha(); },
        [group](float a) { group->SetAlpha(a); }, 1.0f, 0.3f);
    group->GetObject().SetActive(true);
  }
  co_await dh::Wait{0.3f};
  if (Cam3D) Cam3D->SetCullingMask(dh::Layers::MaskOf("UI"));
  canLoadMenu = true;
}
