#pragma once
#include <string_view>

#include "platform/core/Component.h"

namespace dh {
class RectTransform;
class Slider;
class Text;
class UIGroup;
}  // namespace dh

class ZombieController;

// One floating health bar of the pool; free while its object is off.
class HPBAR : public dh::Component {
 public:
  dh::RectTransform* myRect = nullptr;
  dh::UIGroup* myGroup = nullptr;  // fades the bar back where a nearer one covers it
  dh::Text* LevelText = nullptr;
  dh::Text* HpText = nullptr;
  ZombieController* AssignedTarget = nullptr;
  dh::Slider* mySlider = nullptr;

  void AssignLevel(int level);
  void UpdateHpText(std::string_view text);
  bool DoIHaveATarget() const { return AssignedTarget != nullptr; }
  void AssignTarget(ZombieController* target) { AssignedTarget = target; }
  void ResetTarget() { AssignedTarget = nullptr; }
  // Drawn at `coveredAlpha` while a nearer bar covers it, whole otherwise.
  void SetCovered(bool covered, float coveredAlpha);
  bool Covered() const { return covered_; }

 private:
  bool covered_ = false;
};
