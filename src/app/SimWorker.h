#pragma once

#include "sim/SimWorkerProtocol.h"

inline constexpr const char* kSimWorkerCommand = SimWorkerProtocol::kCommand;

using GameMain = int (*)(int argc, char** argv);

// `deadhaul sim-worker`: plays the games `deadhaul sim` hands it one after the other, each
// through `game` (main's own path) in a process put back to its fresh state first, and exits
// without tearing down once the jobs end. See SimWorkerProtocol.
int RunSimWorker(GameMain game);

// Puts every engine-wide and game-wide value back to what a fresh `deadhaul` process has, so
// that a worker's Nth game plays exactly as it would in a process of its own.
void ResetGameProcessState();
