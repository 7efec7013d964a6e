// The run scene: one frame while the car drives with a full ride group ahead and 40 zombies
// chasing it, and the pace of a whole headless drive.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "progress/SaveDataManager.h"
#include "scenes/RunScene.h"
#include "support/AllocCounter.h"
#include "support/DrivingScene.h"
#include "zombies/ZombieController.h"
#include "zombies/ZombieManager.h"

using namespace dh;

namespace {

// One step of game time, 1/60 s; both benchmarks advance the engine by it.
constexpr float kDt = 1.0f / 60.0f;
constexpr int kChasers = 40;
constexpr int kFramesPerScenario = 240;

// Loading, pool warming and the first staging happen before the timed loop, in that order, as
// staging draws its chasers from the loaded pool.
void BM_RunFrame_DrivingWithRideGroupAnd40Chasers(benchmark::State& state) {
  Log::SetQuiet(true);
  bench::DrivingScene scene;
  scene.chaserCount = kChasers;
  scene.Load();
  scene.WarmPool();
  scene.Restage();
  std::uint64_t allocs = 0;
  int frame = 0;
  int chasing = 0;
  for (auto _ : state) {
    // The road is staged afresh on every 240th iteration, about 4 s of driving. With 3000
    // iterations that makes 12 restagings, the last on iteration 2880, so the closing chaser count
    // is read 121 frames after it.
    if (++frame == kFramesPerScenario) {
      state.PauseTiming();
      scene.Restage();
      frame = 0;
      state.ResumeTiming();
    }
    // The counter is read on both sides of the frame alone, so what Restage allocates stays out of
    // allocs_per_frame.
    auto before = bench::AllocationCount();
    scene.engine.Frame(kDt);
    allocs += bench::AllocationCount() - before;
  }
  // Goes through the whole pool, not just the 40 chasers, so other activated zombies count too.
  for (ZombieController* z : scene.zm->PooledZombies) chasing += z->isActivated ? 1 : 0;
  state.counters["allocs_per_frame"] = double(allocs) / double(state.iterations());
  state.counters["chasing_at_end"] = chasing;
}

// A headless run of the scene as --headless plays it: 20 s of game time at 1/60 s.
void BM_HeadlessRun20s(benchmark::State& state) {
  Log::SetQuiet(true);
  double frameSeconds = 0.0, loadSeconds = 0.0;
  for (auto _ : state) {
    // The save record and the random state outlive the engine, so both are reset for each drive to
    // start alike.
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
  // 1200 frames of 1/60 s are 20 s of game time. If three drives spent 1.5 s in RunFrames, this
  // gives 20 * 3 / 1.5 = 40. Loading is left out here, and tearing down the engine falls after t2,
  // so it is in neither counter.
  state.counters["sim_s_per_wall_s"] = 20.0 * runs / frameSeconds;
  state.counters["load_ms"] = 1000.0 * loadSeconds / runs;
}

}  // namespace

BENCHMARK(BM_RunFrame_DrivingWithRideGroupAnd40Chasers)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3000);
BENCHMARK(BM_HeadlessRun20s)->Unit(benchmark::kMillisecond)->Iterations(3);
