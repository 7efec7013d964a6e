#pragma once

namespace dh {
class Scene;
}
struct RunBuild;

// The run's first slice: its singletons (run controller, zombie manager), the camera, sun and
// sounds, what shows at the car, the ground with its barrier and the spawn points.
void BuildCore(dh::Scene& s, RunBuild& b);
