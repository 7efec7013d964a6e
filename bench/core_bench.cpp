// Frame cost of the engine core: the component walk and the routine scheduler.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "support/AllocCounter.h"

using namespace dh;

namespace {

struct Empty : Component {
  void OnFrame() override {}
};

// The loop has no exit, so each object keeps one routine that waits again after every resume.
struct Sleeper : Component {
  Routine Loop() {
    for (;;) co_await NextFrame{};
  }
  void OnStart() override { StartRoutine(Loop()); }
};

template <class C>
void RunFrames(benchmark::State& state) {
  Log::SetQuiet(true);
  const int count = static_cast<int>(state.range(0));
  Engine engine;
  engine.Scenes().Register(0, "bench", [count](SceneBuild& b) {
    b.AddSlice([count](Scene& s) {
      s.Routines().Reserve(count);
      for (int i = 0; i < count; ++i) s.CreateObject("o").Add<C>();
    });
  });
  engine.Scenes().LoadScene(0);
  engine.RunFrames(3, 1.0f / 60.0f);  // starts done, steady state
  // Read after the warm-up frames, so allocations made while building the scene and starting its
  // components stay out of the per-frame figure.
  const auto before = bench::AllocationCount();
  for (auto _ : state) engine.Frame(1.0f / 60.0f);
  const auto allocs = bench::AllocationCount() - before;
  // The rate is items per second and the inversion makes it seconds per item: 10000 objects over
  // 100 frames in 0.1 s give 1e7 per second, so 1e-7 s, or 100 ns.
  state.counters["ns_per_item"] =
      benchmark::Counter(double(count) * double(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] = double(allocs) / double(state.iterations());
}

void BM_Frame_EmptyOnFrame(benchmark::State& state) { RunFrames<Empty>(state); }
void BM_Frame_WaitingRoutines(benchmark::State& state) { RunFrames<Sleeper>(state); }

}  // namespace

// The argument becomes the object count through state.range(0); both benchmarks use the same one,
// so their per-item costs compare directly.
BENCHMARK(BM_Frame_EmptyOnFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_WaitingRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);
