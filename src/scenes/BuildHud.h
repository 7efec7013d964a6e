#pragma once

namespace dh {
class Scene;
}
struct RunBuild;

// The run's HUD canvas (top bar, wave title, the car's bars, the picked-items bar, the card
// panel) and the zombie health bars on a canvas of their own, laid out from hud.json.
void BuildHud(dh::Scene& s, RunBuild& b);
