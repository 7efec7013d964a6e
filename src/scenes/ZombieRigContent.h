#pragma once
#include <string>
#include <tuple>
#include <vector>

#include <glm/vec3.hpp>

#include "game/TunableField.h"
#include "zombies/ZombieBody.h"

// zombie_rig.json: what every zombie is made of, at body scale 1 (a zombie kind's bodyScale
// multiplies it): its hit volumes, its agent and its ragdoll.
struct ZombieRigContent {
  struct Volume {
    glm::vec3 size{1.0f};
    glm::vec3 center{0.0f};
  };
  // Sizes on a zombie, in metres.
  static constexpr float kMinSize = 0.001f;
  static constexpr float kMaxSize = 10.0f;

  // Every zombie's navigation agent.
  struct Agent {
    float speed;
    float angularSpeed;
    float acceleration;
    float radius;
    float height;

    static constexpr auto kFields = std::tuple{
        tunable::Required("speed", &Agent::speed, 0.0f, 100.0f),
        tunable::Required("angularSpeed", &Agent::angularSpeed, 0.0f, 10000.0f),
        // At 0 a zombie never sets off, and no wave ends; from 1 m/s2 it reaches its walking
        // pace within seconds.
        tunable::Required("acceleration", &Agent::acceleration, 1.0f, 1000.0f),
        tunable::Required("radius", &Agent::radius, kMinSize, kMaxSize),
        tunable::Required("height", &Agent::height, kMinSize, kMaxSize),
    };
    Agent() { tunable::SetDefaults(*this); }
  };
  // The rigid body of every ragdoll bone: damped, so that a fallen body comes to rest, and
  // quick to sleep once it settles.
  struct BoneBody {
    float drag;
    float angularDrag;
    float sleepSpeed;
    float sleepAngularSpeed;
    float sleepDelaySec;
    // Asleep, a fallen body's bones leave the physics step until something touches them.
    bool restOutOfStep;

    static constexpr auto kFields = std::tuple{
        tunable::Required("drag", &BoneBody::drag, 0.0f, 100.0f),
        tunable::Required("angularDrag", &BoneBody::angularDrag, 0.0f, 100.0f),
        tunable::Required("sleepSpeed", &BoneBody::sleepSpeed, 0.0f, 100.0f),
        tunable::Required("sleepAngularSpeed", &BoneBody::sleepAngularSpeed, 0.0f, 100.0f),
        tunable::Required("sleepDelaySec", &BoneBody::sleepDelaySec, 0.0f, 60.0f),
        tunable::Optional("restOutOfStep", &BoneBody::restOutOfStep, true),
    };
    BoneBody() { tunable::SetDefaults(*this); }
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

  float mass = 0.0f;  // the kinematic body that carries the hit volumes
  Volume bodyVolume;
  Volume headVolume;
  Agent agent;
  BoneBody boneBody;
  std::vector<Bone> bones;
};
