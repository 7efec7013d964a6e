#pragma once
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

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
#include "support/TempFolder.h"
#include "vehicle/CarMovement.h"
#include "zombies/ZombieManager.h"

// The run scene built from the shipped content (optionally edited, as files or once loaded),
// with every engine-wide value reset, the progress record at its defaults, a fixed seed and the
// save store in a temporary folder.
struct RunSceneFixture {
  static constexpr float kDt = 1.0f / 60.0f;

  // An edit of one content file, made on a copy of the shipped content before it is loaded.
  struct FileEdit {
    std::string file;
    std::function<void(nlohmann::ordered_json&)> edit;
  };

  struct Setup {
    int playerLevel = 1;
    unsigned seed = 1;
    std::function<void(RunContent&)> edit = nullptr;
    std::function<void()> record =
        nullptr;  // changes to the progress record before the scene loads
    bool bootedDirectly = false;
    bool ragdolls = true;
    std::vector<FileEdit> files = {};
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
    content = std::make_shared<RunContent>(RunContentLoader::Load(ContentFolder(setup.files)));
    if (setup.edit) setup.edit(*content);
    engine = std::make_unique<dh::Engine>();
    auto shared = std::shared_ptr<const RunContent>(content);
    bool booted = setup.bootedDirectly;
    bool ragdolls = setup.ragdolls;
    engine->Scenes().Register(1, "run", [shared, booted, ragdolls](dh::SceneBuild& b) {
      BuildRunScene(
          b, RunSceneOptions{.bootedDirectly = booted, .content = shared, .ragdolls = ragdolls});
    });
    engine->Scenes().LoadScene(1);
  }
  ~RunSceneFixture() {
    engine.reset();
    dh::ResetProcessState();
  }

  // The shipped content, or a copy of it in the data folder with the edits made.
  std::string ContentFolder(const std::vector<FileEdit>& edits) const {
    const std::string shipped = RunContentLoader::DefaultDirectory();
    if (edits.empty()) return shipped;
    const std::filesystem::path copy = dataDir / "content";
    std::filesystem::create_directories(copy);
    for (const auto& e : std::filesystem::directory_iterator(shipped))
      if (e.path().extension() == ".json")
        std::filesystem::copy_file(e.path(), copy / e.path().filename());
    for (const FileEdit& e : edits) {
      nlohmann::ordered_json j = RunContentLoader::ReadJsonFile(copy.string(), e.file);
      e.edit(j);
      std::ofstream(copy / e.file, std::ios::trunc) << j.dump(1);
    }
    return copy.string();
  }

  dh::Scene& Scene() { return *engine->ActiveScene(); }
  GameController& Gc() { return *GameController::Instance; }
  CarMovement& Car() { return *GameController::Instance->Car; }
  ZombieManager& Zm() { return *ZombieManager::Instance; }
  void Frames(int n) { engine->RunFrames(n, kDt); }
  void Seconds(float s) { engine->RunSeconds(s, kDt); }
  // Steps frames until `done` holds, at most `seconds` of frames; false if it never did.
  template <class Done>
  bool FramesUntil(Done done, float seconds = 40.0f) {
    const long frames = std::lround(seconds / kDt);
    for (long i = 0; i < frames; ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
};
