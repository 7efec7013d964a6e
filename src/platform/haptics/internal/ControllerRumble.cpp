/*
 * Plays haptic pulses on one game controller through SDL, offered as a table of four functions.
 * They share a single static state, so one controller is open at a time. Open starts the SDL
 * subsystem and looks for a controller; Pulse looks again when the handle is missing or detached,
 * then turns the pulse into two motor levels and a length.
 */
#include "platform/haptics/internal/ControllerRumble.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace dh {
namespace {

struct Rumble {
  bool sdlOpen = false;
  SDL_GameController* controller = nullptr;
  double lastScan = -1e9;
};

Rumble& R() {
  static Rumble r;
  return r;
}

// Controllers come and go; look for one at most once a second while none is open.
void FindController(Rumble& s) {
  if (s.controller && SDL_GameControllerGetAttached(s.controller)) return;
  if (s.controller) {
    SDL_GameControllerClose(s.controller);
    s.controller = nullptr;
  }
  // The time is stored even when the scan finds nothing, so a burst of pulses without a controller
  // costs one scan a second.
  if (Time::unscaledTime - s.lastScan < 1.0) return;
  s.lastScan = Time::unscaledTime;
  for (int i = 0; i < SDL_NumJoysticks() && !s.controller; ++i)
    if (SDL_IsGameController(i)) s.controller = SDL_GameControllerOpen(i);
  if (s.controller) {
    const char* name = SDL_GameControllerName(s.controller);
    Log::Info(std::string("haptics: pulses rumble ") + (name ? name : "a game controller"));
  }
}

bool Open() {
  Rumble& s = R();
  if (!s.sdlOpen) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
      Log::Write(LogLevel::Debug, "haptics",
                 std::string("no game-controller support: ") + SDL_GetError());
      return false;
    }
    s.sdlOpen = true;
  }
  // Resets the limit so that FindController scans at once, however recent the last scan.
  s.lastScan = -1e9;
  FindController(s);
  return true;
}

void Close() {
  Rumble& s = R();
  // The handle is closed while its subsystem still runs.
  if (s.controller) SDL_GameControllerClose(s.controller);
  s.controller = nullptr;
  if (s.sdlOpen) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  s.sdlOpen = false;
}

bool Present() { return R().controller != nullptr; }

void Pulse(const HapticPulse& p) {
  Rumble& s = R();
  FindController(s);
  if (!s.controller) return;
  const float strength = std::clamp(p.amplitude * p.intensity, 0.0f, 1.0f);
  // At strength 1, frequency 0 gives low 1.0 and high 0.5; frequency 1 gives 0.5 and 1.0.
  const float f = std::clamp(p.frequency, 0.0f, 1.0f);
  // The heavy motor sits left, the light one right; frequency leans a pulse toward the light one.
  float low = strength * (1.0f - 0.5f * f), high = strength * (0.5f + 0.5f * f);
  if (p.side == HapticSide::Left) high = 0.0f;
  if (p.side == HapticSide::Right) low = 0.0f;
  // 0.2 s with 3 loops gives 600 ms; a loop count below 1 plays once.
  const double ms =
      std::max(1.0, std::round(double(p.durationSec) * std::max(p.loops, 1) * 1000.0));
  SDL_GameControllerRumble(s.controller, Uint16(low * 65535.0f), Uint16(high * 65535.0f),
                           Uint32(std::min(ms, 5000.0)));
}

}  // namespace

const HapticDevice& ControllerRumble() {
  static const HapticDevice device{Open, Close, Present, Pulse};
  return device;
}

}  // namespace dh
