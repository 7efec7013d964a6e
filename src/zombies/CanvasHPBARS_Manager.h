#pragma once
#include <vector>

#include "platform/core/Component.h"

namespace dh {
class Camera;
}

class HPBAR;
class ZombieController;

// Hands free health bars to hit zombies and keeps each bar over its zombie on screen.
class CanvasHPBARS_Manager : public dh::Component {
 public:
  static inline CanvasHPBARS_Manager* Instance = nullptr;

  dh::Camera* cam = nullptr;
  std::vector<HPBAR*> hpBars;

  ~CanvasHPBARS_Manager() override;
  void AssignHealthBar(ZombieController* zombie);

  void OnCreate() override;
  void OnFrame() override;
};
