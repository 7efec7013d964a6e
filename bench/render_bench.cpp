// The run scene in the window, as a player sees it, while the car drives with a ride group
// ahead and 40 zombies chasing it: the game's share of a frame and the drawing's share
// (OpenGL finished before the clock stops, so software GL's deferred work is counted).
// Needs a display: run it as `xvfb-run -a bench/render_bench`.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Renderer.h"
#include "platform/Screen.h"
#include "platform/TweenManager.h"
#include "platform/Window.h"
#include "progress/SaveDataManager.h"
#include "run/GameController.h"
#include "scenes/RunContentLoader.h"
#include "scenes/RunScene.h"
#include "support/AllocCounter.h"
#include "vehicle/CarMovement.h"
#include "zombies/ZombieController.h"
#include "zombies/ZombieManager.h"

using namespace dh;

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kDt = 1.0f / 60.0f;
constexpr int kChasers = 40;
constexpr int kFramesPerScenario = 240;

struct WindowedDrive {
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
  Engine engine;
  GameController* gc = nullptr;
  CarMovement* car = nullptr;
  ZombieManager* zm = nullptr;
  std::vector<ZombieController*> chasers;

  bool Open() {
    window = Window::Open(WindowDef{.vsync = false, .hidden = true});
    if (!window) return false;
    renderer = std::make_unique<Renderer>();
    if (!renderer->Init()) return false;
    renderer->SetOutput(window->GameViewport());

    SaveDataManager::ResetToDefaults();
    SaveDataManager::isVibrationOn = false;
    Random::InitState(1);
    auto content =
        std::make_shared<RunContent>(RunContentLoader::Load(RunContentLoader::DefaultDirectory()));
    content->ordinary.count = 72;  // room for the biggest ride group and the chasers at once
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
    gc->waveValue = 15;
    chasers.reserve(kChasers);
    return true;
  }

  void Restage() {
    zm->HardDisableAllObjects();
    engine.RunFrames(15, kDt);
    gc->TeleportNavmeshSurfaceToCar(car->GetTransform());
    car->canSpawnRideZombies = true;
    car->SpawnTimer = car->timeToSpawnWave + 1.0f;
    engine.Frame(kDt);  // the group is placed ahead
    zm->GetZombie(kChasers, chasers);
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

  void Draw() {
    renderer->Draw(*engine.ActiveScene());
    renderer->Finish();
  }
};

void BM_WindowedRunFrame_DrivingWith40Chasers(benchmark::State& state) {
  Log::SetQuiet(true);
  WindowedDrive drive;
  if (!drive.Open()) {
    state.SkipWithError("no window or GL context (run under xvfb-run)");
    return;
  }
  // One whole scenario untimed: the HUD's glyphs are rasterised and the GL driver has compiled
  // its shader variants (software GL compiles them on first use, thousands of allocations).
  drive.Restage();
  for (int i = 0; i < kFramesPerScenario; ++i) {
    drive.engine.Frame(kDt);
    drive.Draw();
  }
  drive.Restage();
  double logicMs = 0.0, drawMs = 0.0;
  std::uint64_t drawAllocs = 0;
  int frame = 0, instances = 0;
  for (auto _ : state) {
    if (++frame == kFramesPerScenario) {
      state.PauseTiming();
      drive.Restage();
      frame = 0;
      state.ResumeTiming();
    }
    const Clock::time_point t0 = Clock::now();
    drive.engine.Frame(kDt);
    const Clock::time_point t1 = Clock::now();
    const std::uint64_t before = bench::AllocationCount();
    drive.Draw();
    drawAllocs += bench::AllocationCount() - before;
    drive.window->SwapBuffers();
    const Clock::time_point t2 = Clock::now();
    logicMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
    drawMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
    instances += drive.renderer->Stats().meshInstances;
  }
  const double n = double(state.iterations());
  state.counters["logic_ms"] = logicMs / n;
  state.counters["draw_ms"] = drawMs / n;
  state.counters["draw_allocs_per_frame"] = double(drawAllocs) / n;
  state.counters["meshes_drawn"] = double(instances) / n;
  state.counters["screen_px"] = double(Screen::width * Screen::height);
}

}  // namespace

BENCHMARK(BM_WindowedRunFrame_DrivingWith40Chasers)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1200);
BENCHMARK_MAIN();
