/*
 * Passes level, text and fade to whichever widgets are set; the covered flag is stored even
 * without a group.
 */
#include "zombies/HPBAR.h"

#include "platform/ui/Text.h"
#include "platform/ui/UIGroup.h"

void HPBAR::AssignLevel(int level) {
  if (LevelText) LevelText->SetNumber(level);
}

void HPBAR::UpdateHpText(std::string_view text) {
  if (HpText) HpText->SetText(text);
}

void HPBAR::SetCovered(bool covered, float coveredAlpha) {
  covered_ = covered;
  if (myGroup) myGroup->SetAlpha(covered ? coveredAlpha : 1.0f);
}
