#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"

namespace dh {
class Camera;
}

class HPBAR;
class ZombieController;

// Hands free health bars to hit zombies and keeps each bar over its zombie on screen. Where a
// crowd's bars would pile up, the nearest zombies' bars stay clear and the ones they cover
// fade back.
class CanvasHPBARS_Manager : public dh::Component {
 public:
  static inline CanvasHPBARS_Manager* Instance = nullptr;

  dh::Camera* cam = nullptr;
  std::vector<HPBAR*> hpBars;
  float aboveTarget = 150.0f;  // canvas units from the zombie's feet to the bar's middle
  float overlapAlpha = 0.2f;   // a bar that a nearer, clear one overlaps

  ~CanvasHPBARS_Manager() override;
  void AssignHealthBar(ZombieController* zombie);

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;

 private:
  struct Placed {
    HPBAR* bar;
    float depth;
    glm::vec2 at;  // screen pixels
  };
  void Declutter(float pixelsPerUnit);
  std::vector<Placed> placed_;
};
