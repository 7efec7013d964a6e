#pragma once
#include <btBulletDynamicsCommon.h>

namespace dh::detail {

// The library's dynamics world with two of its per-step walks narrowed to what moved. The
// library refreshes the box of every awake object and the velocity of every kinematic body
// each step, and kinematic bodies and trigger volumes never sleep: a standing crowd and its
// hit volumes paid for both while standing still. An object that was not placed since its
// last refresh keeps its box and, at rest, its zero velocity, which is what the library
// would have computed for it. Falling bodies move by themselves and are refreshed as before.
// A body kept out of the broadphase (no collider to meet anything with) has no box at all.
class StepWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  // The library makes a new object's box without the contact margin that its refresh adds,
  // so an object (re-)added gets its first refresh whatever its revision.
  void addCollisionObject(btCollisionObject* object, int group, int mask) override;
  void updateAabbs() override;
  void saveKinematicState(btScalar timeStep) override;
};

}  // namespace dh::detail
