#pragma once
#include "scenes/RunContent.h"
#include "zombies/ZombieTypes.h"

namespace dh {
class Scene;
}
class ZombieController;
struct RunBuild;

// One pooled zombie of `kind`, built from the zombie rig: its hit volumes, agent, animator
// and body on its root object, and a ragdoll under RootParent that stands kinematic until
// the zombie goes down.
ZombieController& BuildZombie(dh::Scene& s, RunBuild& b, const RunContent::ZombieKind& kind,
                              ZombieTypes type);
