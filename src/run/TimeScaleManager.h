#pragma once
#include "platform/core/Component.h"

namespace dh {
class AudioSource;
class SceneObject;
}  // namespace dh

// The run's pause and speed control, bound to the HUD's and the pause panel's buttons. It
// works only through the global time scale: 1 normal, 1.6 fast-forward, 0 paused.
class TimeScaleManager : public dh::Component {
 public:
  static constexpr float kForwardSpeed = 1.6f;
  // The live manager of the run scene (the window pauses through it when it loses focus).
  static inline TimeScaleManager* Current = nullptr;

  ~TimeScaleManager() override;

  // --- fields, in declared order ---
  dh::AudioSource* MyAs = nullptr;
  bool isPaused = false;
  dh::SceneObject* PauseObject = nullptr;

  void OnCreate() override;

  void PlayClip();
  // Fast-forward toggle: 1.6 becomes 1, anything else (paused included) becomes 1.6.
  void SetForwardSpeed();
  // Pause toggle: pauses and shows the panel, or, when already paused, resumes at speed 1.
  void PauseGame();
  void Continue();
  // Gives the run up (no reward).
  void GoToMenu();

  // The game window lost focus: pause as the pause button does, unless the game already
  // stands still or the run is over.
  static void PauseForFocusLoss();
};
