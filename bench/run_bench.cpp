// The run scene: one frame while the car drives with a full ride group ahead and 40 zombies
// chasing it, and the pace of a whole headless drive.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/NavAgent.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"
#include "platform/TweenManager.h"
#include "progress/SaveDataManager.h"
#include "run/GameController.h"
#include "scenes/RunContentLoader.h"
#include "scenes/RunScene.h"
#include "support/AllocCounter.h"
#include "vehicle/CarMovement.h"
#include "weapons/ObstacleHolder.h"
#include "zombies/ZombieController.h"
#include "zombies/ZombieManager.h"

using namespace dh;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kChasers = 40;
constexpr int kFramesPerScenario = 240;

struct DrivingScene {
  Engine engine;
  GameController* gc = nullptr;
  CarMovement* car = nullptr;
  ZombieManager* zm = nullptr;
  std::vector<ZombieController*> chasers;

  DrivingScene() {
    SaveDataManager::ResetToDefaults();
    SaveDataManager::isVibrationOn = false;
    Random::InitState(1);
    auto content =
        std::make_shared<RunContent>(RunContentLoader::Load(RunContentLoader::DefaultDirectory()));
    // Room for the biggest ride group and the chasers at once.
    content->ordinary.count = 72;
    engine.Scenes().Register(1, "run", [content](SceneBuild& b) {
      BuildRunScene(b, RunSceneOptions{.content = content});
    });
    engine.Scenes().LoadScene(1);
    engine.RunFrames(70, kDt);  // past the fuel cycle's start delay
    gc = GameController::Instance;
    car = gc->Car;
    zm = ZombieManager::Instance;
    // Keep driving: the fuel cycle's tweens stop, the speed stays.
    TweenManager::Get().Kill(&car->CarFuel);
    TweenManager::Get().Kill(&car->distanceInValue);
    TweenManager::Get().Kill(&car->speed);
    car->speed = car->startSpeed;
    gc->waveValue = 15;  // the biggest ride group the rules can place
    chasers.reserve(kChasers);
    WarmPool();
  }

  // Every pool member falls once (and every bomb goes off once) before timing, so that the
  // engine's per-body tables have grown: what is measured is the steady state of a long run.
  void WarmPool() {
    glm::vec3 c = car->GetTransform().Position();
    for (std::size_t i = 0; i < zm->PooledZombies.size(); ++i) {
      ZombieController* z = zm->PooledZombies[i];
      z->GetTransform().SetPosition(c + glm::vec3(30.0f + float(i % 8) * 2.0f, 0.0f, -6.0f + float(i / 8) * 1.5f));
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
  }

  void Restage() {
    zm->HardDisableAllObjects();
    engine.RunFrames(15, kDt);
    gc->TeleportNavmeshSurfaceToCar(car->GetTransform());
    car->canSpawnRideZombies = true;
    car->SpawnTimer = car->timeToSpawnWave + 1.0f;
    engine.Frame(kDt);  // the group is placed ahead
    zm->GetZombie(kChasers, chasers);
    glm::vec3 c = car->GetTransform().Position();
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

void BM_RunFrame_DrivingWithRideGroupAnd40Chasers(benchmark::State& state) {
  Log::SetQuiet(true);
  DrivingScene scene;
  scene.Restage();
  std::uint64_t allocs = 0;
  int frame = 0;
  int chasing = 0;
  for (auto _ : state) {
    if (++frame == kFramesPerScenario) {
      state.PauseTiming();
      scene.Restage();
      frame = 0;
      state.ResumeTiming();
    }
    auto before = bench::AllocationCount();
    scene.engine.Frame(kDt);
    allocs += bench::AllocationCount() - before;
  }
  for (ZombieController* z : scene.zm->PooledZombies) chasing += z->isActivated ? 1 : 0;
  state.counters["allocs_per_frame"] = double(allocs) / double(state.iterations());
  state.counters["chasing_at_end"] = chasing;
}

// A headless run of the scene as --headless plays it: 20 s of game time at 1/60 s.
void BM_HeadlessRun20s(benchmark::State& state) {
  Log::SetQuiet(true);
  double frameSeconds = 0.0, loadSeconds = 0.0;
  for (auto _ : state) {
    SaveDataManager::ResetToDefaults();
    Random::InitState(1);
    auto t0 = std::chrono::steady_clock::now();
    Engine engine;
    engine.Scenes().Register(1, "run", [](SceneBuild& b) { BuildRunScene(b); });
    engine.Scenes().LoadScene(1);
    auto t1 = std::chrono::steady_clock::now();
    engine.RunFrames(1200, kDt);
    auto t2 = std::chrono::steady_clock::now();
    loadSeconds += std::chrono::duration<double>(t1 - t0).count();
    frameSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  double runs = double(state.iterations());
  state.counters["sim_s_per_wall_s"] = 20.0 * runs / frameSeconds;
  state.counters["load_ms"] = 1000.0 * loadSeconds / runs;
}

}  // namespace

BENCHMARK(BM_RunFrame_DrivingWithRideGroupAnd40Chasers)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3000);
BENCHMARK(BM_HeadlessRun20s)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
