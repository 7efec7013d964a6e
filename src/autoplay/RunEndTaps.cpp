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

dh::SceneObject* RunEndTaps::Find(dh::Scene& scene, const char* objectName) {
  for (const auto& o : scene.Objects())
    if (o->Name() == std::string_view(objectName)) return o.get();
  return nullptr;
}

bool RunEndTaps::TapAt(dh::Scene& scene, const char* objectName) {
  dh::SceneObject* o = Find(scene, objectName);
  if (!o || !o->ActiveInHierarchy()) return false;
  const dh::Button* button = o->Get<dh::Button>();
  const dh::RectTransform* rect = o->Get<dh::RectTransform>();
  if (!button || !rect || !button->IsInteractable()) return false;
  const glm::vec2 at = rect->ScreenRect().Center();
  dh::Input::PointerDown(at);
  release_ = at;
  return true;
}

void RunEndTaps::Step(dh::Engine& engine) {
  if (release_) {
    dh::Input::PointerUp(*release_);
    release_.reset();
    return;
  }
  dh::Scene* scene = engine.ActiveScene();
  GameController* gc = GameController::Instance;
  // A run still going is a new one (--runs plays several): its result panel needs a press too.
  if (!gc || !gc->HasRunEnded()) pressedResult_ = false;
  if (!scene || !gc) return;

  if (options_.giveUpAt && !gc->HasRunEnded()) {
    if (stage_ == Stage::Waiting && dh::Time::time >= *options_.giveUpAt - 1e-6) {
      if (TapAt(*scene, "PauseButton")) stage_ = Stage::PausePressed;
      return;
    }
    if (stage_ == Stage::PausePressed) {
      if (TapAt(*scene, "GiveUpButton")) stage_ = Stage::GiveUpPressed;
      return;
    }
  }
  if (options_.pressResultButton && !pressedResult_ && gc->canLoadMenu &&
      TapAt(*scene, "LoadMainMenuButton"))
    pressedResult_ = true;
}
