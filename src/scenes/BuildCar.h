#pragma once
#include <cstddef>
#include <vector>

#include "scenes/RunContent.h"

namespace dh {
class Scene;
class SceneObject;
}  // namespace dh
struct RunBuild;

// What a car looks like, under `root` on `layer`: its body's parts and its wheels (their
// objects, which turn as the car drives, in content order). The run's car and the garage's
// picture of it are both built by it.
std::vector<dh::SceneObject*> BuildCarLook(dh::Scene& s, dh::SceneObject& root,
                                           const RunContent::Car& c, int layer);

// Car `index` of the content, switched off: its body, wheels, fire and the points the
// weapons and zombies use, wired to the shared HUD bars (so the HUD must be built first).
void BuildCar(dh::Scene& s, RunBuild& b, std::size_t index);
