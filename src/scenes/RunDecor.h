#pragma once

namespace dh {
class Scene;
}
struct RunBuild;

// The run scene's decoration, a slice after the maps: the camera's fit to the game area's
// shape, turning props, flickering lamps and circle layouts on the road segments (from
// content/decor.json), and the pulsing low-fuel warning.
void BuildRunDecor(dh::Scene& s, RunBuild& b);
