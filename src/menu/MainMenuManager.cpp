/*
 * Runs the menu: it fills the texts from the save data, replays a tap on the home button to open
 * the first tab, and answers taps with sound, haptics and tweens. Play either refuses or spends
 * gas and starts a routine that loads the run behind the screen transition. Work that spans time
 * lives in routines, and two flags link them to the rest: loadingHomeButton mutes clicks during
 * the opening replay, and canPlayHaptic spaces out the pulses.
 */
#include "menu/MainMenuManager.h"

#include <string>

#include "menu/RefusalNotice.h"

#include "game/GameSceneIndex.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Instance.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/haptics/Haptics.h"
#include "platform/sdk/Morvane.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progress/SaveDataManager.h"
#include "progress/SaveManager.h"
#include "settings/SettingsManager.h"
#include "settings/TransitionManager.h"

MainMenuManager::~MainMenuManager() { dh::ClearInstance(Instance, this); }

// Other components reach the menu through Instance, so they can use it only from here until the
// destructor gives it up.
void MainMenuManager::OnCreate() { dh::RegisterInstance(Instance, this); }

void MainMenuManager::OnStart() { StartRoutine(OpenMenu()); }

// Clicks stay muted for about 0.2 seconds: one wait before the replayed taps and one after them,
// before the flag is cleared.
dh::Routine MainMenuManager::OpenMenu() {
  UpdateCoinsUI();
  UpdateGasText();
  UpdateLevelXpText();
  LoadMapImage();
  loadingHomeButton = true;
  co_await dh::Wait{0.1f};
  // The menu opens exactly as a tap on the home button opens it, without its click.
  if (HomeButton) HomeButton->InvokeClick();
  // The start tab is skipped when it is the home button, which was just invoked. With
  // StartTabOnlyIfOpen set, a button that UIAnimator made non-interactable is left alone.
  if (StartTabButton && StartTabButton != HomeButton &&
      (!StartTabOnlyIfOpen || StartTabButton->Interactable()))
    StartTabButton->InvokeClick();
  co_await dh::Wait{0.1f};
  loadingHomeButton = false;
}

void MainMenuManager::UpdateCoinsUI() {
  if (GoldCoinsText) GoldCoinsText->SetNumber(SaveDataManager::GoldCoins);
}

void MainMenuManager::UpdateGasText() {
  if (GasText) GasText->SetNumber(SaveDataManager::GasTanks);
}

void MainMenuManager::UpdateLevelXpText() {
  if (!LevelXpText) return;
  LevelXpText->SetText(LvlTxt + std::to_string(SaveDataManager::PlayerLevel));
}

void MainMenuManager::UpdateAllTexts() {
  UpdateCoinsUI();
  UpdateGasText();
  UpdateLevelXpText();
}

// Level 1 is picture 0, and the cycle repeats: with 4 pictures, level 6 gives 5 % 4 = 1. Level 0
// gives -1, since C++ keeps the sign in %, and adding 4 turns it into 3. No pictures gives -1,
// which callers must check.
int MainMenuManager::MapSpriteIndex(int playerLevel, int pictureCount) {
  if (pictureCount <= 0) return -1;
  // A damaged save may hold a level below 1: the cycle still picks a picture.
  int i = (playerLevel - 1) % pictureCount;
  return i < 0 ? i + pictureCount : i;
}

void MainMenuManager::LoadMapImage() {
  if (MapLevelText) MapLevelText->SetText(mapTxt + std::to_string(SaveDataManager::PlayerLevel));
  const int i = MapSpriteIndex(SaveDataManager::PlayerLevel, int(AllMapsSprites.size()));
  if (MapImage && i >= 0) MapImage->SetPicture(AllMapsSprites[std::size_t(i)]);
  // The names have their own bound because that list may be shorter than the pictures; the old
  // name then stays.
  if (MapNameText && i >= 0 && std::size_t(i) < AllMapsNames.size())
    MapNameText->SetText(AllMapsNames[std::size_t(i)]);
}

bool MainMenuManager::PlayButton() {
  // Having exactly the cost is enough: 5 tanks at a cost of 5 leaves 0.
  if (SaveDataManager::GasTanks < playGasCost) {
    Refuse(PlayButtonObject, GasText, NotEnoughGasText);
    return false;
  }
  if (SettingsManager::IsMorvaneInitialized)
    dh::Morvane::LevelStarted(std::to_string(SaveDataManager::PlayerLevel));
  // Input goes off before the load starts, so a second tap during the fade cannot spend gas again.
  if (EventSys) EventSys->SetActive(false);
  SaveDataManager::GasTanks -= playGasCost;
  UpdateGasText();
  PlayHaptic();
  StartRoutine(LoadYourAsyncScene(kRunSceneIndex));
  // The first level's gas is committed with the run's reward, not here.
  if (SaveDataManager::PlayerLevel != 1) SaveManager::SaveSpendables();
  return true;
}

// Loads the run in the background while the transition covers the screen. The operation is kept in
// load_ so that SceneLoad() can report on it after this routine has moved on.
dh::Routine MainMenuManager::LoadYourAsyncScene(int sceneID) {
  if (TM) TM->FadeIn();
  co_await dh::Wait{1.0f};
  dh::Engine* engine = dh::Engine::Current();
  if (!engine) co_return;
  load_ = engine->Scenes().LoadSceneAsync(sceneID);
  if (!load_) co_return;
  // Holds the finished scene back until the last line; otherwise it could replace the menu before
  // the slider and the closing wait are done.
  load_->allowSceneActivation = false;
  while (load_->Progress() < dh::AsyncOperation::kBuiltProgress) {
    // Dividing by kBuiltProgress stretches the range the loop sees to 0..1 for the slider: half of
    // that limit shows as 0.5.
    if (TM) TM->SetSliderTo(load_->Progress() / dh::AsyncOperation::kBuiltProgress);
    co_await dh::NextFrame{};
  }
  co_await dh::Wait{1.0f};
  load_->allowSceneActivation = true;
}

void MainMenuManager::PlayClickAudio() {
  if (loadingHomeButton || !As) return;
  // A random pitch up to a fifth lower or higher keeps repeated clicks from sounding identical.
  As->SetPitch(dh::Random::Range(0.8f, 1.2f));
  As->PlayOneShot(As->Clip());
}

void MainMenuManager::PlayClickSFX() {
  if (loadingHomeButton || !As) return;
  As->SetPitch(dh::Random::Range(0.8f, 1.2f));
  As->PlayOneShot(ClickAs);
}

// Unlike the two click sounds, this one ignores loadingHomeButton, so a refusal is heard even
// while the menu opens.
void MainMenuManager::PlayNegativeClickSFX() {
  if (!As) return;
  As->SetPitch(dh::Random::Range(0.8f, 1.2f));
  As->PlayOneShot(NegativeClick);
}

void MainMenuManager::Refuse(dh::SceneObject* tapped, dh::Text* shortBalance,
                             std::string_view message) {
  PlayNegativeClickSFX();
  if (Notice) Notice->Show(message, tapped, shortBalance);
}

void MainMenuManager::PlayChaching() {
  if (!MyAs) return;
  // The purchase sound has its own source, so setting its pitch leaves the click source As as it
  // was.
  MyAs->SetPitch(dh::Random::Range(1.0f, 1.2f));
  MyAs->PlayOneShot(MyAs->Clip());
}

void MainMenuManager::MarkMenuTab(dh::RectTransform* T) {
  // Haptic and click come before the null check, so a tap is answered even when there is no marker
  // to move.
  PlayHaptic();
  PlayClickAudio();
  if (!Marker || !T) return;
  dh::RectTransform* marker = Marker;
  dh::Tweens::To<float>(
      marker, &marker->GetObject(), [marker] { return marker->AnchoredPosition().x; },
      [marker](float x) {
        // Only x is animated; y is read again at each step, so the marker keeps its current
        // height.
        marker->SetAnchoredPosition({x, marker->AnchoredPosition().y});
      },
      T->AnchoredPosition().x, 0.1f)
      .SetEase(easeMove);
}

// The icon left behind shrinks to 0.9 and the new one grows to 1.1. Running tweens are completed
// first, so each new one starts from a settled scale. Tapping the same icon again takes both
// branches: it lands at 0.9, then grows back to 1.1.
void MainMenuManager::ScaleIcon(dh::SceneObject* icon) {
  if (lastIcon) {
    dh::TweenManager::Get().Complete(&lastIcon->GetTransform());
    dh::Tweens::Scale(lastIcon->GetTransform(), glm::vec3(0.9f), 0.15f).SetEase(dh::Ease::OutBack);
  }
  // Stored before the null check, so passing null shrinks the old icon and leaves none remembered.
  lastIcon = icon;
  if (!icon) return;
  dh::TweenManager::Get().Complete(&icon->GetTransform());
  dh::Tweens::Scale(icon->GetTransform(), glm::vec3(1.1f), 0.15f).SetEase(easeScale);
}

void MainMenuManager::DisableAllTabs() {
  for (dh::SceneObject* tab : AllTabs)
    if (tab) tab->SetActive(false);
}

// Closing all tabs first keeps one panel open at a time; null just closes them all.
void MainMenuManager::ActivateObject(dh::SceneObject* obj) {
  DisableAllTabs();
  if (obj) obj->SetActive(true);
}

void MainMenuManager::EnableObject(dh::SceneObject* obj) {
  if (obj) obj->SetActive(true);
}

void MainMenuManager::DisableObject(dh::SceneObject* obj) {
  if (obj) obj->SetActive(false);
}

dh::SceneObject* MainMenuManager::ActiveTab() const {
  for (dh::SceneObject* tab : AllTabs)
    if (tab && tab->ActiveSelf()) return tab;
  return nullptr;
}

void MainMenuManager::PlayHaptic() {
  if (canPlayHaptic) StartRoutine(HapticRoutine());
}

dh::Routine MainMenuManager::HapticRoutine() {
  // With vibration off the routine ends before touching canPlayHaptic, so turning it on later
  // works at once.
  if (!SaveDataManager::isVibrationOn) co_return;
  canPlayHaptic = false;
  dh::Haptics::PlayTransient(dh::HapticPulse{.durationSec = 0.025f,
                                             .amplitude = 1.0f,
                                             .frequency = 1.0f,
                                             .intensity = 1.0f,
                                             .loops = 1,
                                             .side = dh::HapticSide::Both});
  // Slightly longer than the 0.025 second pulse, so PlayHaptic() drops requests until the current
  // pulse has ended.
  co_await dh::Wait{0.03f};
  canPlayHaptic = true;
}
