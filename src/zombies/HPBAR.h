#pragma once
#include <string_view>

#include "platform/core/Component.h"

namespace dh {
class RectTransform;
class Slider;
class Text;
}  // namespace dh

class ZombieController;

// One floating health bar of the pool; free while its object is off.
class HPBAR : public dh::Component {
 public:
  dh::RectTransform* myRect = nullptr;
  dh::Text* LevelText = nullptr;
  dh::Text* HpText = nullptr;
  ZombieController* AssignedTarget = nullptr;
  dh::Slider* mySlider = nullptr;

  void AssignLevel(int level);
  void UpdateHpText(std::string_view text);
  bool DoIHaveATarget() const { return AssignedTarget != nullptr; }
  void AssignTarget(ZombieController* target) { AssignedTarget = target; }
  void ResetTarget() { AssignedTarget = nullptr; }
};
