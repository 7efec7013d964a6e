#include "autoplay/RunEndTaps.h"

#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "run/GameController.h"
#include "settings/TransitionManager.h"

bool RunEndTaps::TapAt(dh::Scene& scene, const char* objectName) {
  return hands_.Tap(BotHands::Find(scene, objectName));
}

RunEndTaps::PauseStep RunEndTaps::PauseAt(dh::Scene& scene, double at) {
  if (stage_ == Stage::Waiting && dh::Time::time >= at - 1e-6) {
    if (!TapAt(scene, "PauseButton")) return PauseStep::NotYet;
    stage_ = Stage::PausePressed;
    return PauseStep::Pressed;
  }
  if (stage_ != Stage::PausePressed) return PauseStep::NotYet;
  // The pause did not take (something else had the touch): press it again.
  if (dh::Time::timeScale != 0.0f) {
    stage_ = Stage::Waiting;
    return PauseStep::NotYet;
  }
  return PauseStep::Paused;
}

bool RunEndTaps::Step(dh::Engine& engine) {
  if (hands_.Release()) return true;
  dh::Scene* scene = engine.ActiveScene();
  GameController* gc = GameController::Instance;
  // Out of a run (the menu between runs), or in a run that has not ended although the result
  // button was pressed (a new one), the stages start afresh.
  if (!gc || (pressedResult_ && !gc->HasRunEnded())) {
    stage_ = Stage::Waiting;
    pressedResult_ = false;
  }
  // Someone else's press is under way: a press now would end it somewhere else. While the
  // transition blocks input a tap would reach nothing.
  if (!scene || !gc || dh::Input::GetMouseButton(0)) return false;
  if (TransitionManager* tm = TransitionManager::Instance)
    if (tm->InputBlock && tm->InputBlock->ActiveInHierarchy()) return false;

  if (options_.giveUpAt && !gc->HasRunEnded() && stage_ != Stage::GiveUpPressed) {
    const PauseStep step = PauseAt(*scene, *options_.giveUpAt);
    if (step == PauseStep::Pressed) return true;
    if (step == PauseStep::Paused) {
      if (!TapAt(*scene, "GiveUpButton")) return false;
      stage_ = Stage::GiveUpPressed;
      return true;
    }
  }
  if (options_.pauseAt && !gc->HasRunEnded() && stage_ != Stage::Paused) {
    const PauseStep step = PauseAt(*scene, *options_.pauseAt);
    if (step == PauseStep::Pressed) return true;
    if (step == PauseStep::Paused) stage_ = Stage::Paused;
  }
  if (options_.pressResultButton && !pressedResult_ && gc->canLoadMenu &&
      TapAt(*scene, "LoadMainMenuButton")) {
    pressedResult_ = true;
    return true;
  }
  return false;
}
