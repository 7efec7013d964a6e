#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/tween/AnimationCurve.h"

namespace dh {
class AudioClip;
class AudioSource;
class SceneObject;
class Text;
class UIGroup;
}  // namespace dh

// The result panel of a run: the win or defeat banner and sound, and the three reward rows
// (gold coins, gas tanks, experience) that pop in one after another.
class CanvasWinLoseHolder : public dh::Component {
 public:
  // --- fields, in declared order, set in the scene ---
  dh::UIGroup* Item01 = nullptr;
  dh::UIGroup* Item02 = nullptr;
  dh::UIGroup* Item03 = nullptr;
  dh::Text* Item01_Value = nullptr;
  dh::Text* Item02_Value = nullptr;
  dh::Text* Item03_Value = nullptr;
  dh::SceneObject* LevelUp = nullptr;
  dh::SceneObject* MissionComplete = nullptr;
  dh::SceneObject* DefeatHUD = nullptr;
  dh::SceneObject* WinDoubleReward = nullptr;
  dh::SceneObject* LoseDoubleReward = nullptr;
  dh::AudioSource* WinAS = nullptr;
  const dh::AudioClip* DefeatClip = nullptr;
  dh::AnimationCurve ease;
  dh::Text* LevelText = nullptr;
  // Given up, the rows never come: this says what the run ended without.
  dh::SceneObject* GaveUpNote = nullptr;
  dh::Text* GaveUpText = nullptr;

  // LevelText shows the player's level.
  void UpdateLevelText();
  // A win's rows: coins and gas; `level` is not shown.
  void SetRewardValues(int price, int gas, int level);
  // A loss's rows: coins, gas and `level` followed by " XP".
  void SetLoseRewardValues(int price, int gas, int level);
  void ShowYouWin();
  void ShowYouLose();
  void DisableRewardLoseButton();
  // Shows the give-up note: the wave the run stopped on, of `lastWave`, and that it earns nothing.
  void ShowGaveUp(int wave, int lastWave);
  // The note's text for giving up on `wave` of `lastWave`.
  static void GaveUpLines(int wave, int lastWave, std::string& out);

 private:
  // The rows appear half a second later (game time), staggered.
  void ShowItems();
  void PopIn(dh::UIGroup& item, float delaySec);
};
