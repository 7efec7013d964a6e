#pragma once

namespace dh {

// Hands the engine the window's sound device (OpenAL Soft) and game-controller rumble. The
// window's backends (SDL window and input, GL drawing, SDL_ttf text, OpenAL sound, rumble)
// are a library of their own, deadhaul_window: a program that only runs headless leaves them
// out and never loads their libraries. Call once, before the first Audio::Init(true).
void UseWindowBackends();

}  // namespace dh
