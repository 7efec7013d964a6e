/*
 * Runs a Box2D world in fixed steps and hands its touches to components. FixedStep retires bodies,
 * lets the live ones and the static colliders catch up, steps, and runs AfterStep; Box2D's
 * listener callbacks record events meanwhile, and DispatchEvents delivers them once the world is
 * unlocked. Live bodies and static colliders sit in dense lists, each member holding its own
 * index, so joining and leaving take constant time.
 */
#include "platform/physics/Physics2DWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/physics/internal/Physics2DInternal.h"

namespace dh {
namespace detail {

// Reads a column-major matrix. The scales are lengths and so carry no sign: X scaled by -1 comes
// out as half a turn at scale 1.
Frame2D FrameOf(const glm::mat4& m) {
  Frame2D f;
  f.position = {m[3][0], m[3][1]};
  f.z = m[3][2];
  f.angle = std::atan2(m[0][1], m[0][0]);
  f.scale = {glm::length(glm::vec2(m[0][0], m[0][1])), glm::length(glm::vec2(m[1][0], m[1][1]))};
  return f;
}

// Box2D lists a contact as soon as the fixtures' boxes overlap, so bodies that are merely near are
// woken too.
void WakeTouching(b2Body& body) {
  for (b2ContactEdge* e = body.GetContactList(); e; e = e->next) e->other->SetAwake(true);
}

}  // namespace detail

namespace {

using Impl = Physics2DWorld::Impl;

constexpr std::size_t kInitialEvents = 1024;

Collider2D* ColliderOf(b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

template <class T>
void GrowFor(std::vector<T*>& list, std::size_t count) {
  // At least doubling keeps one-by-one creation from reallocating each time: at capacity 4, a
  // count of 5 reserves 8.
  if (list.capacity() < count) list.reserve(std::max(count, list.capacity() * 2));
}

}  // namespace

Impl::Impl() : world(b2Vec2(0.0f, -9.81f)) {
  world.SetContactListener(this);
  events.reserve(kInitialEvents);
}

void Impl::BeginContact(b2Contact* contact) { Record(*contact, true); }

void Impl::EndContact(b2Contact* contact) {
  // Outside the step an end only comes from switching a body or collider off, which sends
  // no exit.
  if (world.IsLocked()) Record(*contact, false);
}

void Impl::Record(b2Contact& contact, bool begin) {
  b2Fixture* fa = contact.GetFixtureA();
  b2Fixture* fb = contact.GetFixtureB();
  bool trigger = fa->IsSensor() || fb->IsSensor();
  if (!begin && !trigger) return;  // solid touches only report their start
  Collider2D* a = ColliderOf(fa);
  Collider2D* b = ColliderOf(fb);
  Kind kind = trigger ? (begin ? Kind::TriggerEnter : Kind::TriggerExit) : Kind::Contact;
  events.push_back({a, b, a->generation_, b->generation_, kind});
}

// Room is made at creation, so that switching a body on later does not allocate in AddBody.
void Impl::NoteBodyCreated() {
  GrowFor(bodies, ++bodiesCreated);
  GrowFor(retiring, bodiesCreated);
}
void Impl::NoteColliderCreated() { GrowFor(statics, ++collidersCreated); }

void Impl::AddBody(RigidBody2D& rb) {
  if (rb.liveIndex_ >= 0) return;
  rb.liveIndex_ = static_cast<int>(bodies.size());
  bodies.push_back(&rb);
}

// The last body fills the gap: removing A from A, B, C leaves C, B. This reorders the list, so it
// must not happen while FixedStep walks it. The -1 is written last because rb may itself be the
// last body.
void Impl::RemoveBody(RigidBody2D& rb) {
  if (rb.liveIndex_ < 0) return;
  RigidBody2D* last = bodies.back();
  bodies[static_cast<std::size_t>(rb.liveIndex_)] = last;
  last->liveIndex_ = rb.liveIndex_;
  bodies.pop_back();
  rb.liveIndex_ = -1;
}

void Impl::AddStatic(Collider2D& c) {
  if (c.staticIndex_ >= 0) return;
  c.staticIndex_ = static_cast<int>(statics.size());
  statics.push_back(&c);
}

void Impl::RemoveStatic(Collider2D& c) {
  if (c.staticIndex_ < 0) return;
  Collider2D* last = statics.back();
  statics[static_cast<std::size_t>(c.staticIndex_)] = last;
  last->staticIndex_ = c.staticIndex_;
  statics.pop_back();
  c.staticIndex_ = -1;
}

Physics2DWorld::Physics2DWorld(Scene&) : impl_(std::make_unique<Impl>()) {}

Physics2DWorld::~Physics2DWorld() = default;

glm::vec2 Physics2DWorld::Gravity() const { return detail::FromB2(impl_->world.GetGravity()); }
void Physics2DWorld::SetGravity(glm::vec2 gravity) {
  impl_->world.SetGravity(detail::ToB2(gravity));
}
std::size_t Physics2DWorld::BodiesTakingPart() const { return impl_->bodies.size(); }
std::size_t Physics2DWorld::StaticCollidersTakingPart() const { return impl_->statics.size(); }

void Physics2DWorld::FixedStep(float dt) {
  Impl& w = *impl_;
  w.events.clear();
  for (RigidBody2D* rb : w.retiring) rb->Retire();
  w.retiring.clear();
  // Catch up with game code first: moved transforms, queued moves, moved static colliders.
  for (RigidBody2D* rb : w.bodies) rb->BeforeStep(dt);
  for (Collider2D* c : w.statics) c->SyncStatic();
  // With no body taking part that can move, a step changes nothing; skipping it spares Box2D
  // its walk over every body it holds, the pooled switched-off ones included.
  bool anyCanMove = false;
  for (const RigidBody2D* rb : w.bodies)
    if (rb->Type() != BodyType2D::Static && rb->Simulated()) {
      anyCanMove = true;
      break;
    }
  // Box2D finds touches only inside Step, so a skipped step records no events.
  if (anyCanMove) w.world.Step(dt, w.velocityIterations, w.positionIterations);
  for (RigidBody2D* rb : w.bodies) rb->AfterStep();
}

namespace {

void Call(Component& c, Impl::Kind kind, Collider2D& other) {
  switch (kind) {
    case Impl::Kind::TriggerEnter:
      c.OnTriggerEnter2D(other);
      break;
    case Impl::Kind::TriggerExit:
      c.OnTriggerExit2D(other);
      break;
    case Impl::Kind::Contact:
      c.OnContact2D(other);
      break;
  }
}

}  // namespace

// Still switched on, with the same fixtures, on a body that is still simulated.
bool Physics2DWorld::TakesPart(const Collider2D& c, std::uint32_t generation) {
  // An event recorded at generation 3 is dropped once the collider is at 4; a collider without a
  // body needs only the first two tests.
  return c.IsActiveAndEnabled() && generation == c.generation_ &&
         (!c.body_ || c.body_->liveIndex_ >= 0);
}

void Physics2DWorld::DispatchEvents() {
  Impl& w = *impl_;
  // Handlers cannot add events (no step runs meanwhile), so the list stays put.
  for (std::size_t i = 0; i < w.events.size(); ++i) {
    const Impl::Event e = w.events[i];
    auto bothTakePart = [&e] {
      return TakesPart(*e.a, e.generationA) && TakesPart(*e.b, e.generationB);
    };
    for (int side = 0; side < 2; ++side) {
      Collider2D& self = side == 0 ? *e.a : *e.b;
      Collider2D& other = side == 0 ? *e.b : *e.a;
      const auto& components = self.GetObject().Components();
      // Indexed, with the size read anew each time, so that a handler may add components to this
      // object.
      for (std::size_t k = 0; k < components.size(); ++k) {
        if (!bothTakePart()) break;
        Component& c = *components[k];
        // An event is not kept for later: a component not yet started misses it.
        if (c.IsActiveAndEnabled() && c.Started()) Call(c, e.kind, other);
      }
    }
  }
  w.events.clear();
}

}  // namespace dh
