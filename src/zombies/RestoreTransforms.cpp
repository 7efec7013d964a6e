/*
 * Records the local pose of the active part of the tree at creation and puts it back on demand,
 * from three lists that share one index.
 */
#include "zombies/RestoreTransforms.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/RigidBody.h"

void RestoreTransforms::OnCreate() {
  _transforms.clear();
  _positions.clear();
  _rotations.clear();
  Record(GetTransform());
}

void RestoreTransforms::Record(dh::Transform& t) {
  dh::SceneObject& o = t.Object();
  // An inactive object is left out with everything below it.
  if (!o.ActiveSelf()) return;
  _transforms.push_back(&t);
  _positions.push_back(t.LocalPosition());
  _rotations.push_back(t.LocalRotation());
  for (dh::SceneObject* c : o.Children()) Record(c->GetTransform());
}

void RestoreTransforms::RestoreBones() {
  GetTransform().SetLocalPosition(glm::vec3(0.0f));
  for (std::size_t i = 0; i < _transforms.size(); ++i) {
    dh::Transform* t = _transforms[i];
    if (dh::RigidBody* body = t->Object().Get<dh::RigidBody>()) {
      body->SetKinematic(true);
      body->SetVelocity(glm::vec3(0.0f));
      body->SetAngularVelocity(glm::vec3(0.0f));
    }
    t->SetLocal(_positions[i], _rotations[i]);
  }
  // The root was recorded too, so the loop may have moved it off zero again.
  GetTransform().SetLocalPosition(glm::vec3(0.0f));
}
