/*
 * Drives one progress value through tweens and hands it to the screen transition on their updates,
 * with the loading bar and the input block switched around it. The fades are chains in which a
 * tween's completion starts the next step; FadeIn's ends by showing the bar. Parts that are not
 * set are skipped, and without a transition its duration counts as 0.
 */
#include "settings/TransitionManager.h"

#include "platform/core/Instance.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/ScreenTransition.h"
#include "platform/ui/Slider.h"

TransitionManager::~TransitionManager() { dh::ClearInstance(Instance, this); }

void TransitionManager::OnCreate() {
  // Unlike the other singletons, a duplicate stays in the scene, only unregistered.
  if (!Instance || Instance == this) Instance = this;
}

void TransitionManager::OnStart() { StartRoutine(OpenScene()); }

dh::Routine TransitionManager::OpenScene() {
  // With a 0.6 s transition, touches are let through after 0.3 s.
  co_await dh::Wait{Duration() * 0.5f};
  if (InputBlock) InputBlock->SetActive(false);
}

float TransitionManager::Duration() const { return Transition ? Transition->Duration() : 0.0f; }

void TransitionManager::SetProgress(float p) {
  if (Transition) Transition->SetProgress(p);
}

void TransitionManager::FadeIn() {
  if (InputBlock) InputBlock->SetActive(true);
  progress_ = 0.0f;
  // A zero-length tween takes the progress to 1, and its completion starts the way back to 0 over
  // half the duration. The callbacks capture `this`, so both tweens are linked to the object that
  // owns it.
  dh::Tweens::Value(progress_, 1.0f, 0.0f)
      .SetLink(&GetObject())
      .SetEase(dh::Ease::Linear)
      .SetRealtime()
      .OnUpdate([this] { SetProgress(progress_); })
      .OnComplete([this] {
        dh::Tweens::Value(progress_, 0.0f, Duration() * 0.5f)
            .SetLink(&GetObject())
            .SetEase(dh::Ease::Linear)
            .SetRealtime()
            .OnUpdate([this] { SetProgress(progress_); })
            .OnComplete([this] { TurnOnSlider(); });
      });
}

void TransitionManager::SetSliderTo(float val) {
  if (LoadingSlider) LoadingSlider->SetValue(val);
}

void TransitionManager::TurnOnSlider() {
  if (LoadingSlider) LoadingSlider->SetValue(0.0f);
  if (LoadingObject) LoadingObject->SetActive(true);
}

void TransitionManager::FadeOut() {
  progress_ = 0.0f;
  // Each direction takes the full duration, so a 0.6 s transition runs for 1.2 s.
  dh::Tweens::Value(progress_, 1.0f, Duration())
      .SetLink(&GetObject())
      .SetEase(dh::Ease::Linear)
      .OnUpdate([this] { SetProgress(progress_); })
      .OnComplete([this] {
        dh::Tweens::Value(progress_, 0.0f, Duration())
            .SetLink(&GetObject())
            .SetEase(dh::Ease::Linear)
            .OnUpdate([this] { SetProgress(progress_); });
      });
}

void TransitionManager::AnimateSlider() {
  TurnOnSlider();
  if (!LoadingSlider) return;
  dh::Slider* slider = LoadingSlider;
  // TurnOnSlider has just put the bar at 0, which is where this tween starts from.
  dh::Tweens::To<float>(
      slider, &slider->GetObject(), [slider] { return slider->Value(); },
      [slider](float v) { slider->SetValue(v); }, 1.0f, 1.0f)
      .SetEase(dh::Ease::Linear);
}
