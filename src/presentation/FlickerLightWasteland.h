#pragma once
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace dh {
class Light;
}

// Flickers a light: the intensity eases to a random level in [minIntensity, maxIntensity],
// rests a moment, and picks the next. Without a light it logs an error and switches off.
class FlickerLightWasteland : public dh::Component {
 public:
  dh::Light* lightAsset = nullptr;  // none: the light on the same object
  float minIntensity = 1.25f;
  float maxIntensity = 2.0f;
  float flickerSpeed = 3.75f;     // divides the rest between two changes
  float smoothingFactor = 9.0f;   // speed of each change (1 / seconds)

  float TargetIntensity() const { return targetIntensity; }

  void OnStart() override;
  // The flicker picks up again when the object comes back on (switching it off ended it).
  void OnEnable() override;
  void OnDisable() override;

 private:
  dh::Routine ambientLight();
  void StartFlicker();

  dh::RoutineHandle flickerRoutine;
  float targetIntensity = 0.0f;
  bool ready_ = false;
};
