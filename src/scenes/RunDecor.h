#pragma once

namespace dh {
class Scene;
}
struct RunBuild;

// The run scene's decoration, a slice after the maps: turning props, flickering lamps and
// circle layouts on the road segments (from content/decor.json), and the pulsing low-fuel
// warning.
void BuildRunDecor(dh::Scene& s, RunBuild& b);
// Both cameras keep the reference width in view on any shape of the game area: the road
// camera by its angle, the puzzle camera by its size. Once every camera is built.
void FitRunCameras(RunBuild& b);
