/*
 * Fills and reveals the result panel of a run. The win and defeat calls switch on their banners,
 * play a sound and go on to ShowItems, which after a delay reveals the reward rows through PopIn;
 * the numbers and the give-up note are set by separate calls. Scene references are tested before
 * use, so a part left unset is skipped.
 */
#include "run/CanvasWinLoseHolder.h"

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIGroup.h"
#include "progress/SaveDataManager.h"
#include "run/NumberText.h"

namespace {

void FadeGroup(dh::UIGroup& g, float alpha, float durationSec, float delaySec) {
  // The lambdas run after this call has returned, so they hold a copy of this pointer; the group
  // must live as long as the tween.
  dh::UIGroup* group = &g;
  dh::Tweens::To<float>(
      group, &group->GetObject(), [group] { return group->Alpha(); },
      [group](float a) { group->SetAlpha(a); }, alpha, durationSec)
      .SetDelay(delaySec)
      .SetEase(dh::Ease::Linear);
}

}  // namespace

void CanvasWinLoseHolder::UpdateLevelText() {
  if (LevelText) LevelText->SetNumber(SaveDataManager::PlayerLevel);
}

void CanvasWinLoseHolder::SetRewardValues(int price, int gas, int /*level*/) {
  if (Item01_Value) Item01_Value->SetNumber(price);
  if (Item02_Value) Item02_Value->SetNumber(gas);
}

void CanvasWinLoseHolder::SetLoseRewardValues(int price, int gas, int level) {
  SetRewardValues(price, gas, level);
  if (!Item03_Value) return;
  std::string text;
  // Zero is written too: level 0 reads "0 XP".
  AppendNumber(text, level);
  text += " XP";
  Item03_Value->SetText(text);
}

void CanvasWinLoseHolder::ShowYouWin() {
  if (WinAS) {
    dh::AudioSource* as = WinAS;
    // Win and defeat share this source and the fade below leaves it at 0, so both paths first set
    // full volume.
    as->SetVolume(1.0f);
    dh::Tweens::To<float>(
        as, &as->GetObject(), [as] { return as->Volume(); }, [as](float v) { as->SetVolume(v); },
        0.0f, 2.0f)
        .SetEase(dh::Ease::Linear);
    as->SetLoop(false);
    as->Play();
  }
  if (LevelUp) LevelUp->SetActive(true);
  if (MissionComplete) MissionComplete->SetActive(true);
  ShowItems();
}

void CanvasWinLoseHolder::ShowYouLose() {
  if (DefeatHUD) DefeatHUD->SetActive(true);
  if (WinAS) {
    WinAS->SetVolume(1.0f);
    if (DefeatClip) WinAS->PlayOneShot(DefeatClip);
  }
  ShowItems();
}

void CanvasWinLoseHolder::DisableRewardLoseButton() {
  if (LoseDoubleReward) LoseDoubleReward->SetActive(false);
}

void CanvasWinLoseHolder::GaveUpLines(int wave, int lastWave, std::string& out) {
  out = "You gave up on wave ";
  AppendNumber(out, wave);
  out += " of ";
  AppendNumber(out, lastWave);
  out += ".\nThis run earns no coins,\nno gas and no experience.";
}

void CanvasWinLoseHolder::ShowGaveUp(int wave, int lastWave) {
  if (GaveUpText) {
    std::string text;
    GaveUpLines(wave, lastWave, text);
    GaveUpText->SetText(text);
  }
  if (GaveUpNote) GaveUpNote->SetActive(true);
}

void CanvasWinLoseHolder::ShowItems() {
  // The first row carries the delay tween, so without it the other two rows do not appear either.
  if (!Item01) return;
  // A zero-length fade with a delay: the rows wait on game time, so after giving up while
  // paused they stay hidden.
  dh::UIGroup* first = Item01;
  dh::Tweens::To<float>(
      first, &first->GetObject(), [first] { return first->Alpha(); },
      [first](float a) { first->SetAlpha(a); }, 0.0f, 0.0f)
      .SetDelay(0.5f)
      .OnComplete([this] {
        dh::UIGroup* items[] = {Item01, Item02, Item03};
        // PopIn zeroes each row's alpha within this same callback, so a row switched on here stays
        // invisible through its own delay. The last one starts at 0.3 s and takes 0.3 s, settling
        // 0.6 s from here.
        for (dh::UIGroup* item : items)
          if (item) item->GetObject().SetActive(true);
        const float delays[] = {0.0f, 0.15f, 0.3f};
        for (int i = 0; i < 3; ++i)
          if (items[i]) PopIn(*items[i], delays[i]);
      });
}

void CanvasWinLoseHolder::PopIn(dh::UIGroup& item, float delaySec) {
  dh::Transform& t = item.GetTransform();
  // Scale and alpha get their start values at once, not when the delayed tweens begin.
  t.SetLocalScale(glm::vec3(1.2f));
  item.SetAlpha(0.0f);
  dh::Tweens::Scale(t, 1.0f, 0.3f).SetDelay(delaySec).SetEase(ease);
  FadeGroup(item, 1.0f, 0.3f, delaySec);
}
