#include "platform/physics/internal/StepWorld.h"

namespace dh::detail {

// Each object remembers the revision of its transform and shape that its box was last made
// from (user index 2) and that its kinematic velocity was last taken from (user index 3);
// the library counts a revision for every new placement or shape.

void StepWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
  object->setUserIndex2(-1);
  btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
}

void StepWorld::updateAabbs() {
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject* o = m_collisionObjects[i];
    if (!o->isActive() || !o->getBroadphaseHandle()) continue;
    if (o->isStaticOrKinematicObject()) {
      if (o->getUserIndex2() == o->getUpdateRevisionInternal()) continue;
      o->setUserIndex2(o->getUpdateRevisionInternal());
    }
    updateSingleAabb(o);
  }
}

void StepWorld::saveKinematicState(btScalar timeStep) {
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
    if (!body || !body->isKinematicObject() || body->getActivationState() == ISLAND_SLEEPING)
      continue;
    const bool still = body->getUserIndex3() == body->getUpdateRevisionInternal() &&
                       body->getLinearVelocity().isZero() && body->getAngularVelocity().isZero();
    if (still) continue;
    body->setUserIndex3(body->getUpdateRevisionInternal());
    body->saveKinematicState(timeStep);
  }
}

}  // namespace dh::detail
