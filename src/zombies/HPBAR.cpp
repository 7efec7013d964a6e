/*
 * Writes a bar's level and hit points, skipping absent labels.
 */
#include "zombies/HPBAR.h"

#include "platform/ui/Text.h"

void HPBAR::AssignLevel(int level) {
  if (LevelText) LevelText->SetNumber(level);
}

void HPBAR::UpdateHpText(std::string_view text) {
  if (HpText) HpText->SetText(text);
}
