#pragma once

namespace dh {
class Scene;
}

struct RunBuild;

// The run's end and pause UI: the HUD's pause and fast-forward buttons with the
// TimeScaleManager, the pause panel, the result panel (CanvasWinLoseHolder) and the scene's
// transition, wired into the run controller. Runs after the HUD slice.
void BuildRunEnd(dh::Scene& s, RunBuild& b);
