// Start-up cost of the game's sounds: synthesising every clip (the windowed face pays it
// once per process; headless runs make silent stand-ins instead). Budget: well under 100 ms.
#include <benchmark/benchmark.h>

#include "game/GameSounds.h"

namespace {

void BM_SoundBank_Synthesise(benchmark::State& state) {
  for (auto _ : state) {
    dh::SoundBank bank(GameSounds::Recipes());
    benchmark::DoNotOptimize(bank.Clips().data());
  }
}

}  // namespace

BENCHMARK(BM_SoundBank_Synthesise)->Unit(benchmark::kMillisecond);
