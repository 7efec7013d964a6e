#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/DataDir.h"
#include "platform/core/Engine.h"
#include "platform/core/ProcessState.h"
#include "platform/save/SaveStore.h"
#include "progress/SaveDataManager.h"
#include "progress/SaveManager.h"
#include "support/TempFolder.h"

// Every save test runs in its own temporary data directory, never the player's, with a fresh
// record and the default save password.
class SaveFixture : public ::testing::Test {
 protected:
  // The password the files in tests/data/save were made with.
  static constexpr const char* kVectorPassword = "test-pass-17chars";

  void SetUp() override {
    dh::ResetProcessState();
    dh::DataDir::SetOverride(dataDir_);
    unsetenv("DEADHAUL_SAVE_PASSWORD");
    SaveDataManager::ResetToDefaults();
  }

  void TearDown() override {
    dh::ResetProcessState();
    unsetenv("DEADHAUL_SAVE_PASSWORD");
    SaveDataManager::ResetToDefaults();
  }

  static std::filesystem::path SaveFile() { return dh::SaveStore::RootFile(SaveManager::kRoot); }

  static std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  static void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }

  static std::string VectorFile(const std::string& name) {
    return ReadBytes(std::filesystem::path(DEADHAUL_TEST_DATA) / "save" / name);
  }

  // The stored root as JSON in stored order (null if it cannot be decoded).
  static nlohmann::ordered_json StoredRoot(
      const dh::SaveSettings& settings = SaveManager::StoreSettings()) {
    std::string text;
    if (dh::SaveStore::DecodeRoot(SaveManager::kRoot, settings, text) != dh::SaveStatus::Ok)
      return nullptr;
    return nlohmann::ordered_json::parse(text);
  }

  // A scene holding a SaveManager is loaded: its start-up runs as at a real scene load.
  static void StartGame() {
    dh::Engine engine;
    engine.Scenes().Register(0, "menu", [](dh::SceneBuild& b) {
      b.AddSlice([](dh::Scene& s) { s.CreateObject("SaveManager").Add<SaveManager>(); });
    });
    engine.Scenes().LoadScene(0);
    engine.Frame(1.0f / 60.0f);
  }

  TempFolder folder_{"save-test"};
  std::filesystem::path dataDir_ = folder_.path;
};
