#pragma once
#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"

namespace dh {
class Image;
}

// Lights the HUD's fast-forward button while the game runs fast, whoever set the speed (the
// button, a pause that resumed at normal speed, the scene loader).
class ForwardSpeedLook : public dh::Component {
 public:
  dh::Image* image = nullptr;
  glm::vec4 normalColor{0.1f, 0.12f, 0.16f, 0.85f};
  glm::vec4 fastColor{0.95f, 0.6f, 0.1f, 0.95f};

  void OnFrame() override;
};
