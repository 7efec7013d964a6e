#pragma once

namespace dh {
class Scene;
}

class TransitionManager;

// Places a scene's TransitionManager: the screen transition (covered at scene start, open
// after half its duration), a loading panel with its bar on a canvas above it (off), and the
// input block above all UI (on until the manager's start routine lifts it). Any scene calls
// it once, after its own UI; the scene's loader keeps the returned manager as its `TM`.
TransitionManager& BuildTransition(dh::Scene& s);
