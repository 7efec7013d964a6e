/*
 * Supplies the parts from which the run scene's weapons and road obstacles are put together. The
 * three template functions create nothing themselves: each returns a function that builds one
 * fresh object per call in the scene it is handed. A projectile gets a body, a look, a trail and a
 * separate sound emitter, all wired into its ProjectileHolder. The two hit effects share
 * MakeHitEffect and differ in name and numbers. Obstacles are built at once, under a road segment,
 * with the mesh that ObstacleLook describes.
 */
#include "scenes/RunWeaponParts.h"

#include "game/GameSounds.h"
#include "game/GameTags.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/TrailRenderer.h"
#include "scenes/BuildHelpers.h"
#include "weapons/HitEffect.h"
#include "weapons/ObstacleHolder.h"
#include "weapons/ProjectileHolder.h"

namespace scenebuild {

WeaponController::ProjectileTemplate ProjectileTemplateFor(const RunContent::Projectile& look) {
  // The look is captured by value, because the returned function runs after this call has ended,
  // when the caller's reference may no longer be valid.
  return [look](dh::Scene& s) -> ProjectileHolder& {
    dh::SceneObject& o = s.CreateObject("Projectile");
    // No collider: its path is tested by a ray each step, so it pushes nothing and is
    // pushed by nothing, and pellets fired side by side do not meet.
    auto& rb = o.Add<dh::RigidBody>(dh::RigidBodyDef{
        .mass = 0.2f, .useGravity = false, .freezeRotation = true, .sleepSpeed = 0.0f});
    // Only a grenade is drawn as a sphere; a laser, a rocket and any other kind get a box.
    const bool round = look.kind == "grenade";
    o.Add<dh::MeshRenderer>(
        dh::MeshRendererDef{.mesh = round ? dh::PrimitiveMesh::Sphere : dh::PrimitiveMesh::Box,
                            .material = Mat(look.color, true),
                            .size = look.size});
    ProjectileHolder& p = o.Add<ProjectileHolder>();
    p.rb = &rb;
    // The kind's text becomes flags by exact comparison. A kind other than these three leaves all
    // of them false, which makes a plain shot.
    p.isGrenade = look.kind == "grenade";
    p.isLaser = look.kind == "laser";
    p.isRocket = look.kind == "rocket";
    // Assigns the ProjectileTunables part as a whole, so a field added to that struct reaches the
    // holder without a new line here.
    static_cast<ProjectileTunables&>(p) = look;
    // The trail is a child, so it moves with the projectile, yet an object of its own, so it can
    // be stopped apart from the mesh and the body. It keeps one colour along its length and fades
    // from alpha 0.9 to 0.
    dh::SceneObject& trail = MakeEmpty(s, "Trail", &o, {});
    trail.Add<dh::TrailRenderer>(dh::TrailRendererDef{.timeSec = look.trailTime,
                                                      .width = look.trailWidth,
                                                      .color = Rgba(look.trailColor, 0.9f),
                                                      .endColor = Rgba(look.trailColor, 0.0f),
                                                      .minVertexDistance = 0.2f,
                                                      .maxPoints = 16});
    p.ParticleToStopOnHit = &trail;
    // The hit sound's emitter stands apart, so that it sounds on after the projectile is gone.
    dh::SceneObject& sound = s.CreateObject("ProjectileSound");
    // Reads the flags, so it has to come after they are set: a grenade or a rocket gets
    // "explosion", a laser or a plain shot "hit".
    p.MyAs = &sound.Add<dh::AudioSource>(dh::AudioSourceDef{
        .clip = GameSounds::Bank().Clip(p.isGrenade || p.isRocket ? "explosion" : "hit")});
    return p;
  };
}

namespace {

dh::SceneObject& MakeHitEffect(dh::Scene& s, const char* name, const dh::ParticleEffectDef& def,
                               float lifetimeSec) {
  dh::SceneObject& o = s.CreateObject(name);
  o.Add<dh::ParticleEffect>(def);
  o.Add<HitEffect>().lifetimeSec = lifetimeSec;
  return o;
}

}  // namespace

// The burst equals maxParticles, so a single burst uses the whole allowance; a bigger burst needs
// both numbers raised.
WeaponController::EffectTemplate BloodExplosionTemplate() {
  return [](dh::Scene& s) -> dh::SceneObject& {
    return MakeHitEffect(s, "BloodExplosion",
                         dh::ParticleEffectDef{.maxParticles = 10,
                                               .burstCount = 10,
                                               .durationSec = 0.4f,
                                               .lifetimeSec = 0.45f,
                                               .speed = 3.0f,
                                               .gravity = 9.0f,
                                               .size = 0.22f,
                                               .color = {0.7f, 0.03f, 0.03f, 1.0f},
                                               .endColor = {0.35f, 0.0f, 0.0f, 0.0f}},
                         0.5f);
  };
}

// Weaker than the blood burst: 8 particles at speed 2.5 against 10 at 3.0. Here too the burst and
// maxParticles go together, and the end colour's alpha of 0 lets the particles fade out instead of
// vanishing.
WeaponController::EffectTemplate GroundHitTemplate() {
  return [](dh::Scene& s) -> dh::SceneObject& {
    return MakeHitEffect(s, "GroundHit",
                         dh::ParticleEffectDef{.maxParticles = 8,
                                               .burstCount = 8,
                                               .durationSec = 0.3f,
                                               .lifetimeSec = 0.35f,
                                               .speed = 2.5f,
                                               .spreadDeg = 120.0f,
                                               .gravity = 6.0f,
                                               .size = 0.18f,
                                               .color = {0.75f, 0.65f, 0.45f, 1.0f},
                                               .endColor = {0.5f, 0.45f, 0.35f, 0.0f}},
                         0.4f);
  };
}

// With playOnEnable off, showing the weapon does not fire a flash; whoever holds the returned
// reference has to start it. The effect sits on the muzzle object itself and so follows the
// weapon.
dh::ParticleEffect& AddMuzzleFlash(dh::SceneObject& muzzle) {
  return muzzle.Add<dh::ParticleEffect>(
      dh::ParticleEffectDef{.maxParticles = 6,
                            .burstCount = 6,
                            .durationSec = 0.05f,
                            .playOnEnable = false,
                            .lifetimeSec = 0.07f,
                            .speed = 3.0f,
                            .size = 0.35f,
                            .color = {1.0f, 0.85f, 0.35f, 1.0f},
                            .endColor = {1.0f, 0.4f, 0.1f, 0.0f}});
}

// The offsets lift each mesh so that the object's origin can lie on the ground: the crate, 1 high
// and centred at 0.5, spans 0 to 1. Sizes and offsets here go with the colliders in
// BuildRoadObstacle, so change them together.
dh::MeshRendererDef ObstacleLook(const RunContent::Obstacle& o) {
  if (o.explosive)
    return dh::MeshRendererDef{.mesh = dh::PrimitiveMesh::Cylinder,
                               .material = Mat({0.8f, 0.15f, 0.08f}),
                               .size = {0.9f, 0.6f, 0.9f},
                               .offset = {0.0f, 0.6f, 0.0f}};
  return dh::MeshRendererDef{
      .material = Mat({0.6f, 0.42f, 0.22f}), .size = glm::vec3(1.0f), .offset = {0.0f, 0.5f, 0.0f}};
}

void BuildRoadObstacle(dh::Scene& s, dh::SceneObject& segment, const RunContent::Obstacle& o,
                       const ObstacleTunables& barrel) {
  const dh::SoundBank& bank = GameSounds::Bank();
  dh::SceneObject& obj = MakeEmpty(s, o.explosive ? "Barrel" : "Crate", &segment, o.position);
  // Barrels carry the crate tag too; the holder's isExplosive, not the tag, tells the two apart.
  obj.SetTag(GameTags::kCrate);
  ObstacleHolder& holder = obj.Add<ObstacleHolder>();
  holder.isExplosive = o.explosive;
  holder.MyAs = &obj.Add<dh::AudioSource>();
  if (o.explosive) {
    // Only a barrel takes the blast values; a crate keeps the defaults of its holder.
    static_cast<ObstacleTunables&>(holder) = barrel;
    // Kinematic while it stands: weapons take it for a target, and the car's trigger sets it off.
    holder.rb = &obj.Add<dh::RigidBody>(dh::RigidBodyDef{.mass = 20.0f, .isKinematic = true});
    // Centred at 0.6 and 1.2 high, the capsule reaches from 0 to 1.2, and its radius of 0.45 is
    // half the mesh's width of 0.9.
    obj.Add<dh::CapsuleCollider>(
        dh::CapsuleColliderDef{.radius = 0.45f, .height = 1.2f, .center = {0.0f, 0.6f, 0.0f}});
    holder.myMesh = &obj.Add<dh::MeshRenderer>(ObstacleLook(o));
    holder.Clips = {bank.Clip("metal_hit")};
    // The blast is a child object halfway up the barrel, so it can be switched on by itself.
    dh::SceneObject& blast = MakeEmpty(s, "Explosion", &obj, {0.0f, 0.6f, 0.0f});
    blast.Add<dh::ParticleEffect>(dh::ParticleEffectDef{.maxParticles = 48,
                                                        .burstCount = 40,
                                                        .lifetimeSec = 0.8f,
                                                        .speed = 6.0f,
                                                        .gravity = 3.0f,
                                                        .size = 0.5f,
                                                        .color = {1.0f, 0.6f, 0.1f, 1.0f}});
    blast.Add<dh::AudioSource>(
        dh::AudioSourceDef{.clip = bank.Clip("explosion"), .playOnEnable = true});
    // Kept off until the barrel goes off: the explosion clip plays on enable, so activating this
    // object is what sounds it.
    blast.SetActive(false);
    holder.Particle = &blast;
  } else {
    // A crate lies loose: the car knocks it aside and blasts throw it.
    holder.rb = &obj.Add<dh::RigidBody>(dh::RigidBodyDef{.mass = 15.0f, .drag = 0.5f});
    // The same unit cube as the crate's mesh, standing on the ground from 0 to 1.
    obj.Add<dh::BoxCollider>(
        dh::BoxColliderDef{.size = glm::vec3(1.0f), .center = {0.0f, 0.5f, 0.0f}});
    holder.myMesh = &obj.Add<dh::MeshRenderer>(ObstacleLook(o));
    holder.Clips = {bank.Clip("hit"), bank.Clip("metal_hit")};
  }
}

}  // namespace scenebuild
