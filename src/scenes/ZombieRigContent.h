#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "zombies/ZombieBody.h"

// zombie_rig.json: what every zombie is made of, at body scale 1 (a zombie kind's bodyScale
// multiplies it): its hit volumes, its agent and its ragdoll.
struct ZombieRigContent {
  struct Volume {
    glm::vec3 size{1.0f};
    glm::vec3 center{0.0f};
  };
  struct Agent {
    float speed = 2.0f;
    float angularSpeed = 360.0f;
    float acceleration = 12.0f;
    float radius = 0.4f;
    float height = 1.9f;
  };
  // The rigid body of every ragdoll bone: damped, so that a fallen body comes to rest, and
  // quick to sleep once it settles.
  struct BoneBody {
    float drag = 0.3f;
    float angularDrag = 3.0f;
    float sleepSpeed = 0.8f;
    float sleepAngularSpeed = 2.0f;
    float sleepDelaySec = 0.5f;
  };
  enum class ColliderShape { None, Box, Sphere };
  enum class Limb { None, ArmL, ArmR, LegL, LegR };
  struct Bone {
    std::string name;
    int parent = -1;  // an earlier bone, or -1 for the rig itself
    glm::vec3 position{0.0f};
    float mass = 0.0f;  // 0: a limb without a body that moves with its parent
    ColliderShape collider = ColliderShape::None;
    glm::vec3 colliderSize{1.0f};  // a box's size
    glm::vec3 colliderCenter{0.0f};
    float colliderRadius = 0.5f;  // a sphere's radius
    bool joint = false;           // joined to the parent bone's body
    glm::vec3 jointAnchor{0.0f};
    float twistDeg = 20.0f;
    float swing1Deg = 40.0f;
    float swing2Deg = 40.0f;
    bool sphereLook = false;  // the look's primitive: a sphere, else a box
    ZombieBody::Role role = ZombieBody::Role::Skin;
    glm::vec3 lookSize{1.0f};
    glm::vec3 lookOffset{0.0f};
    Limb limb = Limb::None;  // which of the animated limbs it is
  };

  float mass = 60.0f;  // the kinematic body that carries the hit volumes
  Volume bodyVolume;
  Volume headVolume;
  Agent agent;
  BoneBody boneBody;
  std::vector<Bone> bones;
};
