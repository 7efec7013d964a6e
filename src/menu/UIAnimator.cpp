/*
 * Decides the tab locks whenever its object is enabled, and either hides the guide or animates it.
 * The animation is a chain of short routines, each showing one frame and starting the next until
 * IsDone is set.
 */
#include "menu/UIAnimator.h"

#include "menu/MainMenuManager.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "progress/SaveDataManager.h"

namespace {
// The tab the level-2 lock leaves open.
constexpr std::size_t kOpenTabAtLevel2 = 3;
}  // namespace

void UIAnimator::OnEnable() {
  if (SaveDataManager::TutorialCompleted) {
    if (SaveDataManager::PlayerLevel == 2) LockWithoutUpgrades();
    // The guide's own object goes off here, and the return keeps the animation from starting.
    GetObject().SetActive(false);
    return;
  }
  PlayUIAnim();
  ShowLockIcons();
}

void UIAnimator::ShowLockIcons() {
  for (dh::Image* icon : TabIcons)
    if (icon) icon->SetPicture(LockIcon);
  for (dh::Button* button : AllTabButtons)
    if (button) button->SetInteractable(false);
}

void UIAnimator::LockWithoutUpgrades() {
  // Icons are locked up to the one before last. Writing i + 1 < size avoids size() - 1, which
  // would wrap to a huge value for an empty list.
  for (std::size_t i = 0; i + 1 < TabIcons.size(); ++i)
    if (TabIcons[i]) TabIcons[i]->SetPicture(LockIcon);
  for (std::size_t i = 0; i < AllTabButtons.size(); ++i)
    if (i != kOpenTabAtLevel2 && AllTabButtons[i]) AllTabButtons[i]->SetInteractable(false);
}

void UIAnimator::RefuseLockedTab(dh::Button* tab) {
  MainMenuManager* menu = MainMenuManager::Instance;
  if (!menu) return;
  // No balance is passed because nothing was too expensive; only the tab shakes and the message
  // shows.
  menu->Refuse(
      tab ? &tab->GetObject() : nullptr, nullptr,
      SaveDataManager::TutorialCompleted ? LockedAtLevelTwoText : LockedBeforeFirstRunText);
}

void UIAnimator::PlayUIAnim() {
  // Must be cleared first, or a guide stopped earlier would show one frame and end.
  IsDone = false;
  m_CorotineAnim = StartRoutine(PlayAnimUI());
}

dh::Routine UIAnimator::PlayAnimUI() {
  co_await dh::Wait{speedVal};
  // The index wraps here rather than after the increment: with 5 pictures, 5 becomes 0 on the next
  // frame.
  if (m_IndexSprite >= int(allSprites.size())) m_IndexSprite = 0;
  if (myImage && !allSprites.empty()) {
    myImage->SetPicture(allSprites[std::size_t(m_IndexSprite)]);
    ++m_IndexSprite;
  }
  if (!IsDone) m_CorotineAnim = StartRoutine(PlayAnimUI());
}
