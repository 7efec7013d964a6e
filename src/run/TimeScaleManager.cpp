/*
 * Runs pause and fast-forward by writing the global time scale, which is also the state that the
 * toggles read back. Continue and the focus-loss pause both go through PauseGame.
 */
#include "run/TimeScaleManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Instance.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "run/GameController.h"

TimeScaleManager::~TimeScaleManager() { dh::ClearInstance(Current, this); }

void TimeScaleManager::OnCreate() { Current = this; }

void TimeScaleManager::PlayClip() {
  if (MyAs) MyAs->Play();
}

void TimeScaleManager::SetForwardSpeed() {
  dh::Time::timeScale = dh::Time::timeScale == kForwardSpeed ? 1.0f : kForwardSpeed;
}

void TimeScaleManager::PauseGame() {
  if (PauseObject) PauseObject->SetActive(true);
  isPaused = true;
  // The time scale, not isPaused, decides the direction: the flag and panel set above are undone
  // when the clock already stood at 0.
  if (dh::Time::timeScale != 0.0f) {
    dh::Time::timeScale = 0.0f;
  } else {
    dh::Time::timeScale = 1.0f;
    isPaused = false;
    if (PauseObject) PauseObject->SetActive(false);
  }
}

void TimeScaleManager::Continue() { PauseGame(); }

void TimeScaleManager::GoToMenu() {
  if (GameController::Instance) GameController::Instance->ShowYouGiveUp();
}

void TimeScaleManager::PauseForFocusLoss() {
  TimeScaleManager* tsm = Current;
  // PauseGame is a toggle, so calling it at time scale 0 would resume the game.
  if (!tsm || !tsm->IsActiveAndEnabled() || dh::Time::timeScale == 0.0f) return;
  // The result panel and the way back to the menu have nothing left to pause.
  if (GameController::Instance && GameController::Instance->HasRunEnded()) return;
  tsm->PauseGame();
}
