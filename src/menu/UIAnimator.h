#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/ui/PictureLibrary.h"

namespace dh {
class Button;
class Image;
}  // namespace dh

// The first-run guide's frame animation and the menu's tab locks, decided each time its
// object comes on: before the first lost run every tab is locked and the guide plays; at
// level 2 every tab but the fourth is locked and the guide goes; otherwise the guide goes.
class UIAnimator : public dh::Component {
 public:
  std::vector<dh::PictureId> allSprites;
  dh::Image* myImage = nullptr;
  float speedVal = 0.03f;  // seconds per frame
  bool IsDone = false;
  std::vector<dh::Image*> TabIcons;
  dh::PictureId LockIcon = dh::kNoPicture;
  std::vector<dh::Button*> AllTabButtons;

  void OnEnable() override;

  void ShowLockIcons();
  void PlayUIAnim();
  void StopUIAnim() { IsDone = true; }

  int NextFrameIndex() const { return m_IndexSprite; }

 private:
  void LockWithoutUpgrades();
  dh::Routine PlayAnimUI();

  int m_IndexSprite = 0;
  dh::RoutineHandle m_CorotineAnim;
};
