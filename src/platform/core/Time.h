#pragma once

namespace dh {

// The frame's clock. The engine writes it; everything else reads it.
class Time {
 public:
  // The physics step unless an EngineDef asks for another.
  static constexpr float kDefaultFixedStepSec = 0.02f;

  static inline float deltaTime = 0.0f;                       // scaled frame duration
  static inline float unscaledDeltaTime = 0.0f;               // real frame duration
  static inline float fixedDeltaTime = kDefaultFixedStepSec;  // physics step
  static inline float timeScale = 1.0f;                       // 1 normal, 1.6 fast, 0 paused
  static inline double time = 0.0;                            // scaled time since start
  static inline double unscaledTime = 0.0;                    // real time since start
  static inline long long frameCount = 0;
  static inline bool inFixedStep = false;

  static void Reset() {
    deltaTime = unscaledDeltaTime = 0.0f;
    fixedDeltaTime = kDefaultFixedStepSec;
    timeScale = 1.0f;
    time = unscaledTime = 0.0;
    frameCount = 0;
    inFixedStep = false;
  }
};

}  // namespace dh
