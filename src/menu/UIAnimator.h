#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/ui/PictureLibrary.h"

namespace dh {
class Button;
class Image;
}  // namespace dh

// The first-run guide's frame animation and the menu's tab locks, decided each time its
// object comes on: until the first run has ended (won, lost or given up) every tab is locked
// and the guide plays; at level 2 every tab but the fourth is locked and the guide goes;
// otherwise the guide goes. A tap on a locked tab is refused with a message saying what
// opens it.
class UIAnimator : public dh::Component {
 public:
  std::vector<dh::PictureId> allSprites;
  dh::Image* myImage = nullptr;
  float speedVal = 0.03f;  // seconds per frame
  bool IsDone = false;
  std::vector<dh::Image*> TabIcons;
  dh::PictureId LockIcon = dh::kNoPicture;
  std::vector<dh::Button*> AllTabButtons;
  std::string LockedBeforeFirstRunText;  // why a tab is locked before the first run's end
  std::string LockedAtLevelTwoText;      // and at level 2

  void OnEnable() override;

  void ShowLockIcons();
  void PlayUIAnim();
  void StopUIAnim() { IsDone = true; }
  // A tap on a locked tab button: refused, with the message of the lock in force.
  void RefuseLockedTab(dh::Button* tab);

  int NextFrameIndex() const { return m_IndexSprite; }

 private:
  void LockWithoutUpgrades();
  dh::Routine PlayAnimUI();

  int m_IndexSprite = 0;
  dh::RoutineHandle m_CorotineAnim;
};
