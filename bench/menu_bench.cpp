// The menu scene: its load, the run scene's background build started from it (the wall time
// of the frames that build it, without the transition's fixed waits), and an idle menu frame,
// which must allocate nothing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include <unistd.h>

#include "menu/MainMenuManager.h"
#include "platform/core/DataDir.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "progress/SaveDataManager.h"
#include "scenes/GameScenes.h"
#include "support/AllocCounter.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kDt = 1.0f / 60.0f;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct MenuProcess {
  std::filesystem::path dir;
  std::unique_ptr<dh::Engine> engine;
  MenuProcess() {
    dir = std::filesystem::temp_directory_path() /
          ("deadhaul-menu-bench-" + std::to_string(::getpid()));
    dh::DataDir::SetOverride(dir);
    dh::Log::SetQuiet(true);
    SaveDataManager::ResetToDefaults();
    engine = std::make_unique<dh::Engine>();
    RegisterGameScenes(engine->Scenes(), kMenuSceneIndex);
  }
  ~MenuProcess() {
    engine.reset();
    std::filesystem::remove_all(dir);
  }
};

void BM_MenuSceneLoad(benchmark::State& state) {
  MenuProcess p;
  for (auto _ : state) p.engine->Scenes().LoadScene(kMenuSceneIndex);
}

void BM_RunSceneBuildFromMenu(benchmark::State& state) {
  MenuProcess p;
  double buildMs = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    p.engine->Scenes().LoadScene(kMenuSceneIndex);
    p.engine->RunFrames(30, kDt);
    state.ResumeTiming();
    // What the menu's loader waits for: the build reaching 0.9, then the switch.
    auto op = p.engine->Scenes().LoadSceneAsync(kRunSceneIndex);
    op->allowSceneActivation = false;
    const Clock::time_point t0 = Clock::now();
    while (op->Progress() < 0.9f) p.engine->Frame(kDt);
    op->allowSceneActivation = true;
    while (p.engine->ActiveScene()->BuildIndex() != kRunSceneIndex) p.engine->Frame(kDt);
    buildMs += Ms(Clock::now() - t0);
  }
  state.counters["build_and_switch_ms"] = buildMs / double(state.iterations());
}

void BM_IdleMenuFrame(benchmark::State& state) {
  MenuProcess p;
  p.engine->Scenes().LoadScene(kMenuSceneIndex);
  // Past the start routine, the tab replay and the transition's opening.
  p.engine->RunFrames(120, kDt);
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) p.engine->Frame(kDt);
  state.counters["allocs_per_frame"] =
      double(bench::AllocationCount() - before) / double(state.iterations());
}

}  // namespace

BENCHMARK(BM_MenuSceneLoad)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_RunSceneBuildFromMenu)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_IdleMenuFrame)->Unit(benchmark::kMicrosecond)->Iterations(2000);
