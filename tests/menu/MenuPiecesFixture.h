/*
 * Builds a small menu by hand in an empty scene, so tests can drive the menu shell and the reward
 * icons without loading the real menu scene. The constructor first puts process-wide state (data
 * folder, log, progress record, sound recorder) into a known condition, then creates the objects
 * switched off and wires their pointers. Open() switches them on once the test has made its own
 * changes, and the destructor puts the shared state back for the next test.
 */
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "game/GameSounds.h"
#include "menu/CoinHolder.h"
#include "menu/CoinsAnimationManager.h"
#include "menu/MainMenuManager.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/DataDir.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progress/SaveDataManager.h"
#include "progress/SaveManager.h"
#include "scenes/MenuContentLoader.h"
#include "scenes/RunContentLoader.h"
#include "support/EmptySceneFixture.h"
#include "support/TempFolder.h"

// A menu shell with its sounds, balance texts and menu.json's rules, a reward layer with an icon
// pool and the two counters, the progress record at its defaults and the save store in a temporary
// folder.
struct MenuPiecesFixture : EmptySceneFixture {
  // Must stay declared above dataDir, which is initialised from its path; members are built in
  // declaration order.
  TempFolder folder{"menu"};
  std::filesystem::path dataDir = folder.path;
  MainMenuManager* menu = nullptr;
  dh::SceneObject* canvas = nullptr;
  dh::SceneObject* layer = nullptr;
  CoinsAnimationManager* rewards = nullptr;
  dh::RectTransform* coinCounter = nullptr;
  dh::RectTransform* gasCounter = nullptr;

  explicit MenuPiecesFixture(int poolSize = 24, bool showReward = false) {
    dh::DataDir::SetOverride(dataDir);
    dh::Log::SetQuiet(true);
    SaveDataManager::ResetToDefaults();
    // Set after the reset above, which would otherwise overwrite it.
    SaveDataManager::ShowRewardAnimationAtStart = showReward;
    // The recorder is shared by the whole process, so without this Plays() would also count sounds
    // from earlier tests.
    dh::Audio::Recorder().Clear();
    const dh::SoundBank& bank = GameSounds::Bank();

    dh::SceneObject& shell = Make("MainMenuManager");
    shell.SetActive(false);  // wired before it comes on, as the scene builder does
    menu = &shell.Add<MainMenuManager>();
    // Assigns just the tunables base of the manager, so one statement takes menu.json's rules and
    // leaves the manager's own members alone.
    static_cast<MainMenuTunables&>(*menu) =
        MenuContentLoader::Load(RunContentLoader::DefaultDirectory()).mainMenu;
    menu->As = &Make("As").Add<dh::AudioSource>(dh::AudioSourceDef{.clip = bank.Clip("click")});
    menu->MyAs =
        &Make("MyAs").Add<dh::AudioSource>(dh::AudioSourceDef{.clip = bank.Clip("purchase")});
    menu->NegativeClick = bank.Clip("refuse");
    menu->ClickAs = bank.Clip("click");

    canvas = &Make("Canvas");
    canvas->Add<dh::Canvas>();
    menu->GoldCoinsText = &Make("GoldCoinsText", canvas).Add<dh::Text>();
    menu->GasText = &Make("GasText", canvas).Add<dh::Text>();
    layer = &Make("RewardLayer", canvas);
    layer->Add<dh::RectTransform>(
        dh::RectTransformDef{.sizeDelta = {0, 0}, .anchorMin = {0, 0}, .anchorMax = {1, 1}});
    coinCounter = &Counter("CoinsObject", {-450, -90});
    gasCounter = &Counter("GasObject", {-60, -90});

    dh::SceneObject& managerObj = Make("CoinsAnimationManager", layer);
    // Kept off like the shell, so the sources, counters and icon pool below are in place before it
    // first runs.
    managerObj.SetActive(false);
    managerObj.Add<dh::RectTransform>(dh::RectTransformDef{.anchoredPosition = {0, 170}});
    rewards = &managerObj.Add<CoinsAnimationManager>();
    rewards->As =
        &Make("CoinAs").Add<dh::AudioSource>(dh::AudioSourceDef{.clip = bank.Clip("coin")});
    rewards->As2 =
        &Make("GasAs").Add<dh::AudioSource>(dh::AudioSourceDef{.clip = bank.Clip("gascan")});
    rewards->CoinsObject = coinCounter;
    rewards->GasObject = gasCounter;
    // The same two counters serve as both the plain and the ToScale objects, so a scale applied
    // through one pointer shows through the other.
    rewards->CoinsObjectToScale = coinCounter;
    rewards->GasObjectToScale = gasCounter;
    rewards->CoinSprite = 1;
    rewards->GasSprite = 2;
    // Each icon joins the pool switched off. A poolSize of 0 leaves coins empty, for tests without
    // icons.
    for (int i = 0; i < poolSize; ++i) {
      dh::SceneObject& icon = Make("Icon", layer);
      icon.Add<dh::RectTransform>(dh::RectTransformDef{.sizeDelta = {90, 90}});
      CoinHolder& holder = icon.Add<CoinHolder>();
      holder.myIMG = &icon.Add<dh::Image>();
      icon.SetActive(false);
      rewards->coins.push_back(&holder);
    }
  }
  // The record, the log switch and the folder override are static and outlive the fixture, so they
  // are undone here.
  ~MenuPiecesFixture() {
    dh::DataDir::SetOverride({});
    SaveDataManager::ResetToDefaults();
    dh::Log::SetQuiet(false);
  }

  // The menu opens: the shell and the reward manager come on.
  void Open() {
    menu->GetObject().SetActive(true);
    rewards->GetObject().SetActive(true);
  }

  // Anchored to the top centre of the layer, so x runs from the middle and a negative y goes down:
  // {-450, -90} is 450 left of centre and 90 below the top edge. The layer must exist before this
  // is called.
  dh::RectTransform& Counter(const char* name, glm::vec2 fromTop) {
    dh::SceneObject& o = Make(name, layer);
    return o.Add<dh::RectTransform>(dh::RectTransformDef{.anchoredPosition = fromTop,
                                                         .sizeDelta = {90, 90},
                                                         .anchorMin = {0.5f, 1.0f},
                                                         .anchorMax = {0.5f, 1.0f}});
  }

  // Counts from the constructor's Clear(), so plays made before Open() are included.
  static int Plays(const char* clip) { return dh::Audio::Recorder().Count(clip); }
};
