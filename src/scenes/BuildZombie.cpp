#include "scenes/BuildZombie.h"

#include <vector>

#include "game/GameTags.h"
#include "platform/animation/Animator.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/navigation/NavAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/BuildHelpers.h"
#include "scenes/RunAssets.h"
#include "scenes/RunBuild.h"
#include "zombies/RestoreTransforms.h"
#include "zombies/ZombieBody.h"
#include "zombies/ZombieController.h"
#include "zombies/ZombieManager.h"

using dh::Scene;
using dh::SceneObject;
using Rig = ZombieRigContent;

namespace {

// What the steps make, for the controller to be wired with at the end.
struct Made {
  SceneObject* root = nullptr;
  dh::RigidBody* rb = nullptr;
  dh::BoxCollider* bodyVolume = nullptr;
  dh::BoxCollider* headVolume = nullptr;
  dh::NavAgent* agent = nullptr;
  dh::Animator* animator = nullptr;
  ZombieBody* body = nullptr;
  SceneObject* rig = nullptr;
};

// The root object carries the kinematic hit volumes (blasts find a part's zombie from its
// root), the agent, the animator and the posed body.
void BuildRoot(Scene& s, RunBuild& b, const Rig& rig, const RunContent::ZombieKind& kind, Made& m) {
  const float k = kind.bodyScale;
  SceneObject& root = s.CreateObject("Zombie");
  root.SetTag(GameTags::kZombieMain);
  m.root = &root;
  m.rb = &root.Add<dh::RigidBody>(
      dh::RigidBodyDef{.mass = rig.mass, .isKinematic = true, .useGravity = false});
  m.bodyVolume = &root.Add<dh::BoxCollider>(dh::BoxColliderDef{
      .size = rig.bodyVolume.size * k, .center = rig.bodyVolume.center * k, .isTrigger = true});
  m.headVolume = &root.Add<dh::BoxCollider>(dh::BoxColliderDef{
      .size = rig.headVolume.size * k, .center = rig.headVolume.center * k, .isTrigger = true});
  m.agent = &root.Add<dh::NavAgent>(dh::NavAgentDef{.speed = rig.agent.speed,
                                                    .angularSpeed = rig.agent.angularSpeed,
                                                    .acceleration = rig.agent.acceleration,
                                                    .radius = rig.agent.radius * k,
                                                    .height = rig.agent.height * k});
  m.animator = &root.Add<dh::Animator>(&b.assets->zombieAnimator);
  m.body = &root.Add<ZombieBody>();
  m.body->tint = kind.tint;
  m.body->animator = m.animator;
}

// A bone with a mass is a kinematic ragdoll body until the zombie goes down. A body propped
// on its joints keeps a slight tremble, which the looser angular sleep speed lets it sleep
// through soon after it settles: awake, a lying body costs the step as much as a falling one;
// asleep, it leaves the step until something touches it.
void AddBoneBody(SceneObject& o, const Rig& rig, const Rig::Bone& bone) {
  o.SetTag(GameTags::kZombie);
  o.Add<dh::RigidBody>(dh::RigidBodyDef{.mass = bone.mass,
                                        .isKinematic = true,
                                        .drag = rig.boneBody.drag,
                                        .angularDrag = rig.boneBody.angularDrag,
                                        .sleepSpeed = rig.boneBody.sleepSpeed,
                                        .sleepAngularSpeed = rig.boneBody.sleepAngularSpeed,
                                        .sleepDelaySec = rig.boneBody.sleepDelaySec,
                                        .restOutOfStep = rig.boneBody.restOutOfStep});
}

void AddBoneCollider(SceneObject& o, const Rig::Bone& bone) {
  // Boxes for limbs: a round leg rolls on the ground and never settles.
  if (bone.collider == Rig::ColliderShape::Box)
    o.Add<dh::BoxCollider>(
        dh::BoxColliderDef{.size = bone.colliderSize, .center = bone.colliderCenter});
  else if (bone.collider == Rig::ColliderShape::Sphere)
    o.Add<dh::SphereCollider>(
        dh::SphereColliderDef{.radius = bone.colliderRadius, .center = bone.colliderCenter});
}

void AddBoneJoint(SceneObject& o, const Rig::Bone& bone, dh::RigidBody* parentBody) {
  o.Add<dh::CharacterJoint>(dh::CharacterJointDef{.connectedBody = parentBody,
                                                  .anchor = bone.jointAnchor,
                                                  .axis = {0, 1, 0},
                                                  .swingAxis = {1, 0, 0},
                                                  .twistLimitDeg = bone.twistDeg,
                                                  .swing1LimitDeg = bone.swing1Deg,
                                                  .swing2LimitDeg = bone.swing2Deg});
}

void AddBoneLook(SceneObject& o, const Rig::Bone& bone, ZombieBody& body) {
  auto& r = o.Add<dh::MeshRenderer>(dh::MeshRendererDef{
      .mesh = bone.sphereLook ? dh::PrimitiveMesh::Sphere : dh::PrimitiveMesh::Box,
      .size = bone.lookSize,
      .offset = bone.lookOffset});
  body.pieces.push_back({&r, bone.role, bone.lookSize});
}

void SetLimb(ZombieBody& body, Rig::Limb limb, dh::Transform& t) {
  switch (limb) {
    case Rig::Limb::ArmL:
      body.armL = &t;
      break;
    case Rig::Limb::ArmR:
      body.armR = &t;
      break;
    case Rig::Limb::LegL:
      body.legL = &t;
      break;
    case Rig::Limb::LegR:
      body.legR = &t;
      break;
    case Rig::Limb::None:
      break;
  }
}

// The ragdoll under RootParent, scaled by the kind's body scale, bone by bone in rig order.
void BuildRagdoll(Scene& s, const Rig& rig, const RunContent::ZombieKind& kind, Made& m) {
  m.rig = &scenebuild::MakeEmpty(s, "RootParent", m.root, {});
  m.rig->GetTransform().SetLocalScale(glm::vec3(kind.bodyScale));
  std::vector<SceneObject*> made;
  made.reserve(rig.bones.size());
  for (const Rig::Bone& bone : rig.bones) {
    SceneObject* parent = bone.parent < 0 ? m.rig : made[std::size_t(bone.parent)];
    SceneObject& o = scenebuild::MakeEmpty(s, bone.name.c_str(), parent, bone.position);
    if (bone.mass > 0.0f) AddBoneBody(o, rig, bone);
    AddBoneCollider(o, bone);
    if (bone.joint) AddBoneJoint(o, bone, parent->Get<dh::RigidBody>());
    AddBoneLook(o, bone, *m.body);
    SetLimb(*m.body, bone.limb, o.GetTransform());
    made.push_back(&o);
  }
}

ZombieController& Wire(RunBuild& b, const RunContent::ZombieKind& kind, ZombieTypes type,
                       const Made& m) {
  RestoreTransforms& restore = m.rig->Add<RestoreTransforms>();
  ZombieController& z = m.root->Add<ZombieController>();
  z.MyType = type;
  static_cast<ZombieTunables&>(z) = kind;
  z.myHP = z.myMaxHp;
  z.myLevel = z.myStartLevel;
  z.myAnimator = m.animator;
  z.RootParent = m.rig;
  z.myMesh = m.body;
  z.myDefaultMat = dh::Material{};
  z.Agent = m.agent;
  z.rb = m.rb;
  z.boxCol1 = m.bodyVolume;
  z.boxCol2 = m.headVolume;
  z.RestoreT = &restore;
  z.simulateRagdoll = b.ragdolls;
  z.ragdollRigidbodies.reserve(8);  // found again at its first activation, without growing
  // The body's first look until the zombie takes a random one before its first frame.
  if (!b.zm->zombieMeshes.empty()) m.body->SetMesh(b.zm->zombieMeshes.front());
  m.body->SetMaterial(z.myDefaultMat);
  return z;
}

}  // namespace

ZombieController& BuildZombie(Scene& s, RunBuild& b, const RunContent::ZombieKind& kind,
                              ZombieTypes type) {
  const Rig& rig = b.content->zombieRig;
  Made m;
  BuildRoot(s, b, rig, kind, m);
  BuildRagdoll(s, rig, kind, m);
  return Wire(b, kind, type, m);
}
