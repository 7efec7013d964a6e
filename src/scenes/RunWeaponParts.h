#pragma once
#include "platform/render/MeshRenderer.h"
#include "scenes/RunContent.h"
#include "weapons/WeaponController.h"

namespace dh {
class ParticleEffect;
class Scene;
class SceneObject;
}  // namespace dh

// The pooled parts a weapon makes at scene load (its projectile and its two hit effects) and
// the crates and barrels that stand on the road, as the run scene builds them.
namespace scenebuild {

WeaponController::ProjectileTemplate ProjectileTemplateFor(const RunContent::Projectile& p);
WeaponController::EffectTemplate BloodExplosionTemplate();
WeaponController::EffectTemplate GroundHitTemplate();
// The muzzle flash on a weapon's muzzle object.
dh::ParticleEffect& AddMuzzleFlash(dh::SceneObject& muzzle);
// What a crate or a barrel standing on the road looks like (local to its place on the ground).
dh::MeshRendererDef ObstacleLook(const RunContent::Obstacle& o);
// A crate or a barrel under a road segment, put back in place whenever the segment is re-laid;
// a barrel goes off with `barrel`'s blast.
void BuildRoadObstacle(dh::Scene& s, dh::SceneObject& segment, const RunContent::Obstacle& o,
                       const ObstacleTunables& barrel);

}  // namespace scenebuild
