#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <unistd.h>

#include "platform/audio/AudioListener.h"
#include "platform/core/DataDir.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/haptics/Haptics.h"
#include "progress/SaveDataManager.h"
#include "run/GameController.h"
#include "scenes/RunContentLoader.h"
#include "scenes/RunScene.h"
#include "vehicle/CarMovement.h"
#include "zombies/ZombieManager.h"
#include "support/TempFolder.h"

// The run scene built from the shipped content (optionally edited), with every engine-wide
// value reset, the progress record at its defaults, a fixed seed and the save store in a
// temporary folder.
struct RunSceneFixture {
  static constexpr float kDt = 1.0f / 60.0f;

  struct Setup {
    int playerLevel = 1;
    unsigned seed = 1;
    std::function<void(RunContent&)> edit = nullptr;
    std::function<void()> record =
        nullptr;  // changes to the progress record before the scene loads
    bool bootedDirectly = false;
    bool ragdolls = true;
  };

  TempFolder folder{"run"};
  std::filesystem::path dataDir = folder.path;
  std::unique_ptr<dh::Engine> engine;
  std::shared_ptr<RunContent> content;

  RunSceneFixture() : RunSceneFixture(Setup{}) {}
  explicit RunSceneFixture(const Setup& setup) {
    dh::ResetProcessState(setup.seed);
    dh::DataDir::SetOverride(dataDir);
    dh::Log::SetQuiet(true);
    SaveDataManager::ResetToDefaults();
    SaveDataManager::PlayerLevel = setup.playerLevel;
    if (setup.record) setup.record();
    content =
        std::make_shared<RunContent>(RunContentLoader::Load(RunContentLoader::DefaultDirectory()));
    if (setup.edit) setup.edit(*content);
    engine = std::make_unique<dh::Engine>();
    auto shared = std::shared_ptr<const RunContent>(content);
    bool booted = setup.bootedDirectly;
    bool ragdolls = setup.ragdolls;
    engine->Scenes().Register(1, "run", [shared, booted, ragdolls](dh::SceneBuild& b) {
      BuildRunScene(b, RunSceneOptions{
                           .bootedDirectly = booted, .content = shared, .ragdolls = ragdolls});
    });
    engine->Scenes().LoadScene(1);
  }
  ~RunSceneFixture() {
    engine.reset();
    dh::ResetProcessState();
  }

  dh::Scene& Scene() { return *engine->ActiveScene(); }
  GameController& Gc() { return *GameController::Instance; }
  CarMovement& Car() { return *GameController::Instance->Car; }
  ZombieManager& Zm() { return *ZombieManager::Instance; }
  void Frames(int n) { engine->RunFrames(n, kDt); }
  void Seconds(float s) { engine->RunSeconds(s, kDt); }
};
