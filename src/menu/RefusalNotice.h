#pragma once
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"

namespace dh {
class SceneObject;
class Text;
class UIGroup;
}  // namespace dh

// What the menu shows when it refuses a tap, so that the player sees why nothing happened
// even with the sound off: the tapped control shakes, the balance that fell short flashes
// red, and a short message shows above the tab bar for a moment.
class RefusalNotice : public dh::Component {
 public:
  static constexpr float kShakeUnits = 28.0f;  // canvas units, sideways
  static constexpr float kShakeSec = 0.4f;
  static constexpr float kFlashSec = 0.6f;
  static constexpr float kHoldSec = 1.4f;  // the message at full strength, then it fades
  static constexpr float kFadeSec = 0.3f;

  dh::UIGroup* Group = nullptr;  // the message box; alpha 0 while nothing is shown
  dh::Text* MessageText = nullptr;
  glm::vec4 flashColor{1.0f, 0.25f, 0.2f, 1.0f};

  // `tapped` (a UI object) and `shortBalance` may be null.
  void Show(std::string_view message, dh::SceneObject* tapped, dh::Text* shortBalance);
  // The message on show, "" once it has faded.
  std::string_view Shown() const;

 private:
  void Shake(dh::SceneObject* tapped);
  void Flash(dh::Text* balance);
};
