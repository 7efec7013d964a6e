// The one main of every benchmark program: the engine's modules are installed before any
// benchmark makes an engine, as in the game.
#include <benchmark/benchmark.h>

#include "platform/EngineModules.h"

int main(int argc, char** argv) {
  dh::EngineModules::Install();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
