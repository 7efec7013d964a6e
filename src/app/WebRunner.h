#pragma once
#include <functional>

#include "app/AppOptions.h"

namespace dh {
class Engine;
class Window;
}  // namespace dh

// How the page's frames went: totals since the page started, so that a caller takes the
// difference of two readings over the stretch it measures.
struct WebFrameTotals {
  long long frames = 0;
  double logicMs = 0.0;     // the game's part of a frame (all but drawing)
  double drawMs = 0.0;      // drawing, and waiting for it when the page asked for timing
  double intervalMs = 0.0;  // between the browser's animation frames
};

struct WebLoopDef {
  // Step the game at options.dt on every animation frame instead of the frame's real time
  // (the same frames as the desktop's fixed-step runs, for measuring).
  bool fixedStep = false;
  // Wait for drawing to finish in every frame, so that drawMs is what drawing costs.
  bool timing = false;
};

// Plays the engine's active scene in the page: opens the canvas's WebGL 2 context and the
// renderer, then hands the frames to the browser's animation-frame loop and returns at once;
// the engine and everything given here must live as long as the page. A tab turned away gets
// no frames; it comes back paused, as a desktop window that loses its focus. The frame-rate
// setting is held by skipping animation frames. `beforeFrame` (the bot's hands) runs before
// every frame; `afterFrame` after it, and false ends the loop. False (with the reason logged)
// when no context or renderer could be had. An exception out of a frame (broken content met
// while loading a scene) ends the loop and is passed to `failed`.
bool StartWebLoop(dh::Engine& engine, const AppOptions& options, const WebLoopDef& def,
                  std::function<void()> beforeFrame, std::function<bool()> afterFrame,
                  void (*failed)(const char* what));

// Ends the loop: no more frames until the page reloads (an imported save waits for that).
void StopWebLoop();

// The page's window once the loop runs (nullptr before), and its frame totals.
const dh::Window* WebWindow();
const WebFrameTotals& WebFrames();
