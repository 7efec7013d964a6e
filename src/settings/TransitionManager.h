#pragma once
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace dh {
class ScreenTransition;
class SceneObject;
class Slider;
}  // namespace dh

// The screen transition of a scene: plays the transition over the scene, shows the loading
// bar while the next scene builds in the background, and swallows touches while a transition
// is on screen. Both scenes place one; their loaders drive it in the same way:
//   FadeIn(); wait 1 s; start the background load; every frame below 0.9:
//   SetSliderTo(progress / 0.9); wait 1 s; let the scene activate.
class TransitionManager : public dh::Component {
 public:
  // The registered manager of the current scene (a second one in a scene stays unregistered).
  static inline TransitionManager* Instance = nullptr;

  ~TransitionManager() override;

  // --- fields, in declared order, set in the scene ---
  dh::ScreenTransition* Transition = nullptr;
  dh::Slider* LoadingSlider = nullptr;
  dh::SceneObject* LoadingObject = nullptr;
  dh::SceneObject* InputBlock = nullptr;

  void OnCreate() override;
  // The scene opens behind the transition; touches stay blocked for half its duration.
  void OnStart() override;

  // Covers the screen on real time (it plays while the game is paused), blocks input from the
  // first moment, then shows the loading bar at 0.
  void FadeIn();
  void SetSliderTo(float val);
  void TurnOnSlider();
  // Plays the transition forward and back on game time.
  void FadeOut();
  // Fills the loading bar from 0 over one second.
  void AnimateSlider();

  // The transition's duration from its profile (0 without one).
  float Duration() const;
  // The progress value the tweens drive (tests read it).
  float TweenedProgress() const { return progress_; }

 private:
  dh::Routine OpenScene();
  void SetProgress(float p);

  float progress_ = 0.0f;
};
