#pragma once
// Internal to the 3D physics files: the library's objects behind PhysicsWorld, RigidBody,
// Collider and Joint. Nothing outside PhysicsWorld.cpp, RigidBody.cpp, Collider.cpp and
// Joint.cpp includes this.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/internal/StepWorld.h"

namespace dh {
namespace detail {

inline btVector3 ToBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline glm::vec3 FromBt(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline glm::quat FromBt(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const glm::vec3& p, const glm::quat& q) {
  return btTransform(ToBt(q), ToBt(p));
}

// What the user pointer of a collision object is, by its user index.
enum ObjectKind : int { kNoOwner = 0, kColliderObject = 1, kBodyObject = 2 };

struct ColliderRecord {
  std::unique_ptr<btCollisionShape> shape;
  // The object of a static collider, or the trigger volume that follows a body.
  btCollisionObject object;
  btTransform local = btTransform::getIdentity();  // placement in its body's frame
  glm::vec3 scale{1.0f};                           // object scale the shape carries
};

struct BodyRecord {
  BodyRecord();
  btEmptyShape empty;
  btCompoundShape compound{false, 0};
  btRigidBody body;
  std::vector<Collider*> solids;  // in compound child order
  std::vector<Collider*> triggers;
  std::vector<Joint*> joints;  // joints with this body at either end
  bool usesCompound = false;
  bool builtKinematic = false;
  bool awakeBeforeStep = false;
  bool resting = false;  // out of the step, in the world as fixed ground (restOutOfStep)
  btVector3 velocityBeforeStep{0, 0, 0};
};

struct JointRecord {
  std::unique_ptr<btTypedConstraint> constraint;
  btTransform frameA = btTransform::getIdentity();  // in this body's frame
  btTransform frameB = btTransform::getIdentity();  // in the connected body's (or the world's)
};

}  // namespace detail

struct PhysicsWorld::Impl {
  // A pair of colliders whose shapes touch, keyed by both ids and the epochs they had.
  struct Pair {
    std::uint64_t ids;     // lower id in the high half
    std::uint64_t epochs;  // in the same order
    const btPersistentManifold* manifold;
    bool touching;  // some point at distance <= 0 (points just apart keep a touch going)
    bool trigger;
    bool lowIsBody0;  // which side of the manifold the lower id is
    bool operator<(const Pair& o) const { return ids != o.ids ? ids < o.ids : epochs < o.epochs; }
    bool operator==(const Pair& o) const { return ids == o.ids && epochs == o.epochs; }
  };
  std::vector<Pair> current, previous, kept;

  struct Event {
    enum class Kind : std::uint8_t { TriggerEnter, TriggerExit, Contact };
    Kind kind;
    std::uint32_t a, b, epochA, epochB;
    int pointCount;
    ContactPoint points[Contact::kMaxPoints];  // seen from a: normals point from b toward a
    glm::vec3 relativeVelocity;                // a minus b
  };

  // Refuses pairs the layers forbid, pairs within one body, pairs without any body, solid
  // pairs without a dynamic body (they could not push each other and report nothing), and
  // trigger pairs that no component on either side could hear.
  struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
  };
  struct OverlapCallback;
  struct RayCallback;
  struct AllRayCallback;

  Impl();
  ~Impl();

  // --- components call these ---
  void Register(RigidBody& b);
  void Register(Collider& c);
  void Register(Joint& j);
  void Release(RigidBody& b);
  void Release(Collider& c);
  void Release(Joint& j);
  void QueueBody(RigidBody& b);
  void QueueCollider(Collider& c);
  void QueueJoint(Joint& j);
  // Ends every touch of `c` silently: the next step sees its touches as new.
  void Forget(Collider& c) { ++colliders[c.id_].epoch; }
  void DropConstraint(Joint& j);

  // --- applying changes ---
  void Flush();
  void SyncCollider(Collider& c);
  void SyncBody(RigidBody& b);
  void SyncJoint(Joint& j);
  void Detach(Collider& c);
  void AddBody(RigidBody& b);
  void RemoveBody(RigidBody& b);
  void RebuildBody(RigidBody& b);
  void RefilterBody(RigidBody& b);
  // Whether a component could hear the trigger events of the body's own collision object (on
  // its object or a solid collider's), or of a static collider or trigger volume (on its object
  // or its body's).
  static bool Hears(const RigidBody& b);
  static bool Hears(const Collider& c);
  // A component with trigger hooks added since: what now hears is filtered anew.
  void RefilterHearing();
  std::uint64_t hooksRevision = 0;
  void WakeParted(btCollisionObject& object, int group, int mask);
  void BuildBodyShape(RigidBody& b);
  void AddToLibrary(RigidBody& b);
  static int KinematicState(const RigidBody& b);
  void AddTriggerVolumes(RigidBody& b);
  void RemoveTriggerVolumes(RigidBody& b);
  void AddStatic(Collider& c);
  bool HasRoom(const SceneObject& o);
  void RemoveStatic(Collider& c);
  void RefilterStatic(Collider& c);
  bool PlaceInBody(Collider& c, const glm::vec3& bodyPos, const glm::quat& bodyRot);
  static bool IsTriggerObject(const btCollisionObject* o);
  static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                           const btDispatcherInfo& info);
  void WakeTouching(const btCollisionObject& object);
  // activate(), also for a resting body.
  void WakeObject(const btCollisionObject* object);
  int MaskFor(int layer, bool detect) const;

  // --- the step ---
  void PrepareBody(RigidBody& b, float dt);
  void PrepareStatic(Collider& c);
  void HastenSleep(RigidBody& b, float dt);
  // Bodies at rest leave the step (RigidBodyDef::restOutOfStep); Wake brings one back with
  // every body its joints hold.
  bool CanRest(const RigidBody& b) const;
  void RestAsleep();
  void Rest(RigidBody& b);
  void Wake(RigidBody& b);
  void WakeHitResting();
  std::size_t restingCount = 0;
  void WriteBack(RigidBody& b);
  void CollectTouches();
  void Began(const Pair& p);
  void Ended(const Pair& p);
  Collider* Resolve(const btCollisionObject* object, int childIndex) const;
  Collider* Live(std::uint32_t id, std::uint32_t epoch) const;

  // The library's world; members are built in this order and torn down in reverse.
  PairFilter filter;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  // Sweep and prune: the boxes move a little each step and stay nearly sorted, so pairs are
  // kept up as they move instead of searched for in a tree every step; its own tree answers
  // rays and overlap queries. It holds a fixed number of objects, and a box beyond the
  // bounds is clamped to them (still correct, only slower).
  static constexpr float kWorldHalfSize = 100000.0f;  // metres
  bt32BitAxisSweep3 broadphase{btVector3(-kWorldHalfSize, -kWorldHalfSize, -kWorldHalfSize),
                               btVector3(kWorldHalfSize, kWorldHalfSize, kWorldHalfSize),
                               PhysicsWorld::kMaxObjects};
  bool fullReported = false;
  btSequentialImpulseConstraintSolver solver;
  detail::StepWorld world{&dispatcher, &broadphase, &solver, &config};
  btSphereShape probeShape{1.0f};
  btCollisionObject probe;  // sphere queries; never in the world

  std::uint32_t layerMasks[32];

  struct ColliderSlot {
    Collider* collider = nullptr;
    std::uint32_t epoch = 0;  // changes whenever the collider leaves or is forgotten
  };
  std::vector<ColliderSlot> colliders;
  std::vector<std::uint32_t> freeColliders;
  std::vector<RigidBody*> bodies;
  std::vector<std::uint32_t> freeBodies;
  std::vector<Joint*> joints;
  std::vector<std::uint32_t> freeJoints;
  std::vector<std::uint32_t> pendingColliders, pendingBodies, pendingJoints;
  // Shapes replaced while a body may still point at them; freed after the next flush.
  std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;

  std::vector<RigidBody*> liveBodies;  // parents before children
  std::vector<Collider*> liveStatics;

  std::vector<Event> events;
  std::uint32_t queryStamp = 0;
};

}  // namespace dh
