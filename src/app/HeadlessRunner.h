#pragma once
#include <functional>

#include "app/AppOptions.h"

namespace dh {
class Engine;
}

// Steps the engine at the fixed frame duration until --frames or --seconds is reached (60 s
// of game time when neither is given), the game asks to quit, or scene 0 (the menu) becomes
// active again after another scene. `beforeFrame` (the bot's hands) runs before every frame.
// Returns the frames run.
// `afterFrame` (recording and replay checkpoints) runs after every frame; false stops the run.
long long RunHeadless(dh::Engine& engine, const AppOptions& options,
                      const std::function<void()>& beforeFrame = {},
                      const std::function<bool()>& afterFrame = {});
