#pragma once
// The run scene staged for timing at its largest wave fight: wave 15 of a level (the
// ordinary zombies of the wave and the boss), the car standing with the main weapon and
// every card weapon mounted and firing, zombies that never fall and a car that never breaks,
// so the fight lasts as long as the timing does. The scene is the process' first, as with
// `--scene run`: its settings component applies `qualityId` (keep the data folder away from
// the player's own).
#include <memory>

#include "platform/audio/Audio.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/TweenManager.h"
#include "progress/SaveDataManager.h"
#include "run/GameController.h"
#include "scenes/RunContentLoader.h"
#include "scenes/RunScene.h"
#include "vehicle/CarMovement.h"
#include "weapons/WeaponController.h"
#include "zombies/ZombieController.h"

namespace bench {

struct FightScene {
  static constexpr float kDt = 1.0f / 60.0f;
  static constexpr int kLargestWave = 15;  // run.json's WinWave from level 2 on

  dh::Engine engine;
  GameController* gc = nullptr;
  CarMovement* car = nullptr;
  int qualityId = 1;

  void Load() {
    SaveDataManager::ResetToDefaults();
    SaveDataManager::isVibrationOn = false;
    SaveDataManager::Quality_ID = qualityId;
    dh::Random::InitState(1);
    auto content =
        std::make_shared<RunContent>(RunContentLoader::Load(RunContentLoader::DefaultDirectory()));
    engine.Scenes().Register(1, "run", [content](dh::SceneBuild& b) {
      BuildRunScene(b, RunSceneOptions{.bootedDirectly = true, .content = content});
    });
    engine.Scenes().LoadScene(1);
    engine.RunFrames(2, kDt);
    gc = GameController::Instance;
    car = gc->Car;
    for (WeaponController* w : gc->CarWeapons) car->AssignWeapon(w);
    dh::TweenManager::Get().Kill(&car->GetObject());
    car->speed = 0.0f;
    car->CarHP = car->CarMaxHP = 1 << 30;
    for (const auto& o : engine.ActiveScene()->Objects())
      if (o->CompareTag("Crate")) o->SetActive(false);
  }

  // The last wave of a level past the first: at level 1 its roll always brings the boss.
  void StartLargestWave() {
    gc->WinWave = gc->maxWaveCount = kLargestWave;
    gc->waveValue = kLargestWave;
    gc->UpdateWaveCountUI();
    gc->TurnOffUpgradesPanel();
    engine.RunFrames(20, kDt);
    for (ZombieController* z : gc->WaveZombies()) z->myHP = z->myMaxHp = 1 << 30;
    // The wave runs up to the car and every weapon's range fills.
    engine.RunFrames(12 * 60, kDt);
    dh::VoiceRequest filler;
    filler.source = "a source name longer than any";
    for (std::size_t i = 0; i < dh::RecordingAudioBackend::kCapacity; ++i)
      dh::Audio::Recorder().Record(filler);
  }

  int WaveSize() const { return int(gc->WaveZombies().size()); }
};

}  // namespace bench
