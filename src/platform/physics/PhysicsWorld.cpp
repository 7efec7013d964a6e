#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <cmath>
#include <new>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/internal/Physics3DInternal.h"

namespace dh {

using detail::FromBt;
using detail::ToBt;

namespace {

constexpr float kPlacementEpsilon = 1e-5f;

int LayerOf(const SceneObject& o) { return std::clamp(o.Layer(), 0, 31); }
int GroupOf(int layer) { return static_cast<int>(1u << layer); }

bool Near(const glm::vec3& a, const glm::vec3& b) {
  glm::vec3 d = glm::abs(a - b);
  return d.x <= kPlacementEpsilon && d.y <= kPlacementEpsilon && d.z <= kPlacementEpsilon;
}

bool IsZeroVec(const glm::vec3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

// Whether a plane collider placed at `a` and at `b` is the same infinite plane.
bool SamePlane(const Collider& c, const btTransform& a, const btTransform& b) {
  if (c.Shape() != Collider::ShapeKind::Plane) return false;
  const btVector3 na = a.getBasis().getColumn(1), nb = b.getBasis().getColumn(1);
  return (na - nb).fuzzyZero() &&
         std::abs(na.dot(a.getOrigin() - b.getOrigin())) <= kPlacementEpsilon;
}

bool Near(const btTransform& a, const btTransform& b) {
  return Near(FromBt(a.getOrigin()), FromBt(b.getOrigin())) &&
         std::abs(std::abs(a.getRotation().dot(b.getRotation())) - 1.0f) <= kPlacementEpsilon;
}

// Who owns a collision object, as the pair filter needs it.
struct Owner {
  const RigidBody* body;
  bool trigger;
  bool hears;
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Pair filter

bool PhysicsWorld::Impl::PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0,
                                                             btBroadphaseProxy* p1) const {
  if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
      !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
    return false;
  auto ownerOf = [](btBroadphaseProxy* p) -> Owner {
    auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
    if (o->getUserIndex() == detail::kBodyObject) {
      auto* b = static_cast<const RigidBody*>(o->getUserPointer());
      return {b, false, b->hears_};
    }
    if (o->getUserIndex() == detail::kColliderObject) {
      auto* c = static_cast<const Collider*>(o->getUserPointer());
      return {c->body_, c->isTrigger_, c->hears_};
    }
    return {nullptr, true, false};
  };
  const Owner a = ownerOf(p0);
  const Owner b = ownerOf(p1);
  if (!a.body && !b.body) return false;
  if (a.body == b.body) return false;
  // A trigger pair is there for its events only.
  if (a.trigger || b.trigger) return a.hears || b.hears;
  const bool aMoves = a.body && a.body->Dynamic();
  const bool bMoves = b.body && b.body->Dynamic();
  return aMoves || bMoves;
}

bool PhysicsWorld::Impl::Hears(const RigidBody& b) {
  std::uint8_t hooks = b.GetObject().EventHooks();
  for (const Collider* c : b.rec_->solids) hooks |= c->GetObject().EventHooks();
  return hooks & Component::kHearsTriggers;
}

bool PhysicsWorld::Impl::Hears(const Collider& c) {
  std::uint8_t hooks = c.GetObject().EventHooks();
  if (c.body_) hooks |= c.body_->GetObject().EventHooks();
  return hooks & Component::kHearsTriggers;
}

bool PhysicsWorld::Impl::IsTriggerObject(const btCollisionObject* o) {
  return o->getUserIndex() == detail::kColliderObject &&
         static_cast<const Collider*>(o->getUserPointer())->isTrigger_;
}

// ---------------------------------------------------------------------------------------
// Trigger pairs

namespace {

bool IsPlane(const btCollisionShape* s) { return s->getShapeType() == STATIC_PLANE_PROXYTYPE; }

// How far apart the surfaces are, negative when the shapes overlap; only the sign and the
// contact threshold are ever asked of it.
float PlaneGap(const btStaticPlaneShape& plane, const btTransform& tp, const btConvexShape& c,
               const btTransform& tc) {
  const btVector3 n = tp.getBasis() * plane.getPlaneNormal();
  const float level = plane.getPlaneConstant() + n.dot(tp.getOrigin());
  const btVector3 deepest = tc(c.localGetSupportingVertex(-(n * tc.getBasis())));
  return n.dot(deepest) - level;
}

float SphereBoxGap(const btSphereShape& sphere, const btTransform& ts, const btBoxShape& box,
                   const btTransform& tb) {
  const btVector3 h = box.getHalfExtentsWithMargin();
  const btVector3 p = tb.invXform(ts.getOrigin());
  const btVector3 q(btClamped(p.x(), -h.x(), h.x()), btClamped(p.y(), -h.y(), h.y()),
                    btClamped(p.z(), -h.z(), h.z()));
  if (p != q) return (p - q).length() - sphere.getRadius();
  const btVector3 way = h - p.absolute();  // the centre is inside: the shortest way out
  return -std::min({way.x(), way.y(), way.z()}) - sphere.getRadius();
}

float SphereCapsuleGap(const btSphereShape& sphere, const btTransform& ts,
                       const btCapsuleShape& capsule, const btTransform& tc) {
  btVector3 half(0, 0, 0);
  half[capsule.getUpAxis()] = capsule.getHalfHeight();
  const btVector3 p = tc.invXform(ts.getOrigin());
  const float along =
      half.length2() > 0.0f ? btClamped(p.dot(half) / half.length2(), -1.0f, 1.0f) : 0.0f;
  return (p - half * along).length() - sphere.getRadius() - capsule.getRadius();
}

// The largest separation along the axes that can part two boxes: exact when they overlap
// (all negative), otherwise no more than the distance between them.
float BoxBoxGap(const btBoxShape& a, const btTransform& ta, const btBoxShape& b,
                const btTransform& tb) {
  const btVector3 ha = a.getHalfExtentsWithMargin(), hb = b.getHalfExtentsWithMargin();
  const btMatrix3x3& ra = ta.getBasis();
  const btMatrix3x3& rb = tb.getBasis();
  const btVector3 d = tb.getOrigin() - ta.getOrigin();
  float gap = -SIMD_INFINITY;
  auto along = [&](const btVector3& axis) {
    const float length2 = axis.length2();
    if (length2 < 1e-8f) return;  // edges nearly parallel: the face axes decide
    const btVector3 n = axis / std::sqrt(length2);
    float reach = 0.0f;
    for (int k = 0; k < 3; ++k)
      reach += ha[k] * std::abs(n.dot(ra.getColumn(k))) + hb[k] * std::abs(n.dot(rb.getColumn(k)));
    gap = std::max(gap, std::abs(n.dot(d)) - reach);
  };
  for (int i = 0; i < 3; ++i) {
    along(ra.getColumn(i));
    along(rb.getColumn(i));
  }
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) along(ra.getColumn(i).cross(rb.getColumn(j)));
  return gap;
}

float Gap(const btCollisionShape* a, const btTransform& ta, const btCollisionShape* b,
          const btTransform& tb) {
  if (IsPlane(a))
    return PlaneGap(*static_cast<const btStaticPlaneShape*>(a), ta,
                    *static_cast<const btConvexShape*>(b), tb);
  if (IsPlane(b))
    return PlaneGap(*static_cast<const btStaticPlaneShape*>(b), tb,
                    *static_cast<const btConvexShape*>(a), ta);
  const int typeA = a->getShapeType(), typeB = b->getShapeType();
  if (typeA == SPHERE_SHAPE_PROXYTYPE && typeB == SPHERE_SHAPE_PROXYTYPE)
    return (ta.getOrigin() - tb.getOrigin()).length() -
           static_cast<const btSphereShape*>(a)->getRadius() -
           static_cast<const btSphereShape*>(b)->getRadius();
  if (typeA == SPHERE_SHAPE_PROXYTYPE && typeB == BOX_SHAPE_PROXYTYPE)
    return SphereBoxGap(*static_cast<const btSphereShape*>(a), ta,
                        *static_cast<const btBoxShape*>(b), tb);
  if (typeA == BOX_SHAPE_PROXYTYPE && typeB == SPHERE_SHAPE_PROXYTYPE)
    return SphereBoxGap(*static_cast<const btSphereShape*>(b), tb,
                        *static_cast<const btBoxShape*>(a), ta);
  if (typeA == BOX_SHAPE_PROXYTYPE && typeB == BOX_SHAPE_PROXYTYPE)
    return BoxBoxGap(*static_cast<const btBoxShape*>(a), ta, *static_cast<const btBoxShape*>(b),
                     tb);
  if (typeA == SPHERE_SHAPE_PROXYTYPE && typeB == CAPSULE_SHAPE_PROXYTYPE)
    return SphereCapsuleGap(*static_cast<const btSphereShape*>(a), ta,
                            *static_cast<const btCapsuleShape*>(b), tb);
  if (typeA == CAPSULE_SHAPE_PROXYTYPE && typeB == SPHERE_SHAPE_PROXYTYPE)
    return SphereCapsuleGap(*static_cast<const btSphereShape*>(b), tb,
                            *static_cast<const btCapsuleShape*>(a), ta);
  // Any other convex pair: the distance of their cores, less the margins around them.
  const auto* ca = static_cast<const btConvexShape*>(a);
  const auto* cb = static_cast<const btConvexShape*>(b);
  const float margins = ca->getMargin() + cb->getMargin();
  btVector3 guess = tb.getOrigin() - ta.getOrigin();
  if (guess.fuzzyZero()) guess.setValue(1, 0, 0);
  btGjkEpaSolver2::sResults r;
  if (!btGjkEpaSolver2::Distance(ca, ta, cb, tb, guess, r)) return -margins;  // cores overlap
  return r.distance - margins;
}

// What a trigger pair needs: whether the shapes overlap, and for a touch to go on, whether
// they are still within the contact threshold. The library's own pair algorithms also find
// contact points, normals and depth, which for a volume holding a body costs a penetration
// solve every step. This one keeps one point per touching child with the gap as its
// distance, which is all CollectTouches reads.
class TriggerOverlap final : public btCollisionAlgorithm {
 public:
  static constexpr int kMaxChildren = 8;

  explicit TriggerOverlap(btDispatcher* dispatcher) { m_dispatcher = dispatcher; }
  ~TriggerOverlap() override {
    for (btPersistentManifold* m : manifolds_)
      if (m) m_dispatcher->releaseManifold(m);
  }

  // Convex shapes and planes (not two planes), or on one side a compound of a few convex ones.
  static bool Handles(const btCollisionShape* a, const btCollisionShape* b) {
    auto simple = [](const btCollisionShape* s) { return s->isConvex() || IsPlane(s); };
    auto fewConvex = [](const btCollisionShape* s) {
      if (!s->isCompound()) return false;
      const auto* c = static_cast<const btCompoundShape*>(s);
      if (c->getNumChildShapes() > kMaxChildren) return false;
      for (int i = 0; i < c->getNumChildShapes(); ++i)
        if (!c->getChildShape(i)->isConvex()) return false;
      return true;
    };
    if (simple(a) && simple(b)) return !(IsPlane(a) && IsPlane(b));
    return (fewConvex(a) && simple(b)) || (simple(a) && fewConvex(b));
  }

  void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                        const btDispatcherInfo&, btManifoldResult*) override {
    const btCollisionShape* s0 = w0->getCollisionShape();
    const btCollisionShape* s1 = w1->getCollisionShape();
    const btTransform& t0 = w0->getWorldTransform();
    const btTransform& t1 = w1->getWorldTransform();
    const bool compound0 = s0->isCompound();
    if (!compound0 && !s1->isCompound()) return Record(0, *w0, *w1, Gap(s0, t0, s1, t1), -1, -1);
    const auto* compound = static_cast<const btCompoundShape*>(compound0 ? s0 : s1);
    const int n = std::min(compound->getNumChildShapes(), kMaxChildren);
    for (int i = 0; i < n; ++i) {
      const btCollisionShape* child = compound->getChildShape(i);
      const btTransform placed = (compound0 ? t0 : t1) * compound->getChildTransform(i);
      if (compound0)
        Record(i, *w0, *w1, Gap(child, placed, s1, t1), i, -1);
      else
        Record(i, *w0, *w1, Gap(s0, t0, child, placed), -1, i);
    }
  }

  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1.0f;
  }

  void getAllContactManifolds(btManifoldArray& out) override {
    for (btPersistentManifold* m : manifolds_)
      if (m) out.push_back(m);
  }

 private:
  void Record(int slot, const btCollisionObjectWrapper& w0, const btCollisionObjectWrapper& w1,
              float gap, int index0, int index1) {
    btPersistentManifold*& m = manifolds_[slot];
    if (!m) {
      if (gap > gContactBreakingThreshold) return;  // not near: no manifold yet
      m = m_dispatcher->getNewManifold(w0.getCollisionObject(), w1.getCollisionObject());
    }
    if (gap > m->getContactBreakingThreshold()) return m->clearManifold();
    if (m->getNumContacts() == 0) {
      btManifoldPoint point(btVector3(0, 0, 0), btVector3(0, 0, 0), btVector3(0, 1, 0), gap);
      point.m_index0 = index0;
      point.m_index1 = index1;
      m->addManifoldPoint(point);
    }
    m->getContactPoint(0).m_distance1 = gap;
  }

  btPersistentManifold* manifolds_[kMaxChildren] = {};
};

}  // namespace

// Pairs with a trigger go to TriggerOverlap; all others to the library as usual.
void PhysicsWorld::Impl::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                      const btDispatcherInfo& info) {
  auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (!IsTriggerObject(o0) && !IsTriggerObject(o1))
    return btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
  if (!dispatcher.needsCollision(o0, o1)) return;
  btCollisionObjectWrapper w0(nullptr, o0->getCollisionShape(), o0, o0->getWorldTransform(), -1,
                              -1);
  btCollisionObjectWrapper w1(nullptr, o1->getCollisionShape(), o1, o1->getWorldTransform(), -1,
                              -1);
  if (!pair.m_algorithm) {
    if (TriggerOverlap::Handles(w0.getCollisionShape(), w1.getCollisionShape()))
      pair.m_algorithm = new (dispatcher.allocateCollisionAlgorithm(sizeof(TriggerOverlap)))
          TriggerOverlap(&dispatcher);
    else
      pair.m_algorithm = dispatcher.findAlgorithm(&w0, &w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    if (!pair.m_algorithm) return;
  }
  btManifoldResult result(&w0, &w1);
  pair.m_algorithm->processCollision(&w0, &w1, info, &result);
}

// ---------------------------------------------------------------------------------------
// Construction and registration

PhysicsWorld::Impl::Impl() {
  world.setGravity(btVector3(0, -9.81f, 0));
  world.getPairCache()->setOverlapFilterCallback(&filter);
  dispatcher.setNearCallback(&Impl::NearCallback);
  // What sleeps or stands still keeps its box; statics that move update theirs themselves.
  world.setForceUpdateAllAabbs(false);
  probe.setCollisionShape(&probeShape);
  std::fill(std::begin(layerMasks), std::end(layerMasks), ~0u);
  // Pools switch their members on for the first time mid-run; the tables have room for a
  // scene's worth of them by then.
  bodies.reserve(1024);
  colliders.reserve(2048);
  joints.reserve(1024);
  liveBodies.reserve(1024);
  pendingBodies.reserve(1024);
  pendingColliders.reserve(2048);
  pendingJoints.reserve(1024);
}

// Components are destroyed before their scene's systems and take their objects out of the
// world themselves, so it is empty by now.
PhysicsWorld::Impl::~Impl() = default;

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

template <class T>
static std::uint32_t TakeSlot(std::vector<T>& slots, std::vector<std::uint32_t>& free,
                              const T& value) {
  if (!free.empty()) {
    std::uint32_t id = free.back();
    free.pop_back();
    slots[id] = value;
    return id;
  }
  slots.push_back(value);
  return static_cast<std::uint32_t>(slots.size() - 1);
}

void PhysicsWorld::Impl::Register(RigidBody& b) { b.id_ = TakeSlot(bodies, freeBodies, &b); }

void PhysicsWorld::Impl::Register(Collider& c) {
  if (!freeColliders.empty()) {
    c.id_ = freeColliders.back();
    freeColliders.pop_back();
    colliders[c.id_].collider = &c;
    ++colliders[c.id_].epoch;  // the last owner's touches are not this one's
  } else {
    c.id_ = static_cast<std::uint32_t>(colliders.size());
    colliders.push_back({&c, 0});
  }
  auto& object = c.rec_->object;
  object.setUserPointer(&c);
  object.setUserIndex(detail::kColliderObject);
}

void PhysicsWorld::Impl::Register(Joint& j) {
  j.id_ = TakeSlot(joints, freeJoints, &j);
  RigidBody* own = j.GetObject().Get<RigidBody>();
  if (!own || own == j.connected_) {
    Log::Error("physics",
               "joint on '" + j.GetObject().Name() +
                   (own ? "' is connected to its own body" : "' needs a RigidBody on its object"));
    j.broken_ = true;
    return;
  }
  j.own_ = own;
  own->rec_->joints.push_back(&j);
  if (j.connected_) j.connected_->rec_->joints.push_back(&j);
}

void PhysicsWorld::Impl::Release(RigidBody& b) {
  if (b.inWorld_) RemoveBody(b);
  auto& r = *b.rec_;
  while (!r.joints.empty()) {
    Joint* j = r.joints.back();
    r.joints.pop_back();
    j->BodyGone(b);
  }
  // Its colliders stay behind as static ones (or join a body further up).
  for (auto* list : {&r.solids, &r.triggers}) {
    for (Collider* c : *list) {
      c->body_ = nullptr;
      c->inWorld_ = false;
      QueueCollider(*c);
    }
    list->clear();
  }
  bodies[b.id_] = nullptr;
  freeBodies.push_back(b.id_);
  b.world_ = nullptr;
}

void PhysicsWorld::Impl::Release(Collider& c) {
  Forget(c);
  RigidBody* body = c.body_;
  Detach(c);
  // The body may still point at the shape until it is rebuilt at the next flush.
  if (body) retiredShapes.push_back(std::move(c.rec_->shape));
  colliders[c.id_].collider = nullptr;
  freeColliders.push_back(c.id_);
  c.world_ = nullptr;
}

void PhysicsWorld::Impl::Release(Joint& j) {
  DropConstraint(j);
  for (RigidBody* b : {j.own_, j.connected_})
    if (b) std::erase(b->rec_->joints, &j);
  joints[j.id_] = nullptr;
  freeJoints.push_back(j.id_);
  j.world_ = nullptr;
}

void PhysicsWorld::Impl::DropConstraint(Joint& j) {
  if (j.inWorld_) world.removeConstraint(j.rec_->constraint.get());
  j.inWorld_ = false;
  j.rec_->constraint.reset();
}

void PhysicsWorld::Impl::QueueBody(RigidBody& b) {
  if (b.queued_) return;
  b.queued_ = true;
  pendingBodies.push_back(b.id_);
}

void PhysicsWorld::Impl::QueueCollider(Collider& c) {
  if (c.queued_ || !c.world_) return;
  c.queued_ = true;
  pendingColliders.push_back(c.id_);
}

void PhysicsWorld::Impl::QueueJoint(Joint& j) {
  if (j.queued_ || !j.world_) return;
  j.queued_ = true;
  pendingJoints.push_back(j.id_);
}

// ---------------------------------------------------------------------------------------
// Applying changes: colliders decide where they belong, then bodies rebuild, then joints.

void PhysicsWorld::Impl::Flush() {
  for (std::size_t i = 0; i < pendingColliders.size(); ++i)
    if (Collider* c = colliders[pendingColliders[i]].collider; c && c->queued_) SyncCollider(*c);
  pendingColliders.clear();
  for (std::size_t i = 0; i < pendingBodies.size(); ++i)
    if (RigidBody* b = bodies[pendingBodies[i]]; b && b->queued_) SyncBody(*b);
  pendingBodies.clear();
  for (std::size_t i = 0; i < pendingJoints.size(); ++i)
    if (Joint* j = joints[pendingJoints[i]]; j && j->queued_) SyncJoint(*j);
  pendingJoints.clear();
  retiredShapes.clear();
}

void PhysicsWorld::Impl::SyncCollider(Collider& c) {
  c.queued_ = false;
  Detach(c);
  if (c.reshape_) {
    retiredShapes.push_back(std::move(c.rec_->shape));
    c.BuildShape();
    c.reshape_ = false;
  }
  if (!c.IsActiveAndEnabled()) return;
  RigidBody* body =
      c.kind_ == Collider::ShapeKind::Plane ? nullptr : c.GetObject().GetInParent<RigidBody>();
  if (!body) return AddStatic(c);
  // Part of the body's shape (or one of its trigger volumes) from its next rebuild on.
  c.body_ = body;
  (c.isTrigger_ ? body->rec_->triggers : body->rec_->solids).push_back(&c);
  body->Queue(true);
}

void PhysicsWorld::Impl::Detach(Collider& c) {
  if (RigidBody* body = c.body_) {
    if (c.ownObjectInWorld_) world.removeCollisionObject(&c.rec_->object);
    std::erase(body->rec_->solids, &c);
    std::erase(body->rec_->triggers, &c);
    body->Queue(true);
    c.body_ = nullptr;
  } else if (c.ownObjectInWorld_) {
    RemoveStatic(c);
  }
  c.ownObjectInWorld_ = false;
  c.inWorld_ = false;
}

void PhysicsWorld::Impl::SyncBody(RigidBody& b) {
  b.queued_ = false;
  const bool live = b.IsActiveAndEnabled();
  // Switched off and on again since the last step still means leaving and coming back.
  if (b.inWorld_ && (!live || b.leftSinceSync_)) RemoveBody(b);
  b.leftSinceSync_ = false;
  if (!live) return;
  if (!b.inWorld_)
    AddBody(b);
  else if (b.reshape_)
    RebuildBody(b);
}

void PhysicsWorld::Impl::SyncJoint(Joint& j) {
  j.queued_ = false;
  // Between resting bodies a joint is out of the step with them.
  const bool want = j.IsActiveAndEnabled() && !j.broken_ && j.own_ && j.own_->inWorld_ &&
                    !j.own_->rec_->resting &&
                    (!j.connected_ || (j.connected_->inWorld_ && !j.connected_->rec_->resting));
  if (!want) {
    if (j.inWorld_) world.removeConstraint(j.rec_->constraint.get());
    j.inWorld_ = false;
    return;
  }
  if (j.inWorld_) return;
  if (!j.rec_->constraint) j.Build();
  world.addConstraint(j.rec_->constraint.get(), true);
  j.inWorld_ = true;
  for (RigidBody* b : {j.own_, j.connected_})
    if (b && b->def_.isKinematic) b->rec_->body.forceActivationState(KinematicState(*b));
}

int PhysicsWorld::Impl::MaskFor(int layer, bool detect) const {
  return detect ? static_cast<int>(layerMasks[layer]) : 0;
}

// The broadphase has room for kMaxObjects; past that an object stays out of the world (it
// is tried again when it next changes) rather than overrunning it.
bool PhysicsWorld::Impl::HasRoom(const SceneObject& o) {
  if (static_cast<unsigned>(world.getNumCollisionObjects()) < PhysicsWorld::kMaxObjects)
    return true;
  if (!fullReported)
    Log::Error("physics", "the world holds at most " + std::to_string(PhysicsWorld::kMaxObjects) +
                              " colliders and bodies at once; '" + o.Name() +
                              "' and any more are left out");
  fullReported = true;
  return false;
}

void PhysicsWorld::Impl::AddBody(RigidBody& b) {
  if (!HasRoom(b.GetObject())) return;
  const Transform& t = b.GetTransform();
  b.rec_->body.setWorldTransform(ToBt(t.Position(), t.Rotation()));
  b.rec_->body.setInterpolationWorldTransform(b.rec_->body.getWorldTransform());
  b.syncedVersion_ = t.WorldVersion();
  BuildBodyShape(b);
  AddToLibrary(b);
  AddTriggerVolumes(b);
  b.inWorld_ = true;
  b.reshape_ = false;

  // Parents before children, so that a child's transform is written after its parent's.
  b.depth_ = 0;
  for (const SceneObject* p = b.GetObject().Parent(); p; p = p->Parent()) ++b.depth_;
  auto at =
      std::upper_bound(liveBodies.begin(), liveBodies.end(), b.depth_,
                       [](int depth, const RigidBody* other) { return depth < other->depth_; });
  liveBodies.insert(at, &b);
  for (Joint* j : b.rec_->joints) QueueJoint(*j);
}

void PhysicsWorld::Impl::RemoveBody(RigidBody& b) {
  Wake(b);
  auto& r = *b.rec_;
  for (Joint* j : r.joints) {
    if (j->inWorld_) world.removeConstraint(j->rec_->constraint.get());
    j->inWorld_ = false;
  }
  RemoveTriggerVolumes(b);
  // What rested on it must not hang in the air asleep.
  WakeTouching(r.body);
  world.removeRigidBody(&r.body);
  // A pooled body comes back at rest.
  r.body.setLinearVelocity(btVector3(0, 0, 0));
  r.body.setAngularVelocity(btVector3(0, 0, 0));
  r.body.clearForces();
  b.force_ = b.torque_ = b.angularAcceleration_ = glm::vec3(0.0f);
  b.moveQueued_ = b.rotateQueued_ = b.movedThisStep_ = false;
  b.inWorld_ = false;
  for (Collider* c : r.solids) c->inWorld_ = false;
  liveBodies.erase(std::find(liveBodies.begin(), liveBodies.end(), &b));
}

void PhysicsWorld::Impl::RebuildBody(RigidBody& b) {
  Wake(b);
  RemoveTriggerVolumes(b);
  WakeTouching(b.rec_->body);  // its shape may be smaller now
  world.removeRigidBody(&b.rec_->body);
  BuildBodyShape(b);
  AddToLibrary(b);
  AddTriggerVolumes(b);
  b.reshape_ = false;
}

// A new layer for the body or one of its trigger volumes, with the same shape and placement:
// the body keeps its sleep (a ragdoll that has come to rest stays at rest), and only what the
// new filter parts from it is woken, since that may have lost its support.
void PhysicsWorld::Impl::RefilterBody(RigidBody& b) {
  btRigidBody& rb = b.rec_->body;
  b.layer_ = LayerOf(b.GetObject());
  b.hears_ = Hears(b);
  const int group = GroupOf(b.layer_);
  const int mask = b.rec_->solids.empty() ? 0 : MaskFor(b.layer_, b.def_.detectCollisions);
  if (btBroadphaseProxy* proxy = rb.getBroadphaseHandle()) {
    WakeParted(rb, group, mask);
    proxy->m_collisionFilterGroup = group;
    proxy->m_collisionFilterMask = mask;
    // New proxy, same object: pairs are found again under the new filter.
    world.refreshBroadphaseProxy(&rb);
  }
  RemoveTriggerVolumes(b);
  AddTriggerVolumes(b);
}

// Wakes both sides of every touch of `object` that the filter (group, mask) would refuse.
void PhysicsWorld::Impl::WakeParted(btCollisionObject& object, int group, int mask) {
  for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    if (m->getNumContacts() == 0) continue;
    const btCollisionObject* other = m->getBody0() == &object   ? m->getBody1()
                                     : m->getBody1() == &object ? m->getBody0()
                                                                : nullptr;
    const btBroadphaseProxy* p = other ? other->getBroadphaseHandle() : nullptr;
    if (!p || ((group & p->m_collisionFilterMask) && (p->m_collisionFilterGroup & mask))) continue;
    WakeObject(other);
    WakeObject(&object);
  }
}

// The body's shape from its solid colliders: the one shape itself when a single collider
// sits at the body's origin, a compound of them otherwise.
void PhysicsWorld::Impl::BuildBodyShape(RigidBody& b) {
  auto& r = *b.rec_;
  // Placement relative to the body's object: its children move with it.
  const glm::vec3 bodyPos = b.GetTransform().Position();
  const glm::quat bodyRot = b.GetTransform().Rotation();
  for (Collider* c : r.solids) PlaceInBody(*c, bodyPos, bodyRot);
  for (Collider* c : r.triggers) PlaceInBody(*c, bodyPos, bodyRot);

  while (r.compound.getNumChildShapes() > 0)
    r.compound.removeChildShapeByIndex(r.compound.getNumChildShapes() - 1);
  r.usesCompound = false;
  if (r.solids.empty()) {
    r.body.setCollisionShape(&r.empty);
  } else if (r.solids.size() == 1 && &r.solids[0]->GetObject() == &b.GetObject() &&
             r.solids[0]->center_ == glm::vec3(0.0f)) {
    r.body.setCollisionShape(r.solids[0]->rec_->shape.get());
  } else {
    for (Collider* c : r.solids) r.compound.addChildShape(c->rec_->local, c->rec_->shape.get());
    r.body.setCollisionShape(&r.compound);
    r.usesCompound = true;
  }
  for (Collider* c : r.solids) c->inWorld_ = true;
}

void PhysicsWorld::Impl::AddToLibrary(RigidBody& b) {
  auto& r = *b.rec_;
  btRigidBody& rb = r.body;
  const bool wasKinematic = r.builtKinematic;
  b.ApplyMaterial();
  r.builtKinematic = b.def_.isKinematic;
  if (wasKinematic && !b.def_.isKinematic) {
    // Bodies that were carried (a ragdoll) fall from rest.
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
  }
  b.layer_ = LayerOf(b.GetObject());
  b.hears_ = Hears(b);
  world.addRigidBody(&rb, GroupOf(b.layer_),
                     r.solids.empty() ? 0 : MaskFor(b.layer_, b.def_.detectCollisions));
  // With no solid collider it meets nothing and no query can find it: it needs no box in the
  // broadphase, where a fast one (a shot) crossed other boxes' edges every step. The step
  // still moves it.
  if (r.solids.empty() && rb.getBroadphaseHandle()) {
    broadphase.destroyProxy(rb.getBroadphaseHandle(), &dispatcher);
    rb.setBroadphaseHandle(nullptr);
  }
  if (b.def_.isKinematic) {
    rb.forceActivationState(KinematicState(b));
  } else {
    rb.forceActivationState(ACTIVE_TAG);
    rb.setDeactivationTime(0.0f);
  }
}

// A kinematic body never sleeps. One with nothing to collide and no joint (the carrier of
// trigger volumes) is not even simulated: it needs no box in the broadphase, only its
// velocity, which the library still derives from its moves.
int PhysicsWorld::Impl::KinematicState(const RigidBody& b) {
  return b.rec_->solids.empty() && b.rec_->joints.empty() ? DISABLE_SIMULATION
                                                          : DISABLE_DEACTIVATION;
}

void PhysicsWorld::Impl::AddTriggerVolumes(RigidBody& b) {
  const btTransform& x = b.rec_->body.getWorldTransform();
  for (Collider* c : b.rec_->triggers) {
    if (!HasRoom(c->GetObject())) return;
    auto& cr = *c->rec_;
    cr.object.setCollisionShape(cr.shape.get());
    cr.object.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                btCollisionObject::CF_NO_CONTACT_RESPONSE);
    cr.object.setWorldTransform(x * cr.local);
    c->layer_ = LayerOf(c->GetObject());
    c->hears_ = Hears(*c);
    world.addCollisionObject(&cr.object, GroupOf(c->layer_),
                             MaskFor(c->layer_, b.def_.detectCollisions));
    cr.object.forceActivationState(DISABLE_DEACTIVATION);
    c->ownObjectInWorld_ = true;
    c->inWorld_ = true;
  }
}

void PhysicsWorld::Impl::RemoveTriggerVolumes(RigidBody& b) {
  for (Collider* c : b.rec_->triggers) {
    if (c->ownObjectInWorld_) world.removeCollisionObject(&c->rec_->object);
    c->ownObjectInWorld_ = false;
    c->inWorld_ = false;
  }
}

// Takes the collider's placement in the body's frame and its scale from the transforms;
// true when either changed.
bool PhysicsWorld::Impl::PlaceInBody(Collider& c, const glm::vec3& bodyPos,
                                     const glm::quat& bodyRot) {
  const Transform& t = c.GetTransform();
  c.seenVersion_ = t.WorldVersion();
  const glm::vec3 scale = t.LossyScale();
  const glm::quat inv = glm::inverse(bodyRot);
  const glm::vec3 pos = inv * (t.TransformPoint(c.center_) - bodyPos);
  const glm::quat rot =
      &c.GetObject() == &c.body_->GetObject() ? glm::quat(1, 0, 0, 0) : inv * t.Rotation();
  const btTransform local = ToBt(pos, rot);
  auto& cr = *c.rec_;
  const bool changed = !Near(scale, cr.scale) || !Near(local, cr.local);
  if (!Near(scale, cr.scale)) {
    cr.scale = scale;
    cr.shape->setLocalScaling(ToBt(c.ScalingFor(scale)));
  }
  cr.local = local;
  return changed;
}

void PhysicsWorld::Impl::AddStatic(Collider& c) {
  if (!HasRoom(c.GetObject())) return;
  auto& cr = *c.rec_;
  const Transform& t = c.GetTransform();
  c.seenVersion_ = t.WorldVersion();
  const glm::vec3 scale = t.LossyScale();
  if (!Near(scale, cr.scale)) {
    cr.scale = scale;
    cr.shape->setLocalScaling(ToBt(c.ScalingFor(scale)));
  }
  cr.object.setCollisionShape(cr.shape.get());
  cr.object.setWorldTransform(ToBt(t.TransformPoint(c.center_), t.Rotation()));
  cr.object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                              (c.isTrigger_ ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
  c.layer_ = LayerOf(c.GetObject());
  c.hears_ = Hears(c);
  world.addCollisionObject(&cr.object, GroupOf(c.layer_), MaskFor(c.layer_, true));
  // Solid ground sleeps, so that what sleeps on it costs nothing; a trigger stays awake to
  // notice sleeping bodies inside it.
  cr.object.forceActivationState(c.isTrigger_ ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  c.ownObjectInWorld_ = true;
  c.inWorld_ = true;
  liveStatics.push_back(&c);
}

// Same object, new group and mask: the library forgets its pairs and finds them again.
void PhysicsWorld::Impl::RefilterStatic(Collider& c) {
  auto& object = c.rec_->object;
  world.removeCollisionObject(&object);
  c.layer_ = LayerOf(c.GetObject());
  c.hears_ = Hears(c);
  world.addCollisionObject(&object, GroupOf(c.layer_), MaskFor(c.layer_, true));
  object.forceActivationState(c.isTrigger_ ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
}

void PhysicsWorld::Impl::RemoveStatic(Collider& c) {
  if (!c.isTrigger_) WakeTouching(c.rec_->object);
  world.removeCollisionObject(&c.rec_->object);
  liveStatics.erase(std::find(liveStatics.begin(), liveStatics.end(), &c));
  c.ownObjectInWorld_ = false;
  c.inWorld_ = false;
}

void PhysicsWorld::Impl::WakeTouching(const btCollisionObject& object) {
  for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    // A pair without points is only near: nothing of it rests on the object.
    if (m->getNumContacts() == 0) continue;
    if (m->getBody0() == &object)
      const_cast<btCollisionObject*>(m->getBody1())->activate();
    else if (m->getBody1() == &object)
      const_cast<btCollisionObject*>(m->getBody0())->activate();
  }
  // A resting body keeps no points with fixed ground; its box tells whether it lies on it.
  if (!restingCount) return;
  btVector3 lo, hi;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
  for (RigidBody* b : liveBodies) {
    if (!b->rec_->resting) continue;
    const btBroadphaseProxy* p = b->rec_->body.getBroadphaseHandle();
    if (p && TestAabbAgainstAabb2(lo, hi, p->m_aabbMin, p->m_aabbMax)) Wake(*b);
  }
}

void PhysicsWorld::Impl::WakeObject(const btCollisionObject* object) {
  if (object->getUserIndex() == detail::kBodyObject) {
    auto* b = static_cast<RigidBody*>(object->getUserPointer());
    if (b->rec_->resting) Wake(*b);
  }
  const_cast<btCollisionObject*>(object)->activate();
}

// ---------------------------------------------------------------------------------------
// Rest: sleeping bodies out of the step

bool PhysicsWorld::Impl::CanRest(const RigidBody& b) const {
  const btRigidBody& rb = b.rec_->body;
  if (!b.def_.restOutOfStep || !b.Dynamic() || !b.inWorld_ || b.rec_->resting ||
      rb.getActivationState() != ISLAND_SLEEPING || !rb.getBroadphaseHandle())
    return false;
  // A joint may only leave with both its bodies: one that stays would lose its hold.
  for (const Joint* j : b.rec_->joints) {
    const RigidBody* other = j->own_ == &b ? j->connected_ : j->own_;
    if (!other || other->rec_->resting) continue;
    if (!other->def_.restOutOfStep || !other->Dynamic() || !other->inWorld_ ||
        other->rec_->body.getActivationState() != ISLAND_SLEEPING)
      return false;
  }
  return true;
}

void PhysicsWorld::Impl::RestAsleep() {
  for (RigidBody* b : liveBodies)
    if (CanRest(*b)) Rest(*b);
}

// Out of the library's bodies and into its fixed objects, with the same box and filter: no
// integration, no island, no solver rows, no pairs with fixed ground. What is awake still
// meets it, and the first touch wakes it (WakeHitResting).
void PhysicsWorld::Impl::Rest(RigidBody& b) {
  auto& r = *b.rec_;
  btRigidBody& rb = r.body;
  const btBroadphaseProxy* proxy = rb.getBroadphaseHandle();
  const int group = proxy->m_collisionFilterGroup;
  const int mask = proxy->m_collisionFilterMask;
  for (Joint* j : r.joints) {
    if (j->inWorld_) world.removeConstraint(j->rec_->constraint.get());
    j->inWorld_ = false;
  }
  world.removeRigidBody(&rb);
  rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
  world.addCollisionObject(&rb, group, mask);
  rb.forceActivationState(ISLAND_SLEEPING);
  r.resting = true;
  ++restingCount;
}

// Back among the library's bodies, awake, with the velocity a touch may have given it; so
// does every body its joints hold, and the joints come back once both ends are in.
void PhysicsWorld::Impl::Wake(RigidBody& b) {
  auto& r = *b.rec_;
  if (!r.resting) return;
  btRigidBody& rb = r.body;
  const btBroadphaseProxy* proxy = rb.getBroadphaseHandle();
  const int group = proxy ? proxy->m_collisionFilterGroup : GroupOf(b.layer_);
  const int mask =
      proxy ? proxy->m_collisionFilterMask : MaskFor(b.layer_, b.def_.detectCollisions);
  r.resting = false;
  --restingCount;
  world.removeCollisionObject(&rb);
  rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
  world.addRigidBody(&rb, group, mask);
  rb.forceActivationState(ACTIVE_TAG);
  rb.setDeactivationTime(0.0f);
  for (Joint* j : r.joints) {
    RigidBody* other = j->own_ == &b ? j->connected_ : j->own_;
    if (other) Wake(*other);
  }
  for (Joint* j : r.joints) SyncJoint(*j);
}

// Wakes every resting body that something awake and solid touched in this step.
void PhysicsWorld::Impl::WakeHitResting() {
  auto restingBody = [](const btCollisionObject* o) -> RigidBody* {
    if (o->getUserIndex() != detail::kBodyObject) return nullptr;
    auto* b = static_cast<RigidBody*>(o->getUserPointer());
    return b->rec_->resting ? b : nullptr;
  };
  auto hits = [](const btCollisionObject* o) {
    return o->isActive() && o->hasContactResponse() && !IsTriggerObject(o);
  };
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    bool touching = false;
    for (int k = 0; k < m->getNumContacts() && !touching; ++k)
      touching = m->getContactPoint(k).getDistance() <= 0.0f;
    if (!touching) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    // Waking re-adds the body, which replaces its manifolds: start the scan again.
    if (RigidBody* b = restingBody(o0); b && hits(o1)) {
      Wake(*b);
      i = -1;
    } else if (RigidBody* c = restingBody(o1); c && hits(o0)) {
      Wake(*c);
      i = -1;
    }
  }
}

// ---------------------------------------------------------------------------------------
// The step

void PhysicsWorld::Impl::RefilterHearing() {
  for (RigidBody* b : liveBodies) {
    bool changed = Hears(*b) != b->hears_;
    for (const Collider* c : b->rec_->triggers) changed = changed || Hears(*c) != c->hears_;
    if (changed) RefilterBody(*b);
  }
  for (Collider* c : liveStatics)
    if (Hears(*c) != c->hears_) RefilterStatic(*c);
}

void PhysicsWorld::FixedStep(float dt) {
  Impl& w = *impl_;
  w.Flush();
  if (scene_.EventHooksRevision() != w.hooksRevision) {
    w.hooksRevision = scene_.EventHooksRevision();
    w.RefilterHearing();
  }
  for (RigidBody* b : w.liveBodies) w.PrepareBody(*b, dt);
  for (Collider* c : w.liveStatics) w.PrepareStatic(*c);
  w.world.stepSimulation(dt, 1, dt);
  for (RigidBody* b : w.liveBodies) {
    w.HastenSleep(*b, dt);
    w.WriteBack(*b);
  }
  w.CollectTouches();
  if (w.restingCount) w.WakeHitResting();
  w.RestAsleep();
}

void PhysicsWorld::Impl::PrepareBody(RigidBody& b, float dt) {
  auto& r = *b.rec_;
  btRigidBody& rb = r.body;
  const Transform& t = b.GetTransform();

  // Where it goes this step: MovePosition first, else wherever game code put the transform.
  bool placed = false;
  if (b.moveQueued_ || b.rotateQueued_) {
    btTransform x = rb.getWorldTransform();
    if (b.moveQueued_) x.setOrigin(ToBt(b.moveTarget_));
    if (b.rotateQueued_) x.setRotation(ToBt(b.rotateTarget_));
    Wake(b);
    rb.setWorldTransform(x);
    // A kinematic body keeps its last placement, from which the library derives its velocity.
    if (b.Dynamic()) {
      rb.setInterpolationWorldTransform(x);
      rb.activate();
    }
    b.moveQueued_ = b.rotateQueued_ = false;
    b.movedThisStep_ = true;
    placed = true;
  } else if (t.WorldVersion() != b.syncedVersion_) {
    const btTransform x = ToBt(t.Position(), t.Rotation());
    Wake(b);
    rb.setWorldTransform(x);
    rb.setInterpolationWorldTransform(x);
    if (b.Dynamic()) rb.activate();
    b.syncedVersion_ = t.WorldVersion();
    placed = true;
  }

  // A new scale or placement of a collider: the body is shaped anew. A new layer alone only
  // filters it anew.
  bool refilter = LayerOf(b.GetObject()) != b.layer_;
  bool reshape = false;
  glm::vec3 ownScale(0.0f);
  bool ownScaleKnown = false;
  for (auto* list : {&r.solids, &r.triggers}) {
    for (Collider* c : *list) {
      if (c->isTrigger_ && LayerOf(c->GetObject()) != c->layer_) refilter = true;
      const std::uint64_t version = c->GetTransform().WorldVersion();
      if (version == c->seenVersion_) continue;
      // One on the body's own object moved with the body: only a new scale changes it.
      if (&c->GetObject() == &b.GetObject()) {
        if (!ownScaleKnown) ownScale = t.LossyScale(), ownScaleKnown = true;
        if (Near(ownScale, c->rec_->scale)) {
          c->seenVersion_ = version;
          continue;
        }
      }
      if (PlaceInBody(*c, t.Position(), t.Rotation())) reshape = true;
    }
  }
  if (reshape)
    RebuildBody(b);
  else if (refilter)
    RefilterBody(b);

  if (b.Dynamic()) {
    if (r.resting &&
        !(IsZeroVec(b.force_) && IsZeroVec(b.torque_) && IsZeroVec(b.angularAcceleration_)))
      Wake(b);
    if (!IsZeroVec(b.force_)) {
      rb.applyCentralForce(ToBt(b.force_));
      rb.activate();
    }
    if (!IsZeroVec(b.torque_)) {
      rb.applyTorque(ToBt(b.torque_));
      rb.activate();
    }
    if (!IsZeroVec(b.angularAcceleration_)) {
      rb.setAngularVelocity(rb.getAngularVelocity() + ToBt(b.angularAcceleration_ * dt));
      rb.activate();
    }
  }
  b.force_ = b.torque_ = b.angularAcceleration_ = glm::vec3(0.0f);
  // Trigger volumes follow a body that moved: placed now, or simulated in the last step.
  const bool moved = placed || (b.Dynamic() && (r.awakeBeforeStep || rb.isActive()));
  r.awakeBeforeStep = rb.isActive();
  r.velocityBeforeStep = rb.getLinearVelocity();
  if (moved && !reshape && !refilter)
    for (Collider* c : r.triggers)
      c->rec_->object.setWorldTransform(rb.getWorldTransform() * c->rec_->local);
}

void PhysicsWorld::Impl::PrepareStatic(Collider& c) {
  const Transform& t = c.GetTransform();
  if (LayerOf(c.GetObject()) != c.layer_) RefilterStatic(c);
  if (t.WorldVersion() == c.seenVersion_) return;
  c.seenVersion_ = t.WorldVersion();
  auto& cr = *c.rec_;
  const glm::vec3 scale = t.LossyScale();
  if (!Near(scale, cr.scale)) {
    cr.scale = scale;
    cr.shape->setLocalScaling(ToBt(c.ScalingFor(scale)));
  }
  const btTransform to = ToBt(t.TransformPoint(c.center_), t.Rotation());
  // Bodies asleep on it would otherwise hang in the air; a plane slid along itself (a
  // ground that follows a moving object) is the same plane. Woken before its box moves,
  // which drops the pairs that tell who rests on it.
  if (!c.isTrigger_ && !SamePlane(c, cr.object.getWorldTransform(), to)) WakeTouching(cr.object);
  cr.object.setWorldTransform(to);
  world.updateSingleAabb(&cr.object);
}

// The library puts a body to sleep after gDeactivationTime of slow motion, one delay for
// all; a body with a shorter one runs its clock faster while it counts.
void PhysicsWorld::Impl::HastenSleep(RigidBody& b, float dt) {
  btRigidBody& rb = b.rec_->body;
  const float delay = b.def_.sleepDelaySec;
  if (!b.Dynamic() || delay >= gDeactivationTime || rb.getActivationState() != ACTIVE_TAG ||
      rb.getDeactivationTime() <= 0.0f)
    return;
  rb.setDeactivationTime(rb.getDeactivationTime() +
                         dt * (gDeactivationTime / std::max(delay, dt) - 1.0f));
}

void PhysicsWorld::Impl::WriteBack(RigidBody& b) {
  auto& r = *b.rec_;
  const btRigidBody& rb = r.body;
  if (b.Dynamic() ? !(r.awakeBeforeStep || rb.isActive() || b.movedThisStep_) : !b.movedThisStep_)
    return;
  b.movedThisStep_ = false;
  Transform& t = b.GetTransform();
  const btTransform& x = rb.getWorldTransform();
  t.SetPositionAndRotation(FromBt(x.getOrigin()), FromBt(x.getRotation()));
  b.syncedVersion_ = t.WorldVersion();
  // Colliders on the body's own object moved with it, not relative to it.
  SceneObject* own = &b.GetObject();
  for (auto* list : {&r.solids, &r.triggers})
    for (Collider* c : *list)
      if (&c->GetObject() == own) c->seenVersion_ = b.syncedVersion_;
}

// ---------------------------------------------------------------------------------------
// Touches: this step's pairs against the last step's

Collider* PhysicsWorld::Impl::Resolve(const btCollisionObject* object, int childIndex) const {
  switch (object->getUserIndex()) {
    case detail::kColliderObject:
      return static_cast<Collider*>(object->getUserPointer());
    case detail::kBodyObject: {
      const auto& r = *static_cast<RigidBody*>(object->getUserPointer())->rec_;
      if (r.solids.empty()) return nullptr;
      if (!r.usesCompound) return r.solids[0];
      return childIndex >= 0 && childIndex < static_cast<int>(r.solids.size())
                 ? r.solids[childIndex]
                 : nullptr;
    }
    default:
      return nullptr;
  }
}

Collider* PhysicsWorld::Impl::Live(std::uint32_t id, std::uint32_t epoch) const {
  const ColliderSlot& s = colliders[id];
  return s.collider && s.epoch == epoch && s.collider->inWorld_ && s.collider->IsActiveAndEnabled()
             ? s.collider
             : nullptr;
}

void PhysicsWorld::Impl::CollectTouches() {
  current.clear();
  for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    bool touching = false;
    for (int k = 0; k < points && !touching; ++k)
      touching = m->getContactPoint(k).getDistance() <= 0.0f;
    const btManifoldPoint& p = m->getContactPoint(0);
    Collider* c0 = Resolve(m->getBody0(), p.m_index0);
    Collider* c1 = Resolve(m->getBody1(), p.m_index1);
    if (!c0 || !c1 || c0 == c1) continue;
    const bool lowIsBody0 = c0->id_ < c1->id_;
    const Collider* lo = lowIsBody0 ? c0 : c1;
    const Collider* hi = lowIsBody0 ? c1 : c0;
    current.push_back(
        Pair{(std::uint64_t(lo->id_) << 32) | hi->id_,
             (std::uint64_t(colliders[lo->id_].epoch) << 32) | colliders[hi->id_].epoch, m,
             touching, lo->isTrigger_ || hi->isTrigger_, lowIsBody0});
  }
  std::sort(current.begin(), current.end());

  // Merge walk: in both lists the touch goes on; only now it began; only before it ended.
  kept.clear();
  std::size_t i = 0, j = 0;
  while (i < previous.size() || j < current.size()) {
    if (j < current.size() && j + 1 < current.size() && current[j] == current[j + 1]) {
      current[j + 1].touching = current[j + 1].touching || current[j].touching;
      ++j;
      continue;
    }
    if (j >= current.size() || (i < previous.size() && previous[i] < current[j])) {
      Ended(previous[i++]);
    } else if (i >= previous.size() || current[j] < previous[i]) {
      if (current[j].touching) Began(current[j]);
      ++j;
    } else {
      kept.push_back(current[j]);
      ++i, ++j;
    }
  }
  previous.swap(kept);
}

void PhysicsWorld::Impl::Began(const Pair& p) {
  kept.push_back(p);
  Event e{};
  e.a = std::uint32_t(p.ids >> 32);
  e.b = std::uint32_t(p.ids);
  e.epochA = std::uint32_t(p.epochs >> 32);
  e.epochB = std::uint32_t(p.epochs);
  if (p.trigger) {
    e.kind = Event::Kind::TriggerEnter;
    events.push_back(e);
    return;
  }
  e.kind = Event::Kind::Contact;
  // The library's normal points from body1 toward body0.
  const btPersistentManifold& m = *p.manifold;
  const float toA = p.lowIsBody0 ? 1.0f : -1.0f;
  for (int k = 0; k < m.getNumContacts() && e.pointCount < Contact::kMaxPoints; ++k) {
    const btManifoldPoint& mp = m.getContactPoint(k);
    if (mp.getDistance() > 0.0f) continue;
    e.points[e.pointCount++] =
        ContactPoint{FromBt((mp.getPositionWorldOnA() + mp.getPositionWorldOnB()) * 0.5f),
                     FromBt(mp.m_normalWorldOnB) * toA, mp.getDistance()};
  }
  auto velocityOf = [this](std::uint32_t id) {
    const RigidBody* body = colliders[id].collider->body_;
    return body ? FromBt(body->IsKinematic() ? body->rec_->body.getLinearVelocity()
                                             : body->rec_->velocityBeforeStep)
                : glm::vec3(0.0f);
  };
  e.relativeVelocity = velocityOf(e.a) - velocityOf(e.b);
  events.push_back(e);
}

void PhysicsWorld::Impl::Ended(const Pair& p) {
  if (!p.trigger) return;
  Event e{};
  e.kind = Event::Kind::TriggerExit;
  e.a = std::uint32_t(p.ids >> 32);
  e.b = std::uint32_t(p.ids);
  e.epochA = std::uint32_t(p.epochs >> 32);
  e.epochB = std::uint32_t(p.epochs);
  // A collider that left the world (switched off, destroyed) since ends its touches silently.
  if (!Live(e.a, e.epochA) || !Live(e.b, e.epochB)) return;
  events.push_back(e);
}

// ---------------------------------------------------------------------------------------
// Events

namespace {

// Calls `fn` for each live, started component of `object` while both colliders still take
// part; a handler may switch either off.
template <class StillOn, class Fn>
void Deliver(SceneObject& object, StillOn&& stillOn, Fn&& fn) {
  const auto& components = object.Components();
  for (std::size_t i = 0; i < components.size(); ++i) {
    if (!stillOn()) return;
    Component* c = components[i].get();
    if (c->IsActiveAndEnabled() && c->Started()) fn(*c);
  }
}

}  // namespace

void PhysicsWorld::DispatchEvents() {
  Impl& w = *impl_;
  // Handlers may query the world (which applies pending switches) but never step it, so the
  // list only grows in FixedStep.
  for (std::size_t n = 0; n < w.events.size(); ++n) {
    const Impl::Event e = w.events[n];
    for (int side = 0; side < 2; ++side) {
      const std::uint32_t me = side == 0 ? e.a : e.b, other = side == 0 ? e.b : e.a;
      const std::uint32_t myEpoch = side == 0 ? e.epochA : e.epochB,
                          otherEpoch = side == 0 ? e.epochB : e.epochA;
      auto stillOn = [&] { return w.Live(me, myEpoch) && w.Live(other, otherEpoch); };
      if (!stillOn()) continue;
      Collider& mine = *w.colliders[me].collider;
      Collider& theirs = *w.colliders[other].collider;
      Contact contact;
      if (e.kind == Impl::Event::Kind::Contact) {
        contact.collider = &theirs;
        contact.thisCollider = &mine;
        contact.rigidbody = theirs.body_;
        contact.pointCount = e.pointCount;
        const float flip = side == 0 ? 1.0f : -1.0f;
        for (int k = 0; k < e.pointCount; ++k) {
          contact.points[k] = e.points[k];
          contact.points[k].normal *= flip;
        }
        contact.relativeVelocity = e.relativeVelocity * flip;
      }
      auto call = [&](Component& c) {
        switch (e.kind) {
          case Impl::Event::Kind::TriggerEnter:
            c.OnTriggerEnter(theirs);
            break;
          case Impl::Event::Kind::TriggerExit:
            c.OnTriggerExit(theirs);
            break;
          case Impl::Event::Kind::Contact:
            c.OnContact(contact);
            break;
        }
      };
      // The collider's own object hears it, and its body's object when that is another one.
      SceneObject& object = mine.GetObject();
      RigidBody* body = mine.body_;
      Deliver(object, stillOn, call);
      if (body && &body->GetObject() != &object && stillOn())
        Deliver(body->GetObject(), stillOn, call);
    }
  }
  w.events.clear();
}

// ---------------------------------------------------------------------------------------
// Settings and queries

glm::vec3 PhysicsWorld::Gravity() const { return FromBt(impl_->world.getGravity()); }

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
  impl_->world.setGravity(ToBt(gravity));
  for (RigidBody* b : impl_->liveBodies) {
    if (b->UseGravity() && b->Dynamic()) {
      b->rec_->body.setGravity(ToBt(gravity));
      b->rec_->body.activate();
    }
  }
}

int PhysicsWorld::SolverIterations() const { return impl_->world.getSolverInfo().m_numIterations; }

void PhysicsWorld::SetSolverIterations(int iterations) {
  impl_->world.getSolverInfo().m_numIterations = std::max(1, iterations);
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    Log::Error("physics", "SetLayerCollision: layers go from 0 to 31");
    return;
  }
  Impl& w = *impl_;
  auto set = [&](int from, int to) {
    if (collide)
      w.layerMasks[from] |= 1u << to;
    else
      w.layerMasks[from] &= ~(1u << to);
  };
  set(a, b);
  set(b, a);
  // Whatever is in the world is filtered anew.
  for (RigidBody* body : w.liveBodies) w.RefilterBody(*body);
  for (Collider* c : w.liveStatics) w.RefilterStatic(*c);
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (impl_->layerMasks[a] >> b) & 1u;
}

std::uint32_t PhysicsWorld::CollisionMask(int layer) const {
  return layer < 0 || layer > 31 ? 0u : impl_->layerMasks[layer];
}

std::size_t PhysicsWorld::BodiesTakingPart() const { return impl_->liveBodies.size(); }
std::size_t PhysicsWorld::StaticCollidersTakingPart() const { return impl_->liveStatics.size(); }
std::size_t PhysicsWorld::BodiesResting() const { return impl_->restingCount; }

struct PhysicsWorld::Impl::OverlapCallback : btCollisionWorld::ContactResultCallback {
  const PhysicsWorld::Impl* impl;
  const btCollisionObject* probe;
  std::vector<Collider*>* out;
  std::uint32_t stamp;
  bool includeTriggers;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!ContactResultCallback::needsCollision(proxy)) return false;
    return includeTriggers ||
           !IsTriggerObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    if (cp.getDistance() > 0.0f) return 0;
    const bool probeIs0 = w0->getCollisionObject() == probe;
    Collider* c =
        impl->Resolve((probeIs0 ? w1 : w0)->getCollisionObject(), probeIs0 ? index1 : index0);
    if (!c || c->queryStamp_ == stamp) return 0;
    c->queryStamp_ = stamp;
    out->push_back(c);
    return 0;
  }
};

struct PhysicsWorld::Impl::RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {}
  const PhysicsWorld::Impl* impl = nullptr;
  bool includeTriggers = false;
  Collider* hit = nullptr;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
    return includeTriggers ||
           !IsTriggerObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                           bool normalInWorldSpace) override {
    const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    hit = impl->Resolve(result.m_collisionObject, child);
    return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
  }
};

int PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& out,
                                std::uint32_t layerMask, bool includeTriggers) {
  Impl& w = *impl_;
  w.Flush();
  out.clear();
  if (radius <= 0.0f) return 0;
  if (++w.queryStamp == 0) ++w.queryStamp;  // 0 is what a fresh collider holds
  w.probeShape.setUnscaledRadius(radius);
  w.probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  Impl::OverlapCallback cb;
  cb.m_collisionFilterGroup = -1;
  cb.m_collisionFilterMask = static_cast<int>(layerMask);
  cb.impl = &w;
  cb.probe = &w.probe;
  cb.out = &out;
  cb.stamp = w.queryStamp;
  cb.includeTriggers = includeTriggers;
  w.world.contactTest(&w.probe, cb);
  return static_cast<int>(out.size());
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           RaycastHit& hit, std::uint32_t layerMask, bool includeTriggers) {
  Impl& w = *impl_;
  w.Flush();
  const float len = glm::length(direction);
  if (len < 1e-6f || maxDistance <= 0.0f) return false;
  const glm::vec3 to = origin + direction / len * maxDistance;
  Impl::RayCallback cb(ToBt(origin), ToBt(to));
  cb.m_collisionFilterGroup = -1;
  cb.m_collisionFilterMask = static_cast<int>(layerMask);
  cb.impl = &w;
  cb.includeTriggers = includeTriggers;
  w.world.rayTest(ToBt(origin), ToBt(to), cb);
  if (!cb.hasHit() || !cb.hit) return false;
  hit.collider = cb.hit;
  hit.rigidbody = cb.hit->body_;
  hit.point = FromBt(cb.m_hitPointWorld);
  hit.normal = FromBt(cb.m_hitNormalWorld);
  hit.distance = cb.m_closestHitFraction * maxDistance;
  return true;
}

struct PhysicsWorld::Impl::AllRayCallback : btCollisionWorld::RayResultCallback {
  const PhysicsWorld::Impl* impl = nullptr;
  bool includeTriggers = false;
  btVector3 from, to;
  float length = 0.0f;
  std::vector<RaycastHit>* out = nullptr;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!RayResultCallback::needsCollision(proxy)) return false;
    return includeTriggers ||
           !IsTriggerObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                           bool normalInWorldSpace) override {
    const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = impl->Resolve(result.m_collisionObject, child);
    if (!c) return 1.0f;
    const float distance = result.m_hitFraction * length;
    const btVector3 n =
        normalInWorldSpace
            ? result.m_hitNormalLocal
            : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    RaycastHit hit{c, c->body_, FromBt(from.lerp(to, result.m_hitFraction)), FromBt(n), distance};
    std::vector<RaycastHit>& list = *out;
    // A compound reports each child it crosses: keep the collider's nearest point.
    for (RaycastHit& h : list)
      if (h.collider == c) {
        if (distance < h.distance) h = hit;
        return 1.0f;
      }
    if (list.size() < list.capacity()) {
      list.push_back(hit);
    } else if (!list.empty() && distance < list.back().distance) {
      list.back() = hit;
    } else {
      return 1.0f;
    }
    // Kept sorted as it fills, so a full list drops its farthest hit.
    for (std::size_t i = list.size() - 1; i > 0 && list[i].distance < list[i - 1].distance; --i)
      std::swap(list[i], list[i - 1]);
    return 1.0f;
  }
};

int PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                             std::vector<RaycastHit>& out, std::uint32_t layerMask,
                             bool includeTriggers) {
  Impl& w = *impl_;
  w.Flush();
  out.clear();
  const float len = glm::length(direction);
  if (len < 1e-6f || maxDistance <= 0.0f) return 0;
  if (out.capacity() == 0) out.reserve(16);
  const glm::vec3 to = origin + direction / len * maxDistance;
  Impl::AllRayCallback cb;
  cb.m_collisionFilterGroup = -1;
  cb.m_collisionFilterMask = static_cast<int>(layerMask);
  cb.impl = &w;
  cb.includeTriggers = includeTriggers;
  cb.from = ToBt(origin);
  cb.to = ToBt(to);
  cb.length = maxDistance;
  cb.out = &out;
  w.world.rayTest(cb.from, cb.to, cb);
  return static_cast<int>(out.size());
}

}  // namespace dh
