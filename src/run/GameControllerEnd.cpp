#include "run/GameController.h"

#include "game/GameSceneIndex.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/sdk/Morvane.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UIGroup.h"
#include "progress/SaveDataManager.h"
#include "progress/SaveManager.h"
#include "run/CanvasWinLoseHolder.h"
#include "run/RunOutcome.h"
#include "settings/SettingsManager.h"
#include "settings/TransitionManager.h"
#include "vehicle/CarMovement.h"
#include "weapons/ObstacleHolder.h"

#include <exception>
#include <string>

// The end of a run: win, loss, giving up, the rewards and the way back to the menu.

namespace {

void FadeVolume(dh::AudioSource* as, float volume, float durationSec) {
  if (!as) return;
  dh::Tweens::To<float>(
      as, &as->GetObject(), [as] { return as->Volume(); }, [as](float v) { as->SetVolume(v); },
      volume, durationSec)
      .SetEase(dh::Ease::Linear)
      .SetRealtime();
}

}  // namespace

bool GameController::BeginRunEnd(const char* result) {
  // A run ends once: the barrier touched after the car blew up, or giving up from a pause
  // taken during the last wave's win delay, must neither pay again nor show a second panel.
  if (runEnded_) {
    dh::Log::Write(dh::LogLevel::Debug, "run",
                   std::string("the run already ended; ") + result + " ignored");
    return false;
  }
  runEnded_ = true;
  RunOutcome::result = result;
  RunOutcome::rewardCoins = RunOutcome::rewardGas = 0;
  RunOutcome::rewardSaved = false;
  RunOutcome::waveAtEnd = waveValue;
  RunOutcome::fightAtEnd = waveOn_;
  if (Car) Car->DisableAllWeapons(false);
  return true;
}

// --- win ---

void GameController::ShowYouWin() {
  ++winHandovers;
  if (!BeginRunEnd("win")) return;
  StartRoutine(WinDelay());
  GiveRewardAfterWin();
}

void GameController::GiveRewardAfterWin() {
  rewardCoins = dh::Random::Range(1250, 2500);
  rewardGas = 10;
  SaveDataManager::ShowRewardAnimationAtStart = true;
  // Won as much as lost, the first run is over: the menu's first-run tab lock lifts.
  SaveDataManager::TutorialCompleted = true;
  SaveDataManager::RaisePlayerLevel();
  SaveDataManager::AddGoldCoins(rewardCoins);
  SaveDataManager::AddGasTanks(rewardGas);
  if (CanvasHolder) {
    CanvasHolder->UpdateLevelText();
    CanvasHolder->SetRewardValues(rewardCoins, rewardGas, SaveDataManager::PlayerLevel);
  }
  RunOutcome::rewardCoins = rewardCoins;
  RunOutcome::rewardGas = rewardGas;
  const bool spendables = SaveManager::SaveSpendables();
  const bool tutorial = SaveManager::SaveTutorial();
  RunOutcome::rewardSaved = spendables && tutorial;
}

dh::Routine GameController::WinDelay() {
  co_await dh::Wait{0.5f};
  FadeInResultPanel(false);
  if (CanvasHolder) CanvasHolder->ShowYouWin();
  co_await dh::Wait{0.3f};
  FinishResultPanel();
}

// --- loss ---

void GameController::ShowYouLose() {
  if (!BeginRunEnd("loss")) return;
  StartRoutine(ExplodeCar());
  GiveRewardAfterLose();
}

void GameController::GiveRewardAfterLose() {
  rewardCoins = dh::Random::Range(500, 1250);
  rewardGas = 1;
  SaveDataManager::ShowRewardAnimationAtStart = true;
  SaveDataManager::TutorialCompleted = true;
  SaveDataManager::AddGoldCoins(rewardCoins);
  SaveDataManager::AddGasTanks(rewardGas);
  RunOutcome::rewardCoins = rewardCoins;
  RunOutcome::rewardGas = rewardGas;
  const bool spendables = SaveManager::SaveSpendables();
  const bool tutorial = SaveManager::SaveTutorial();
  RunOutcome::rewardSaved = spendables && tutorial;
  if (CanvasHolder) CanvasHolder->SetLoseRewardValues(rewardCoins, rewardGas, 0);
}

dh::Routine GameController::ExplodeCar() {
  if (AsExplosion) AsExplosion->GetObject().SetActive(true);
  if (BarrelCarExplosionPhysics) BarrelCarExplosionPhysics->Explode();
  co_await dh::Wait{2.0f};
  FadeInResultPanel(false);
  if (CanvasHolder) CanvasHolder->ShowYouLose();
  co_await dh::Wait{0.3f};
  FinishResultPanel();
}

// --- giving up ---

void GameController::ShowYouGiveUp() {
  if (!BeginRunEnd("giveUp")) return;
  // No reward, but a first run given up is over too: the tab locks are saved, nothing else.
  if (!SaveDataManager::TutorialCompleted) {
    SaveDataManager::TutorialCompleted = true;
    SaveManager::SaveTutorial();
  }
  StartRoutine(ShowLosePanelOnly());
  // The game is paused: the engine sounds fade on real time.
  FadeVolume(MetalAS, 0.02f, 0.5f);
  FadeVolume(EngineAS, 0.02f, 0.5f);
}

dh::Routine GameController::ShowLosePanelOnly() {
  FadeInResultPanel(true);
  if (CanvasHolder) {
    CanvasHolder->ShowYouLose();
    CanvasHolder->DisableRewardLoseButton();
    CanvasHolder->ShowGaveUp(waveValue, WinWave);
  }
  co_await dh::WaitRealtime{0.3f};
  FinishResultPanel();
}

// --- the result panel ---

void GameController::FadeInResultPanel(bool realtime) {
  if (!CG_CanvasHolder) return;
  dh::UIGroup* group = CG_CanvasHolder;
  group->SetAlpha(0.0f);
  dh::Tweens::To<float>(
      group, &group->GetObject(), [group] { return group->Alpha(); },
      [group](float a) { group->SetAlpha(a); }, 1.0f, 0.3f)
      .SetRealtime(realtime);
  group->GetObject().SetActive(true);
}

void GameController::FinishResultPanel() {
  if (Cam3D) Cam3D->SetCullingMask(dh::Layers::Bit(dh::Layers::kUI));
  canLoadMenu = true;
}

// --- back to the menu ---

void GameController::LoadMainMenu() {
  if (!canLoadMenu) return;
  canLoadMenu = false;
  StartRoutine(LoadYourAsyncScene(kMenuSceneIndex));
  if (SettingsManager::IsMorvaneInitialized)
    dh::Morvane::GameFinished(true, static_cast<float>(SaveDataManager::PlayerLevel));
}

dh::Routine GameController::LoadYourAsyncScene(int sceneID) {
  if (TM) TM->FadeIn();
  co_await dh::WaitRealtime{1.0f};
  dh::Engine* engine = dh::Engine::Current();
  std::shared_ptr<dh::AsyncOperation> op;
  try {
    if (engine) op = engine->Scenes().LoadSceneAsync(sceneID);
  } catch (const std::exception& e) {
    // Broken content of the next scene stops the program with the file and field named, as
    // at start-up; nothing may escape a routine.
    dh::Log::Error("content", std::string("bad content: ") + e.what());
    engine->RequestQuit(3);
    co_return;
  }
  if (!op) {
    dh::Log::Error("run", "scene " + std::to_string(sceneID) + " cannot be loaded");
    co_return;
  }
  op->allowSceneActivation = false;
  while (op->Progress() < dh::AsyncOperation::kBuiltProgress) {
    if (TM) TM->SetSliderTo(op->Progress() / dh::AsyncOperation::kBuiltProgress);
    co_await dh::NextFrame{};
  }
  co_await dh::WaitRealtime{1.0f};
  // Nothing of this scene may play on into the next, and the menu always starts at speed 1.
  dh::TweenManager::Get().KillAll();
  dh::Time::timeScale = 1.0f;
  op->allowSceneActivation = true;
}

// --- button sound ---

void GameController::PlayClickSFX() {
  if (!AsClick) return;
  AsClick->SetPitch(dh::Random::Range(0.9f, 1.1f));
  AsClick->PlayOneShot(ClickClip);
}
