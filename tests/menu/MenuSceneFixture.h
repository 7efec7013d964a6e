#pragma once
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include <unistd.h>

#include "menu/MainMenuManager.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/DataDir.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/haptics/Haptics.h"
#include "platform/render/RenderQuality.h"
#include "platform/save/SaveStore.h"
#include "platform/sdk/Morvane.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "progress/SaveDataManager.h"
#include "progress/SaveManager.h"
#include "scenes/GameScenes.h"
#include "settings/SettingsManager.h"
#include "support/TempFolder.h"

// The game's scenes as the program registers them, booted into the menu, with the save store
// and the SDK's event file in a temporary folder. `save` runs before the menu loads: it may
// set the record and commit a save, which the menu's SaveManager then loads.
struct MenuSceneFixture {
  static constexpr float kDt = 1.0f / 60.0f;

  struct Setup {
    std::function<void()> save = nullptr;
    std::string menuTab = "home";
    dh::SdkMode sdk = dh::SdkMode::Ok;
  };

  TempFolder folder{"menu"};
  std::filesystem::path dataDir = folder.path;
  std::unique_ptr<dh::Engine> engine;

  MenuSceneFixture() : MenuSceneFixture(Setup{}) {}
  explicit MenuSceneFixture(const Setup& setup) {
    dh::DataDir::SetOverride(dataDir);
    dh::Log::SetQuiet(true);
    dh::Screen::Reset();
    dh::RenderQuality::Reset();
    SaveDataManager::ResetToDefaults();
    SettingsManager::IsMorvaneInitialized = false;
    dh::AudioListener::SetVolume(1.0f);
    dh::Haptics::ClearRecords();
    dh::Audio::Recorder().Clear();
    dh::Random::InitState(1);
    if (setup.save) {
      setup.save();
      SaveDataManager::ResetToDefaults();
    }
    dh::Morvane::Reset();
    dh::Morvane::Init(dataDir, setup.sdk);
    engine = std::make_unique<dh::Engine>();
    RegisterGameScenes(engine->Scenes(), kMenuSceneIndex,
                       GameSceneOptions{.menuTab = setup.menuTab});
    engine->Scenes().LoadScene(kMenuSceneIndex);
  }
  ~MenuSceneFixture() {
    engine.reset();
    dh::Morvane::Reset();
    dh::DataDir::SetOverride({});
    dh::Screen::Reset();
    dh::RenderQuality::Reset();
    SaveDataManager::ResetToDefaults();
    dh::Log::SetQuiet(false);
  }

  dh::Scene& Scene() { return *engine->ActiveScene(); }
  MainMenuManager& Menu() { return *MainMenuManager::Instance; }
  template <class T>
  T& Find() {
    T* t = Scene().FindComponent<T>();
    EXPECT_NE(t, nullptr);
    return *t;
  }
  void Frames(int n) { engine->RunFrames(n, kDt); }
  void Seconds(float s) { engine->RunSeconds(s, kDt); }
  // Past the start routine (0.2 s) and the transition's opening.
  void Open() { Seconds(0.5f); }
  // A finger's tap on the middle of `object` through the input path (press, release a frame
  // later): what lies on top takes it, a locked button refuses it.
  void Tap(dh::SceneObject* object) {
    ASSERT_NE(object, nullptr);
    const glm::vec2 at = object->Get<dh::RectTransform>()->ScreenRect().Center();
    dh::Input::PointerDown(at);
    Frames(1);
    dh::Input::PointerUp(at);
    Frames(1);
  }
  void Tap(const char* name) { Tap(Scene().Find(name)); }
  // Opens a tab the way its button does.
  void OpenTab(const char* name) {
    dh::SceneObject* tab = Scene().Find(name);
    ASSERT_NE(tab, nullptr) << name;
    tab->Get<dh::Button>()->InvokeClick();
    Frames(2);
  }

  static std::filesystem::path SaveFile() { return dh::SaveStore::RootFile(SaveManager::kRoot); }
  static std::string SaveBytes() {
    std::ifstream in(SaveFile(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Writes every save group from the record as it stands.
  static void CommitAll() {
    SaveManager::SaveUpgrades();
    SaveManager::SaveSpendables();
    SaveManager::SaveSelectedItems();
    SaveManager::SaveTutorial();
    SaveManager::SavePrefs();
  }
  // What the save file holds for one int key (after a load into a scratch record).
  static int StoredInt(const char* key);
};

inline int MenuSceneFixture::StoredInt(const char* key) {
  dh::SaveStore::Reader reader =
      dh::SaveStore::OpenReader(SaveManager::kRoot, SaveManager::StoreSettings());
  if (!reader.Ok()) return -999999;
  auto read = reader.ReadInt(key);
  return read ? *read : -999999;
}
