#pragma once
#include "platform/core/Component.h"

// Fits the main camera's field of view to the screen's shape: a screen narrower than 9:16
// gets a proportionally wider angle.
class PerspectiveCameraResize : public dh::Component {
 public:
  float targetAspect = 0.5625f;
  float fovAt1080p = 60.0f;

  void OnStart() override;
  // A window resized while the scene runs changes the game area's shape: fit again.
  void OnFrame() override;

 private:
  void Fit();
  float fittedAspect_ = -1.0f;
};
