#pragma once
#include <functional>

#include "app/AppOptions.h"

namespace dh {
class Engine;
}

// Gives the engine the window's backends (sound device, rumble). False in the headless-only
// program, deadhaul-headless, which is built without them and refuses to open a window.
bool OpenWindowFace();

// Plays the engine's active scene in a window: opens the window (options.windowWidth x
// windowHeight, letterboxed to the game's portrait shape), the renderer and, unless the
// caller has done so, the OpenAL sound device, then runs frames on real time until the window
// is closed or the game quits (or --frames / --seconds run out).
//
// With options.screenshot set it runs options.frames frames at the fixed options.dt, as the
// headless runner does, but draws each one (in a hidden window; on SDL's offscreen driver
// where no display exists), writes the last frame as a PNG and logs the frame times.
//
// Open sound (dh::Audio::Init(true)) before loading the first scene: sounds a scene starts
// while loading (music, the engine) are only heard if the device is already open.
// Losing the window's focus pauses the run the way its pause button does. `beforeFrame` (the
// bot's hands) runs before every frame.
// Returns the exit code: 0, or 1 when no window or renderer could be had or the PNG failed.
// `afterFrame` runs after every frame; false stops. With --record or --replay the game steps at
// the fixed --dt whatever the display's rate, so that the recording replays exactly.
int RunWindowed(dh::Engine& engine, const AppOptions& options,
                const std::function<void()>& beforeFrame = {},
                const std::function<bool()>& afterFrame = {});
