#pragma once
#include "app/AppOptions.h"

namespace dh {
class Engine;
}
class AutoPlayer;

// Steps the engine at the fixed frame duration until --frames or --seconds is reached (60 s
// of game time when neither is given), or the game asks to quit. Returns the frames run.
// With a bot, it presses before every frame, and the run stops once the bot sees the run over.
long long RunHeadless(dh::Engine& engine, const AppOptions& options, AutoPlayer* bot = nullptr);
