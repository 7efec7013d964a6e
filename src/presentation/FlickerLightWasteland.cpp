/*
 * Runs one endless routine that eases the light to random levels, started once a light is found
 * and ended on disable.
 */
#include "presentation/FlickerLightWasteland.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/Light.h"

void FlickerLightWasteland::OnStart() {
  if (!lightAsset) lightAsset = Get<dh::Light>();
  if (!lightAsset) {
    dh::Log::Error("presentation",
                   "No Light Source Detected, Disabling Script:  " + GetObject().Name());
    SetEnabled(false);
    return;
  }
  ready_ = true;
  StartFlicker();
}

void FlickerLightWasteland::OnEnable() {
  // Before OnStart has found a light there is nothing to flicker, and OnStart starts the routine
  // itself.
  if (ready_) StartFlicker();
}

void FlickerLightWasteland::OnDisable() {
  StopRoutine(flickerRoutine);
  // An empty handle is what lets StartFlicker begin again.
  flickerRoutine = {};
}

void FlickerLightWasteland::StartFlicker() {
  if (!flickerRoutine) flickerRoutine = StartRoutine(ambientLight());
}

dh::Routine FlickerLightWasteland::ambientLight() {
  for (;;) {
    targetIntensity = dh::Random::Range(minIntensity, maxIntensity);
    float t = 0.0f;
    // Read from the light each round, so a new ease continues from the current level without a
    // jump.
    const float start = lightAsset->Intensity();
    while (t < 1.0f) {
      const float c = std::clamp(t, 0.0f, 1.0f);
      const float s = 3.0f * c * c - 2.0f * c * c * c;
      lightAsset->SetIntensity(start + (targetIntensity - start) * s);
      t += dh::Time::deltaTime * smoothingFactor;
      co_await dh::NextFrame{};
    }
    // At a flickerSpeed of 3.75 the rest lasts about 0.013 to 0.053 seconds.
    co_await dh::Wait{dh::Random::Range(0.05f, 0.2f) / flickerSpeed};
  }
}
