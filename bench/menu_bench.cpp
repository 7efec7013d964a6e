// Menu frames while reward icons fly: the bursts draw on the pool made at load and allocate
// nothing, however often they start.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "menu/CoinsAnimationManager.h"
#include "platform/core/DataDir.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "progress/SaveDataManager.h"
#include "scenes/GameScenes.h"
#include "support/AllocCounter.h"

using namespace dh;

namespace {

constexpr float kDt = 1.0f / 60.0f;

void BM_MenuFrame_RewardBurstsFlying(benchmark::State& state) {
  Log::SetQuiet(true);
  const auto dir = std::filesystem::temp_directory_path() /
                   ("deadhaul-menu-bench-" + std::to_string(::getpid()));
  DataDir::SetOverride(dir);
  SaveDataManager::ResetToDefaults();
  SaveDataManager::ShowRewardAnimationAtStart = true;
  Random::InitState(1);
  Engine engine;
  RegisterGameScenes(engine.Scenes(), kMenuSceneIndex);
  engine.Scenes().LoadScene(kMenuSceneIndex);
  engine.RunFrames(30, kDt);  // past the start routine; the automatic bursts are flying
  CoinsAnimationManager* rewards = engine.ActiveScene()->FindComponent<CoinsAnimationManager>();
  dh::SceneObject* source = &rewards->GetObject();

  std::uint64_t allocs = 0;
  int frame = 0, flying = 0;
  for (auto _ : state) {
    // A new pair of bursts every 1.5 s, as long as the pool has icons for them.
    if (++frame % 90 == 0) {
      rewards->SpawnCoins(source);
      rewards->SpawnGas(source);
    }
    const std::uint64_t before = bench::AllocationCount();
    engine.Frame(kDt);
    allocs += bench::AllocationCount() - before;
    flying += rewards->IconsInFlight();
  }
  state.counters["allocs_per_frame"] = double(allocs) / double(state.iterations());
  state.counters["icons_in_flight"] = double(flying) / double(state.iterations());
  DataDir::SetOverride({});
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_MenuFrame_RewardBurstsFlying)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
