/*
 * Drives a Box2D body that exists only while it is needed. EnsureBody creates it disabled,
 * RefreshTakingPart switches it in and out of the simulation, and Retire destroys one that stayed
 * out with no colliders, saving its velocities and mass for the getters and for the next
 * EnsureBody. Around each step, BeforeStep carries transform changes and queued moves into the
 * body and AfterStep writes the result back. syncedVersion_ is what tells a transform moved by
 * game code from one written here, so each write to the transform must be followed by recording
 * its version.
 */
#include "platform/physics/RigidBody2D.h"

#include <cmath>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/internal/Physics2DInternal.h"

namespace dh {

using detail::B2;
using detail::Frame2D;
using detail::FrameOf;
using detail::FromB2;
using detail::Opaque;
using detail::ToB2;

namespace {

// Below these a transform still "matches" its body: writing a position into a child's
// transform and reading it back is not exact.
constexpr float kMoveEpsilon = 1e-3f;
// In radians, like the library's angles.
constexpr float kAngleEpsilon = 1e-4f;
// Larger differences rebuild every collider on the body, so rounding noise must stay below this.
constexpr float kScaleEpsilon = 1e-5f;

b2BodyType LibraryType(BodyType2D type) {
  switch (type) {
    case BodyType2D::Dynamic:
      return b2_dynamicBody;
    case BodyType2D::Kinematic:
      return b2_kinematicBody;
    case BodyType2D::Static:
      return b2_staticBody;
  }
  return b2_dynamicBody;
}

}  // namespace

RigidBody2D::RigidBody2D(RigidBody2DDef def) : def_(def) {}

RigidBody2D::~RigidBody2D() {
  // The world's list holds a plain pointer, which must not outlive this object.
  if (retirePending_) std::erase(world_->GetImpl().retiring, this);
  if (!body_) return;
  Physics2DWorld::Impl& w = world_->GetImpl();
  w.RemoveBody(*this);
  // The body takes its fixtures with it: its colliders forget them first, and those still
  // switched on find their next body (or become static) afterwards.
  Collider2D* orphans = nullptr;
  // The head moves on before ForgetBody, and stillOn is read before it too. nextOnBody_ then
  // serves as the link of the orphans list.
  while (Collider2D* c = colliders_) {
    colliders_ = c->nextOnBody_;
    bool stillOn = c->IsActiveAndEnabled();
    c->ForgetBody();
    if (stillOn) {
      c->nextOnBody_ = orphans;
      orphans = c;
    }
  }
  // The contacts end with the body, so whatever touches it has to be found before it is destroyed.
  detail::WakeTouching(*B2(body_));
  w.world.DestroyBody(B2(body_));
  body_ = nullptr;
  while (Collider2D* c = orphans) {
    // Taken off this list before Attach, because the same field links a collider into the list of
    // its next body.
    orphans = c->nextOnBody_;
    c->nextOnBody_ = nullptr;
    c->Attach();
  }
}

void RigidBody2D::EnsureBody() {
  if (body_) return;
  // Retiring keeps world_, so a body created again later is not counted as new.
  const bool first = !world_;
  world_ = &GetScene().System<Physics2DWorld>();
  Physics2DWorld::Impl& w = world_->GetImpl();
  Frame2D f = FrameOf(GetTransform().LocalToWorld());
  b2BodyDef def;
  def.type = LibraryType(def_.type);
  def.position = ToB2(f.position);
  def.angle = f.angle;
  def.gravityScale = def_.gravityScale;
  def.linearDamping = def_.linearDamping;
  def.angularDamping = def_.angularDamping;
  def.fixedRotation = def_.fixedRotation;
  def.bullet = def_.bullet;
  // It stays out of the simulation until RefreshTakingPart enables it.
  def.enabled = false;
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
  body_ = Opaque(w.world.CreateBody(&def));
  syncedScale_ = f.scale;
  if (first) w.NoteBodyCreated();
  ApplyMass();
  // A retired body comes back with the velocities it left with.
  if (retired_) {
    B2(body_)->SetLinearVelocity(ToB2(retiredVelocity_));
    B2(body_)->SetAngularVelocity(retiredAngularVelocity_);
    retired_ = false;
  }
  // A body made only to serve a setter is given up again at the next step, unless it takes part or
  // has colliders by then.
  if (liveIndex_ < 0) QueueRetire();
}

void RigidBody2D::QueueRetire() {
  // Keeps the body in the list at most once, so the destructor and Retire deal with a single
  // entry.
  if (retirePending_) return;
  retirePending_ = true;
  world_->GetImpl().retiring.push_back(this);
}

// At the start of the world's step: still out, and no collider on it.
void RigidBody2D::Retire() {
  retirePending_ = false;
  // The body may have been enabled or given a collider since it was queued, in which case it
  // stays.
  if (!body_ || liveIndex_ >= 0 || colliders_) return;
  b2Body& b = *B2(body_);
  retiredVelocity_ = FromB2(b.GetLinearVelocity());
  retiredAngularVelocity_ = b.GetAngularVelocity();
  retiredMass_ = b.GetMass();
  world_->GetImpl().world.DestroyBody(&b);
  body_ = nullptr;
  retired_ = true;
}

void RigidBody2D::OnCreate() { EnsureBody(); }
void RigidBody2D::OnEnable() { RefreshTakingPart(); }
void RigidBody2D::OnDisable() { RefreshTakingPart(); }

void RigidBody2D::RefreshTakingPart() {
  EnsureBody();
  bool want = IsActiveAndEnabled() && def_.simulated;
  // liveIndex_ is negative while the body is out. Returning when nothing changes lets the enable,
  // disable and simulated paths all call this freely.
  if (want == (liveIndex_ >= 0)) return;
  b2Body& b = *B2(body_);
  Physics2DWorld::Impl& w = world_->GetImpl();
  if (want) {
    // Placed while still disabled, so its shapes enter the broad phase where the transform is now.
    PlaceAtTransform();
    b.SetEnabled(true);
    if (def_.type != BodyType2D::Static) b.SetAwake(true);
    w.AddBody(*this);
  } else {
    w.RemoveBody(*this);
    // What rested on it falls; the library would leave it asleep in the air.
    detail::WakeTouching(b);
    // Disabling destroys the contacts, so the waking above has to come first.
    b.SetEnabled(false);
    // A move still waiting is dropped, so the body comes back where its transform is.
    moveQueued_ = false;
    QueueRetire();
  }
}

void RigidBody2D::PlaceAtTransform() {
  Transform& t = GetTransform();
  Frame2D f = FrameOf(t.LocalToWorld());
  B2(body_)->SetTransform(ToB2(f.position), f.angle);
  syncedVersion_ = t.WorldVersion();
  syncedZ_ = f.z;
  if (std::abs(f.scale.x - syncedScale_.x) > kScaleEpsilon ||
      std::abs(f.scale.y - syncedScale_.y) > kScaleEpsilon) {
    syncedScale_ = f.scale;
    RebuildColliders();
  }
}

void RigidBody2D::ApplyMass() {
  b2Body& b = *B2(body_);
  if (b.GetType() != b2_dynamicBody) return;
  // Starts again from the shapes' own mass, so repeated calls never scale an earlier result. With
  // a requested mass of zero or less, that is the final mass.
  b.ResetMassData();
  if (def_.mass <= 0.0f) return;
  b2MassData md;
  b.GetMassData(&md);
  // Keep the shapes' spread of mass, scaled to the mass asked for.
  md.I = md.mass > 0.0f ? md.I * (def_.mass / md.mass) : 0.0f;
  md.mass = def_.mass;
  b.SetMassData(&md);
}

void RigidBody2D::RebuildColliders() {
  for (Collider2D* c = colliders_; c; c = c->nextOnBody_) c->Reshape();
  // New shapes change the computed mass, so it is applied after all of them are rebuilt.
  ApplyMass();
}

void RigidBody2D::BeforeStep(float dt) {
  b2Body& b = *B2(body_);
  // Done before a queued move, whose distance must be measured from the teleported position.
  if (GetTransform().WorldVersion() != syncedVersion_) SyncFromTransform();
  if (moveQueued_) {
    velocityBeforeMove_ = FromB2(b.GetLinearVelocity());
    glm::vec2 to = moveTarget_ - FromB2(b.GetPosition());
    // The speed that covers the distance in one step: 0.5 m with dt 0.02 gives 25 m/s. Travelling
    // instead of teleporting lets the body meet what lies between. dt must not be zero.
    b.SetLinearVelocity(ToB2(to / dt));
    b.SetAwake(true);
  }
  // Read after the wake above, so a moved body counts as awake and AfterStep writes it back.
  awakeBeforeStep_ = b.IsAwake();
}

void RigidBody2D::SyncFromTransform() {
  Transform& t = GetTransform();
  Frame2D f = FrameOf(t.LocalToWorld());
  b2Body& b = *B2(body_);
  syncedZ_ = f.z;
  glm::vec2 d = f.position - FromB2(b.GetPosition());
  // The body's angle can run past a full turn while the transform's does not: 370 against 10
  // degrees counts as no turn.
  float turn = std::remainder(f.angle - b.GetAngle(), 2.0f * b2_pi);
  if (std::abs(d.x) > kMoveEpsilon || std::abs(d.y) > kMoveEpsilon ||
      std::abs(turn) > kAngleEpsilon) {
    // Game code moved the object: teleport, keeping the velocity, and wake what it left
    // and what it meets.
    detail::WakeTouching(b);
    b.SetTransform(ToB2(f.position), f.angle);
    detail::WakeTouching(b);
    if (def_.type != BodyType2D::Static) b.SetAwake(true);
  }
  // Recorded even when the difference was too small to teleport, so the same change is not
  // examined again each step.
  syncedVersion_ = t.WorldVersion();
  if (std::abs(f.scale.x - syncedScale_.x) > kScaleEpsilon ||
      std::abs(f.scale.y - syncedScale_.y) > kScaleEpsilon) {
    syncedScale_ = f.scale;
    RebuildColliders();
  }
}

void RigidBody2D::AfterStep() {
  b2Body& b = *B2(body_);
  if (moveQueued_) {
    moveQueued_ = false;
    // The travelling speed was only for this step; the body gets back the velocity it had before.
    b.SetLinearVelocity(ToB2(velocityBeforeMove_));
  }
  if (def_.type == BodyType2D::Static) return;
  // A body that fell asleep in this step still moved in it.
  if (!awakeBeforeStep_ && !b.IsAwake()) return;
  Transform& t = GetTransform();
  const b2Vec2& p = b.GetPosition();
  // The simulation has no depth, so z stays as last read from the transform.
  glm::vec3 position(p.x, p.y, syncedZ_);
  // With fixed rotation the transform's rotation is left as game code set it.
  if (def_.fixedRotation)
    t.SetPosition(position);
  else
    t.SetPositionAndRotation(position, glm::angleAxis(b.GetAngle(), kForward));
  // The write above changed the version; without recording it, the next BeforeStep would take it
  // for a move by game code.
  syncedVersion_ = t.WorldVersion();
}

void RigidBody2D::SetType(BodyType2D type) {
  def_.type = type;
  EnsureBody();
  B2(body_)->SetType(LibraryType(type));
  // The library recomputes the mass from the shapes when the type changes, so the requested mass
  // is put back.
  ApplyMass();
}

glm::vec2 RigidBody2D::Velocity() const {
  // Reading never creates a body: a retired one answers from its saved values.
  if (!body_) return retired_ ? retiredVelocity_ : glm::vec2(0.0f);
  return FromB2(B2(body_)->GetLinearVelocity());
}

void RigidBody2D::SetVelocity(glm::vec2 velocity) {
  EnsureBody();
  B2(body_)->SetLinearVelocity(ToB2(velocity));
}

float RigidBody2D::Speed() const { return glm::length(Velocity()); }

float RigidBody2D::AngularVelocity() const {
  if (!body_) return retired_ ? glm::degrees(retiredAngularVelocity_) : 0.0f;
  // Degrees for callers, radians in the library and in the saved value.
  return glm::degrees(B2(body_)->GetAngularVelocity());
}

void RigidBody2D::SetAngularVelocity(float degPerSec) {
  EnsureBody();
  B2(body_)->SetAngularVelocity(glm::radians(degPerSec));
}

void RigidBody2D::AddForce(glm::vec2 force, ForceMode2D mode) {
  EnsureBody();
  // An impulse changes the velocity at once, while a force is gathered until the step. Both wake
  // the body.
  if (mode == ForceMode2D::Impulse)
    B2(body_)->ApplyLinearImpulseToCenter(ToB2(force), true);
  else
    B2(body_)->ApplyForceToCenter(ToB2(force), true);
}

void RigidBody2D::SetGravityScale(float scale) {
  def_.gravityScale = scale;
  EnsureBody();
  B2(body_)->SetGravityScale(scale);
}

float RigidBody2D::Mass() const {
  // Before the first body exists this is the requested mass as given, which may be zero when the
  // shapes are to decide.
  if (!body_) return retired_ ? retiredMass_ : def_.mass;
  return B2(body_)->GetMass();
}

void RigidBody2D::SetMass(float kg) {
  def_.mass = kg;
  EnsureBody();
  ApplyMass();
}

void RigidBody2D::SetLinearDamping(float damping) {
  def_.linearDamping = damping;
  EnsureBody();
  B2(body_)->SetLinearDamping(damping);
}

void RigidBody2D::SetFixedRotation(bool fixed) {
  def_.fixedRotation = fixed;
  EnsureBody();
  B2(body_)->SetFixedRotation(fixed);
  // Changing this flag also makes the library recompute the mass from the shapes.
  ApplyMass();
}

void RigidBody2D::SetSimulated(bool simulated) {
  def_.simulated = simulated;
  EnsureBody();
  RefreshTakingPart();
}

// A body taking part is never retired, so liveIndex_ >= 0 also means that body_ is set.
bool RigidBody2D::IsAwake() const { return liveIndex_ >= 0 && B2(body_)->IsAwake(); }

void RigidBody2D::WakeUp() {
  EnsureBody();
  B2(body_)->SetAwake(true);
}

void RigidBody2D::Sleep() {
  EnsureBody();
  B2(body_)->SetAwake(false);
}

glm::vec2 RigidBody2D::Position() const {
  // While it is out, only the transform follows the object, so the body's own placement may be
  // old.
  if (body_ && liveIndex_ >= 0) return FromB2(B2(body_)->GetPosition());
  return glm::vec2(GetTransform().Position());
}

float RigidBody2D::Rotation() const {
  if (body_ && liveIndex_ >= 0) return glm::degrees(B2(body_)->GetAngle());
  return glm::degrees(FrameOf(GetTransform().LocalToWorld()).angle);
}

void RigidBody2D::MovePosition(glm::vec2 position) {
  // Only stored: BeforeStep turns it into a velocity, and a later call before then replaces it.
  moveTarget_ = position;
  moveQueued_ = true;
}

}  // namespace dh
