// Cost of the tween step: 10,000 live tweens advanced one frame, and the start / finish churn
// of short tweens. Counters: time_per_tween (seconds, so "4n" is 4 ns) and heap allocations
// per frame, which must stay 0 once the pool is warm.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"
#include "support/AllocCounter.h"

using namespace dh;

namespace {

constexpr int kTweens = 10000;
constexpr float kFrame = 1 / 60.0f;

void Report(benchmark::State& state, std::uint64_t allocations, int tweensPerFrame) {
  state.counters["time_per_tween"] =
      benchmark::Counter(double(tweensPerFrame), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] =
      benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
}

// Float tweens through a getter and setter, endless yoyo so they never run out.
void BM_AdvanceFloatTweens(benchmark::State& state, Ease ease) {
  TweenManager& tm = TweenManager::Get();
  tm.KillAll();
  tm.Reserve(kTweens);
  std::vector<float> values(kTweens, 0.0f);
  for (int i = 0; i < kTweens; ++i) {
    float* v = &values[i];
    tm.To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.5f + 0.0001f * float(i))
        .SetEase(ease)
        .SetLoops(-1, LoopType::Yoyo);
  }
  tm.Advance(kFrame, kFrame);  // every tween reads its start value
  std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    tm.Advance(kFrame, kFrame);
    benchmark::DoNotOptimize(values.data());
  }
  Report(state, bench::AllocationCount() - before, kTweens);
  tm.KillAll();
}
BENCHMARK_CAPTURE(BM_AdvanceFloatTweens, linear, Ease::Linear);
BENCHMARK_CAPTURE(BM_AdvanceFloatTweens, out_quad, Ease::OutQuad);
BENCHMARK_CAPTURE(BM_AdvanceFloatTweens, in_out_elastic, Ease::InOutElastic);

// Position tweens and punches on real scene objects, with an on-update callback each.
void BM_AdvanceTransformTweens(benchmark::State& state) {
  Log::SetQuiet(true);
  Engine engine;
  engine.Scenes().Register(0, "bench", [](SceneBuild& b) {
    b.AddSlice([](Scene& s) {
      for (int i = 0; i < kTweens; ++i) s.CreateObject("o");
    });
  });
  engine.Scenes().LoadScene(0);
  TweenManager& tm = TweenManager::Get();
  tm.Reserve(kTweens);
  int updates = 0;
  int i = 0;
  for (const auto& object : engine.ActiveScene()->Objects()) {
    Transform& t = object->GetTransform();
    Tween tween = (i++ % 4 == 0) ? Tweens::PunchScale(t, glm::vec3(0.2f), 0.3f)
                                 : Tweens::LocalMove(t, {float(i), 1, 2}, 0.7f);
    tween.SetLoops(-1, LoopType::Yoyo).OnUpdate([&updates] { ++updates; });
  }
  tm.Advance(kFrame, kFrame);
  std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) tm.Advance(kFrame, kFrame);
  benchmark::DoNotOptimize(updates);
  Report(state, bench::AllocationCount() - before, kTweens);
  tm.KillAll();
}
BENCHMARK(BM_AdvanceTransformTweens);

// Steady churn: every frame 200 short tweens finish and 200 new ones start in their slots.
void BM_StartAndFinishTweens(benchmark::State& state) {
  constexpr int kPerFrame = 200;
  TweenManager& tm = TweenManager::Get();
  tm.KillAll();
  tm.Reserve(kTweens);
  std::vector<float> values(kPerFrame, 0.0f);
  int completions = 0;
  auto startBatch = [&] {
    for (int i = 0; i < kPerFrame; ++i) {
      float* v = &values[i];
      tm.To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.0f)
          .SetTarget(v)
          .OnComplete([&completions] { ++completions; });
    }
  };
  startBatch();
  tm.Advance(kFrame, kFrame);
  std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    startBatch();
    tm.Advance(kFrame, kFrame);  // all of them complete and are recycled
  }
  benchmark::DoNotOptimize(completions);
  Report(state, bench::AllocationCount() - before, kPerFrame);
}
BENCHMARK(BM_StartAndFinishTweens);

}  // namespace
