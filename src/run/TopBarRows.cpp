/*
 * Picks at most one row per frame from the run's state and moves both rows' alpha toward their
 * targets, so one fades out as the other fades in. The fight row's text and slider are rewritten
 * just when the count changes.
 */
#include "run/TopBarRows.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIGroup.h"
#include "run/GameController.h"
#include "run/NumberText.h"
#include "vehicle/CarMovement.h"

namespace {

// The clamp stops the alpha at its target: a step of 0.2 from 0.9 toward 1 gives 1, not 1.1.
void FadeToward(dh::UIGroup* group, float target, float step) {
  if (!group) return;
  const float a = group->Alpha();
  group->SetAlpha(a < target ? std::min(target, a + step) : std::max(target, a - step));
}

}  // namespace

void TopBarRows::OnCreate() { text_.reserve(32); }

TopBarRows::Row TopBarRows::Wanted() {
  const GameController* gc = GameController::Instance;
  if (!gc || gc->HasRunEnded()) return Row::None;
  if (!gc->isDrive) return Row::Fight;
  const CarMovement* car = gc->Car;
  return car && car->distanceInValue > 0 ? Row::Distance : Row::None;
}

void TopBarRows::FightText(int left, std::string& out) {
  out.clear();
  if (left <= 0) {
    out = "GET READY";
    return;
  }
  AppendNumber(out, left);
  out += left == 1 ? " ZOMBIE LEFT" : " ZOMBIES LEFT";
}

void TopBarRows::OnFrame() {
  const Row row = Wanted();
  // A fadeSec of 0 or less swaps the rows in a single frame and avoids the division.
  const float step = fadeSec > 0.0f ? dh::Time::deltaTime / fadeSec : 1.0f;
  FadeToward(distanceRow, row == Row::Distance ? 1.0f : 0.0f, step);
  FadeToward(fightRow, row == Row::Fight ? 1.0f : 0.0f, step);
  if (row == Row::Fight) ShowFight();
}

void TopBarRows::ShowFight() {
  const GameController& gc = *GameController::Instance;
  const int left = gc.zombiesToKill;
  // shownLeft_ starts at -1, so a first count of 0 is still written.
  if (left == shownLeft_) return;
  shownLeft_ = left;
  if (fightText) {
    FightText(left, text_);
    fightText->SetText(text_);
  }
  // The wave's list does not shrink as zombies fall, so 3 left of 12 sets the slider to 0.25.
  const int total = static_cast<int>(gc.WaveZombies().size());
  if (fightSlider)
    fightSlider->SetValue(total > 0 ? static_cast<float>(std::max(left, 0)) / total : 0.0f);
}
