#pragma once
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "presentation/FlickerTunables.h"

namespace dh {
class Light;
}

// Flickers a light: the intensity eases to a random level in [minIntensity, maxIntensity],
// rests a moment, and picks the next (the numbers are the tunables it inherits). Without a
// light it logs an error and switches off.
class FlickerLightWasteland : public dh::Component, public FlickerTunables {
 public:
  dh::Light* lightAsset = nullptr;  // none: the light on the same object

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
