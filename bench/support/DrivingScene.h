#pragma once
// The run scene staged for timing: the car keeps driving at its start speed with the biggest
// ride group ahead and a crowd of zombies chasing it from behind.
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/TweenManager.h"
#include "progress/SaveDataManager.h"
#include "run/GameController.h"
#include "scenes/RunContentLoader.h"
#include "scenes/RunScene.h"
#include "vehicle/CarMovement.h"
#include "weapons/ObstacleHolder.h"
#include "zombies/ZombieController.h"
#include "zombies/ZombieManager.h"

namespace bench {

struct DrivingScene {
  static constexpr float kDt = 1.0f / 60.0f;

  dh::Engine engine;
  GameController* gc = nullptr;
  CarMovement* car = nullptr;
  ZombieManager* zm = nullptr;
  std::vector<ZombieController*> chasers;
  int chaserCount = 40;
  // As the first scene of the process, with its own save store and settings components,
  // which apply `qualityId` (keep the data folder away from the player's own then).
  bool bootedDirectly = false;
  int qualityId = 1;

  // Loads the scene and drives past the fuel cycle's start delay.
  void Load() {
    SaveDataManager::ResetToDefaults();
    SaveDataManager::isVibrationOn = false;
    SaveDataManager::Quality_ID = qualityId;
    dh::Random::InitState(1);
    auto content =
        std::make_shared<RunContent>(RunContentLoader::Load(RunContentLoader::DefaultDirectory()));
    content->ordinary.count = 72;  // room for the biggest ride group and the chasers at once
    engine.Scenes().Register(1, "run", [content, booted = bootedDirectly](dh::SceneBuild& b) {
      BuildRunScene(b, RunSceneOptions{.bootedDirectly = booted, .content = content});
    });
    engine.Scenes().LoadScene(1);
    engine.RunFrames(70, kDt);
    gc = GameController::Instance;
    car = gc->Car;
    zm = ZombieManager::Instance;
    // Keep driving: the fuel cycle's tweens stop, the speed stays.
    dh::TweenManager::Get().Kill(&car->CarFuel);
    dh::TweenManager::Get().Kill(&car->distanceInValue);
    dh::TweenManager::Get().Kill(&car->speed);
    car->speed = car->startSpeed;
    gc->waveValue = 15;  // the biggest ride group the rules can place
    chasers.reserve(static_cast<std::size_t>(chaserCount));
  }

  // Every pool member falls once (and every bomb goes off once), so that the engine's
  // per-body tables have grown: what is timed is the steady state of a long run.
  void WarmPool() {
    const glm::vec3 c = car->GetTransform().Position();
    for (std::size_t i = 0; i < zm->PooledZombies.size(); ++i) {
      ZombieController* z = zm->PooledZombies[i];
      z->GetTransform().SetPosition(
          c + glm::vec3(30.0f + float(i % 8) * 2.0f, 0.0f, -6.0f + float(i / 8) * 1.5f));
      z->GetObject().SetActive(true);
      z->DisableRagdoll();
      z->ActivateAgent();
    }
    for (std::size_t i = 0; i < zm->PooledBombObstacles.size(); ++i) {
      ObstacleHolder* b = zm->PooledBombObstacles[i];
      b->GetTransform().SetPosition(c + glm::vec3(50.0f + float(i) * 3.0f, 0.0f, 8.0f));
      b->ActivateMesh();
      b->GetObject().SetActive(true);
    }
    engine.RunFrames(2, kDt);
    for (ZombieController* z : zm->PooledZombies) {
      z->ActivatePlayerFollow();
      z->EnableRagdoll();
    }
    for (ObstacleHolder* b : zm->PooledBombObstacles) b->DoExplosion();
    engine.RunFrames(10, kDt);
    // The weapons sound at every shot: the headless sound record stops allocating once its
    // ring is full, as it is in a long run.
    dh::VoiceRequest filler;
    filler.source = "a source name longer than any";
    for (std::size_t i = 0; i < dh::RecordingAudioBackend::kCapacity; ++i)
      dh::Audio::Recorder().Record(filler);
  }

  // Clears the road, places a ride group ahead and sets the chasers behind the car.
  void Restage() {
    zm->HardDisableAllObjects();
    engine.RunFrames(15, kDt);
    gc->TeleportNavmeshSurfaceToCar(car->GetTransform());
    car->canSpawnRideZombies = true;
    car->SpawnTimer = car->timeToSpawnWave + 1.0f;
    engine.Frame(kDt);  // the group is placed ahead
    zm->GetZombie(chaserCount, chasers);
    const glm::vec3 c = car->GetTransform().Position();
    for (std::size_t i = 0; i < chasers.size(); ++i) {
      ZombieController* z = chasers[i];
      z->ResetMaterial();
      z->GetTransform().SetPosition(
          c + glm::vec3(-8.0f - float(i / 5) * 3.0f, 0.0f, -6.0f + float(i % 5) * 3.0f));
      z->isActivated = false;
      z->GetObject().SetActive(true);
      z->DisableRagdoll();
      z->ActivateAgent();
      z->ActivatePlayerFollow();
    }
    engine.RunFrames(3, kDt);
  }
};

}  // namespace bench
