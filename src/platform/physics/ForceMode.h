#pragma once

namespace dh {

// How RigidBody::AddForce and AddTorque read their vector.
//  Force          newtons, pushes during the next step only (scaled by the step and the mass)
//  Acceleration   metres per second squared during the next step (the mass is ignored)
//  Impulse        newton-seconds, changes the velocity at once (divided by the mass)
//  VelocityChange metres per second added to the velocity at once (the mass is ignored)
enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

}  // namespace dh
