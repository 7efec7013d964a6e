/*
 * Turns the parsed rig JSON into a ZombieRigContent, checking each value it reads against a range
 * or a list of names. Read takes the top-level parts in turn and then the bones in file order,
 * handing ReadBone the bones already accepted. That list is what parent names, joints and limbs
 * are checked against, so the order of bones in the file matters. Failures go through ContentNode,
 * which knows the file name and the key.
 */
#include "scenes/ZombieRigContentLoader.h"

#include <string_view>
#include <utility>

#include "scenes/ContentNode.h"

namespace {

// Names the file in error messages; nothing is opened here, since Read gets JSON that is already
// parsed.
constexpr const char* kFile = "zombie_rig.json";
constexpr float kMaxPlace = 10.0f;  // metres from a zombie's origin
// Above zero, so that no volume, collider or look can be flat. Read also uses it as the least mass
// of the body that carries the hit volumes, which rules out a mass of 0 there.
constexpr float kMinSize = 0.001f;
constexpr float kMaxSize = 10.0f;
constexpr float kMaxMass = 10000.0f;
constexpr std::size_t kMaxBones = 32;

using Rig = ZombieRigContent;

// Looks a text up in a small table and returns its value; the match is exact, capitals included.
// The fallback for a key left out goes through the same table, so it has to be one of its entries.
// Fail does not return, which is why no value follows it.
template <class T, std::size_t N>
T Pick(const ContentNode& n, const char* key, const std::pair<std::string_view, T> (&names)[N],
       const char* expected, std::string fallback) {
  const std::string name = n.String(key, std::move(fallback));
  for (const auto& [text, value] : names)
    if (text == name) return value;
  n.Fail(key, "\"" + name + "\" is not " + expected);
}

Rig::Volume ReadVolume(const ContentNode& n) {
  return {.size = n.Vec3In("size", kMinSize, kMaxSize),
          .center = n.Vec3In("center", -kMaxPlace, kMaxPlace, glm::vec3(0.0f))};
}

// Only the chosen shape's dimension is read: a box needs "size", a sphere needs "radius", and the
// other field keeps its default from Bone.
void ReadCollider(const ContentNode& n, Rig::Bone& b) {
  static constexpr std::pair<std::string_view, Rig::ColliderShape> kShapes[] = {
      {"box", Rig::ColliderShape::Box}, {"sphere", Rig::ColliderShape::Sphere}};
  b.collider = Pick(n, "shape", kShapes, "box or sphere", "box");
  if (b.collider == Rig::ColliderShape::Box)
    b.colliderSize = n.Vec3In("size", kMinSize, kMaxSize);
  else
    b.colliderRadius = n.FloatIn("radius", kMinSize, kMaxSize);
  b.colliderCenter = n.Vec3In("center", -kMaxPlace, kMaxPlace, glm::vec3(0.0f));
}

// Inside a joint the anchor and all three angles are required; the defaults in Bone remain only on
// bones without a joint.
void ReadJoint(const ContentNode& n, Rig::Bone& b) {
  b.joint = true;
  b.jointAnchor = n.Vec3In("anchor", -kMaxPlace, kMaxPlace);
  b.twistDeg = n.FloatIn("twist", 0.0f, 180.0f);
  b.swing1Deg = n.FloatIn("swing1", 0.0f, 180.0f);
  b.swing2Deg = n.FloatIn("swing2", 0.0f, 180.0f);
}

void ReadLook(const ContentNode& n, Rig::Bone& b) {
  static constexpr std::pair<std::string_view, bool> kMeshes[] = {{"box", false}, {"sphere", true}};
  static constexpr std::pair<std::string_view, ZombieBody::Role> kRoles[] = {
      {"skin", ZombieBody::Role::Skin},
      {"shirt", ZombieBody::Role::Shirt},
      {"pants", ZombieBody::Role::Pants}};
  b.sphereLook = Pick(n, "mesh", kMeshes, "box or sphere", "box");
  b.role = Pick(n, "role", kRoles, "skin, shirt or pants", "skin");
  b.lookSize = n.Vec3In("size", kMinSize, kMaxSize);
  b.lookOffset = n.Vec3In("offset", -kMaxPlace, kMaxPlace, glm::vec3(0.0f));
}

// Reads one bone against those before it. As a parent must be an earlier bone, parents precede
// their children in the list and no cycle can form: a third bone naming the first gets parent 0,
// while one naming itself fails.
Rig::Bone ReadBone(const ContentNode& n, const std::vector<Rig::Bone>& earlier) {
  static constexpr std::pair<std::string_view, Rig::Limb> kLimbs[] = {{"", Rig::Limb::None},
                                                                      {"armL", Rig::Limb::ArmL},
                                                                      {"armR", Rig::Limb::ArmR},
                                                                      {"legL", Rig::Limb::LegL},
                                                                      {"legR", Rig::Limb::LegR}};
  Rig::Bone b;
  b.name = n.String("name");
  const std::string parent = n.String("parent", "");
  if (!parent.empty()) {
    // The search runs to the end, so if earlier bones share a name, the last of them becomes the
    // parent.
    for (std::size_t i = 0; i < earlier.size(); ++i)
      if (earlier[i].name == parent) b.parent = static_cast<int>(i);
    if (b.parent < 0) n.Fail("parent", "\"" + parent + "\" is not an earlier bone");
  }
  b.position = n.Vec3In("position", -kMaxPlace, kMaxPlace);
  b.mass = n.FloatIn("mass", 0.0f, kMaxMass, 0.0f);
  if (n.Has("collider")) ReadCollider(n.Object("collider"), b);
  if (n.Has("joint")) {
    // The parent index is tested before it is used, since -1 must not reach earlier[]. Both ends
    // need a mass because a joint links two bodies, and a bone of mass 0 has none.
    if (b.mass <= 0.0f || b.parent < 0 || earlier[b.parent].mass <= 0.0f)
      n.Fail("joint", "joins a bone with a mass to a parent with a mass");
    ReadJoint(n.Object("joint"), b);
  }
  ReadLook(n.Object("look"), b);
  b.limb = Pick(n, "limb", kLimbs, "armL, armR, legL or legR", "");
  // Each animated limb belongs to one bone at most; None may repeat freely.
  for (const Rig::Bone& e : earlier)
    if (b.limb != Rig::Limb::None && e.limb == b.limb) n.Fail("limb", "is taken by " + e.name);
  return b;
}

}  // namespace

ZombieRigContent ZombieRigContentLoader::Read(const nlohmann::ordered_json& json) {
  ZombieRigContent rig;
  ContentNode root(json, kFile);
  rig.mass = root.FloatIn("mass", kMinSize, kMaxMass);
  rig.bodyVolume = ReadVolume(root.Object("bodyVolume"));
  rig.headVolume = ReadVolume(root.Object("headVolume"));
  ContentNode agent = root.Object("agent");
  rig.agent = {.speed = agent.FloatIn("speed", 0.0f, 100.0f),
               .angularSpeed = agent.FloatIn("angularSpeed", 0.0f, 10000.0f),
               // At 0 a zombie never sets off, and no wave ends; from 1 m/s2 it reaches
               // its walking pace within seconds.
               .acceleration = agent.FloatIn("acceleration", 1.0f, 1000.0f),
               .radius = agent.FloatIn("radius", kMinSize, kMaxSize),
               .height = agent.FloatIn("height", kMinSize, kMaxSize)};
  ContentNode body = root.Object("boneBody");
  rig.boneBody = {.drag = body.FloatIn("drag", 0.0f, 100.0f),
                  .angularDrag = body.FloatIn("angularDrag", 0.0f, 100.0f),
                  .sleepSpeed = body.FloatIn("sleepSpeed", 0.0f, 100.0f),
                  .sleepAngularSpeed = body.FloatIn("sleepAngularSpeed", 0.0f, 100.0f),
                  .sleepDelaySec = body.FloatIn("sleepDelaySec", 0.0f, 60.0f)};
  // An empty list is refused as well as one of more than 32 bones.
  ContentNode bones = root.Array("bones", 1, kMaxBones);
  // ReadBone finishes before push_back changes the vector, so it sees exactly the bones before
  // this one, and its reference to the list stays valid while it runs.
  for (std::size_t i = 0; i < bones.Size(); ++i) rig.bones.push_back(ReadBone(bones[i], rig.bones));
  return rig;
}
