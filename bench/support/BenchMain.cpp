// The one main of every benchmark program: the engine's modules are installed before any
// benchmark makes an engine, as in the game.
#include <benchmark/benchmark.h>

#include "platform/EngineModules.h"

// A program that registers its benchmarks at run time, or reports after them, defines these.
__attribute__((weak)) void BenchBeforeRun() {}
__attribute__((weak)) void BenchAfterRun() {}

int main(int argc, char** argv) {
  dh::EngineModules::Install();
  BenchBeforeRun();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  BenchAfterRun();
  return 0;
}
