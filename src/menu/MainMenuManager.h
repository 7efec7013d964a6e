#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "menu/MainMenuTunables.h"
#include "platform/core/Component.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/ui/PictureLibrary.h"

namespace dh {
class AsyncOperation;
class AudioClip;
class AudioSource;
class Button;
class Image;
class RectTransform;
class SceneObject;
class Text;
}  // namespace dh

// The shell of the menu scene: balances, level and map preview, the tab bar and its panels,
// the menu's shared sounds and haptic pulse, and Play, which spends gas (playGasCost, of the
// tunables it inherits) and loads the run.
// The garage, the upgrade tree and the reward fly-in call it for sounds and balance texts,
// and for a refused tap's sound and notice.
class RefusalNotice;
class TransitionManager;

class MainMenuManager : public dh::Component, public MainMenuTunables {
 public:
  static inline MainMenuManager* Instance = nullptr;

  dh::Text* GoldCoinsText = nullptr;
  dh::Text* GasText = nullptr;
  dh::Text* LevelXpText = nullptr;
  std::string LvlTxt = "Lvl ";
  dh::AudioSource* MyAs = nullptr;  // purchase sound (its own clip)
  // While true the two click sounds are silent (the start routine's replayed home tap).
  bool loadingHomeButton = true;
  std::vector<dh::PictureId> AllMapsSprites;
  dh::Image* MapImage = nullptr;
  dh::Text* MapLevelText = nullptr;
  // The next map's name under its number, from the names in the pictures' order.
  std::vector<std::string> AllMapsNames;
  dh::Text* MapNameText = nullptr;
  std::string mapTxt = "MAP 0";
  dh::Button* HomeButton = nullptr;
  // The UI input switch; off once Play is accepted.
  dh::SceneObject* EventSys = nullptr;
  TransitionManager* TM = nullptr;  // the screen transition of the run's load
  dh::AudioSource* As = nullptr;    // click and refusal sounds
  const dh::AudioClip* ClickAs = nullptr;
  const dh::AudioClip* NegativeClick = nullptr;
  dh::AnimationCurve easeMove{};
  dh::AnimationCurve easeScale{};
  dh::RectTransform* Marker = nullptr;
  dh::SceneObject* lastIcon = nullptr;
  std::vector<dh::SceneObject*> AllTabs;
  bool canPlayHaptic = true;

  // Opened after the home tab by the start routine, when set (--menu-tab).
  dh::Button* StartTabButton = nullptr;
  // What a refused tap shows besides its sound, and the texts it shows for short balances.
  RefusalNotice* Notice = nullptr;
  dh::SceneObject* PlayButtonObject = nullptr;  // shakes when Play is refused
  std::string NotEnoughGasText = "Not enough gas";
  std::string NotEnoughCoinsText = "Not enough coins";
  // Only if a tap could open it: a locked tab (first-run guide) is left shut (the bot plays).
  bool StartTabOnlyIfOpen = false;

  ~MainMenuManager() override;
  void OnCreate() override;
  void OnStart() override;

  void UpdateCoinsUI();
  void UpdateGasText();
  void UpdateLevelXpText();
  // Refreshes every balance text (after a reward or a purchase elsewhere).
  void UpdateAllTexts();

  // Bound to the Play button. False when refused (too little gas).
  bool PlayButton();
  void PlayClickSFX();
  void PlayNegativeClickSFX();
  // A refused tap: the refusal sound, and on screen the tapped control shaking, the balance
  // that fell short flashing and `message` (each part may be null or empty).
  void Refuse(dh::SceneObject* tapped, dh::Text* shortBalance, std::string_view message);
  // Refused for too few coins.
  void RefuseForCoins(dh::SceneObject* tapped) {
    Refuse(tapped, GoldCoinsText, NotEnoughCoinsText);
  }
  void PlayChaching();
  void MarkMenuTab(dh::RectTransform* T);
  void ScaleIcon(dh::SceneObject* icon);
  void ActivateObject(dh::SceneObject* obj);
  void EnableObject(dh::SceneObject* obj);
  void DisableObject(dh::SceneObject* obj);

  // The tab panel on show (nullptr before the home replay).
  dh::SceneObject* ActiveTab() const;
  // The run's background load once Play was accepted (nullptr before).
  const dh::AsyncOperation* SceneLoad() const { return load_.get(); }

  // The map picture for a level: the pictures repeat in order.
  static int MapSpriteIndex(int playerLevel, int pictureCount);

 private:
  dh::Routine OpenMenu();  // the start routine
  dh::Routine LoadYourAsyncScene(int sceneID);
  dh::Routine HapticRoutine();
  void LoadMapImage();
  void PlayClickAudio();
  void PlayHaptic();
  void DisableAllTabs();

  std::shared_ptr<dh::AsyncOperation> load_;
};
