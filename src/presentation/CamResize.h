#pragma once
#include "platform/core/Component.h"

namespace dh {
class Camera;
}

// Fits an orthographic camera to the screen's shape: a screen narrower than 9:16 widens the
// view so that the reference width stays visible.
class CamResize : public dh::Component {
 public:
  float targetAspect = 0.5625f;
  float orthographicSizeAt1080p = 10.0f;
  dh::Camera* myCam = nullptr;

  void OnEnable() override;
  // A window resized while the scene runs changes the game area's shape: fit again.
  void OnFrame() override;

 private:
  void Fit();
  float fittedAspect_ = -1.0f;
};
