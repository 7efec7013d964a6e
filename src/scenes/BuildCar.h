#pragma once
#include <cstddef>

namespace dh {
class Scene;
}
struct RunBuild;

// Car `index` of the content, switched off: its body, wheels, fire and the points the
// weapons and zombies use, wired to the shared HUD bars (so the HUD must be built first).
void BuildCar(dh::Scene& s, RunBuild& b, std::size_t index);
