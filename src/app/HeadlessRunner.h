#pragma once
#include "app/AppOptions.h"

namespace dh {
class Engine;
}

// Steps the engine at the fixed frame duration until --frames or --seconds is reached (60 s
// of game time when neither is given), or the game asks to quit. Returns the frames run.
long long RunHeadless(dh::Engine& engine, const AppOptions& options);
