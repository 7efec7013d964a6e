/*
 * Turns a 2D collider's circle, convex polygons or segments into Box2D fixtures, on the nearest
 * RigidBody2D or on a static body the collider owns. Attach picks the body and creates one fixture
 * per piece, Detach removes them, and in between Reshape carries new geometry, offset or scale
 * into them. Creation and reshaping both go through PlaceOnBody and BuildPiece, so they give the
 * same shapes. SyncStatic makes a static collider follow its transform, while the material setters
 * write straight to the fixtures.
 */
#include "platform/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/internal/Physics2DInternal.h"

namespace dh {

using detail::B2;
using detail::Frame2D;
using detail::FrameOf;
using detail::Opaque;
using detail::ToB2;

// BuildPiece copies a piece into an array of the library's maximum size, so the limit given in the
// header has to match it.
static_assert(Collider2D::kMaxPieceVertices == b2_maxPolygonVertices);

namespace {

constexpr float kMinPieceArea = 1e-5f;
constexpr float kScaleEpsilon = 1e-5f;
constexpr float kMoveEpsilon = 1e-4f;
constexpr float kAngleEpsilon = 1e-5f;

bool ScaleChanged(glm::vec2 a, glm::vec2 b) {
  return std::abs(a.x - b.x) > kScaleEpsilon || std::abs(a.y - b.y) > kScaleEpsilon;
}

bool Moved(const Frame2D& f, const b2Body& body) {
  glm::vec2 d = f.position - detail::FromB2(body.GetPosition());
  // Wraps the difference to half a turn either way, so 350 and -10 degrees count as the same
  // angle.
  float turn = std::remainder(f.angle - body.GetAngle(), 2.0f * b2_pi);
  return std::abs(d.x) > kMoveEpsilon || std::abs(d.y) > kMoveEpsilon ||
         std::abs(turn) > kAngleEpsilon;
}

// Maps points of the collider's object into the frame of the body that carries it.
class ToBody {
 public:
  ToBody(const glm::mat4& colliderWorld, const Frame2D& bodyFrame)
      : world_(colliderWorld),
        origin_(bodyFrame.position),
        cos_(std::cos(-bodyFrame.angle)),
        sin_(std::sin(-bodyFrame.angle)) {}
  // Goes from local to world, then undoes the body's position and rotation but not its scale, so
  // scale ends up baked into the points. With the body at (5, 0) turned 90 degrees, world point
  // (5, 2) becomes (2, 0).
  b2Vec2 operator()(glm::vec2 local) const {
    glm::vec4 w = world_ * glm::vec4(local, 0.0f, 1.0f);
    glm::vec2 d = glm::vec2(w) - origin_;
    return {cos_ * d.x - sin_ * d.y, sin_ * d.x + cos_ * d.y};
  }

 private:
  glm::mat4 world_;
  glm::vec2 origin_;
  float cos_, sin_;
};

// Where a collider's pieces go in the frame of its body (or its own, without one), and its
// circle's radius scaled into the world.
struct Placement {
  ToBody toBody;
  float radius;
};
// The radius follows the collider's own scale, not the body's: 0.5 at scale (2, 3) becomes 1.5.
Placement PlaceOnBody(const glm::mat4& world, const RigidBody2D* body, float circleRadius) {
  const Frame2D own = FrameOf(world);
  const Frame2D frame = body ? FrameOf(body->GetTransform().LocalToWorld()) : own;
  return {ToBody(world, frame), circleRadius * std::max(own.scale.x, own.scale.y)};
}

// A piece the library accepts: a shrunk-to-nothing piece (an object scaled to 0) becomes a
// speck instead, so the number of pieces never depends on the scale.
void SetPolygon(b2PolygonShape& shape, b2Vec2* pts, int n) {
  float area = 0.0f;
  float shortest = b2_maxFloat;
  b2Vec2 centre(0.0f, 0.0f);
  for (int i = 0; i < n; ++i) {
    const b2Vec2& p = pts[i];
    const b2Vec2& q = pts[(i + 1) % n];
    // The cross products add up to twice the signed area, hence the half below; taking the
    // absolute value accepts either winding.
    area += b2Cross(p, q);
    shortest = std::min(shortest, b2Distance(p, q));
    centre += p;
  }
  // A square of side 0.002 has area 0.000004, below the limit, and becomes a speck.
  if (std::abs(area) * 0.5f > kMinPieceArea && shortest > 2.0f * b2_linearSlop) {
    shape.Set(pts, n);
    return;
  }
  // The speck sits at the average of the vertices. It has four vertices whatever n was, so a
  // triangle that shrinks into one fails the vertex count check in Reshape and gets new fixtures.
  centre *= 1.0f / static_cast<float>(n);
  shape.SetAsBox(2.0f * b2_linearSlop, 2.0f * b2_linearSlop, centre, 0.0f);
}

}  // namespace

// Shapes of one collider in its body's frame, built piece by piece.
struct PieceShapes {
  b2CircleShape circle;
  b2PolygonShape polygon;
  b2EdgeShape edge;
};

Collider2D::Collider2D(const Material& m)
    : isTrigger_(m.isTrigger),
      offset_(m.offset),
      friction_(m.friction),
      bounciness_(m.bounciness),
      density_(m.density) {}

Collider2D::~Collider2D() {
  if (!world_) return;
  // Must come before the body is destroyed, since it removes the fixtures from that body and takes
  // the collider off the world's static list.
  if (attached_) Detach();
  if (ownBody_) world_->GetImpl().world.DestroyBody(B2(ownBody_));
}

// Does its work once, so the world counts each collider a single time however often Attach asks.
void Collider2D::EnsureWorld() {
  if (world_) return;
  world_ = &GetScene().System<Physics2DWorld>();
  world_->GetImpl().NoteColliderCreated();
}

void Collider2D::OnCreate() { EnsureWorld(); }
void Collider2D::OnEnable() { Attach(); }
void Collider2D::OnDisable() { Detach(); }

// Null until the collider first attaches, because the static body is created only when no
// RigidBody2D is found.
detail::Body2D* Collider2D::Body() const { return body_ ? body_->body_ : ownBody_; }

std::size_t Collider2D::PieceCount() const {
  switch (kind_) {
    case ShapeKind::Circle:
      return 1;
    case ShapeKind::Polygons:
      return pieceSizes_.size();
    case ShapeKind::Segments:
      // Four points make three segments. The check also keeps the unsigned subtraction from
      // wrapping on an empty list.
      return points_.size() < 2 ? 0 : points_.size() - 1;
  }
  return 0;
}

void Collider2D::Attach() {
  if (attached_) return;
  EnsureWorld();
  attached_ = true;
  body_ = GetObject().GetInParent<RigidBody2D>();
  if (body_) {
    // The fixtures created below need the library body, so it has to exist by now.
    body_->EnsureBody();
    nextOnBody_ = body_->colliders_;
    body_->colliders_ = this;
  } else {
    Physics2DWorld::Impl& w = world_->GetImpl();
    Frame2D f = FrameOf(GetTransform().LocalToWorld());
    // Detach leaves this body in place, so switching the collider on again only has to move it.
    if (!ownBody_) {
      b2BodyDef def;
      def.type = b2_staticBody;
      def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
      ownBody_ = Opaque(w.world.CreateBody(&def));
    }
    B2(ownBody_)->SetTransform(ToB2(f.position), f.angle);
    // Recorded here so that SyncStatic finds nothing to do until the transform changes again.
    syncedVersion_ = GetTransform().WorldVersion();
    syncedScale_ = f.scale;
    w.AddStatic(*this);
  }
  CreateFixtures();
  // Comes after the fixtures, whose shapes and densities determine the mass.
  if (body_) body_->ApplyMass();
}

void Collider2D::Detach() {
  if (!attached_) return;
  attached_ = false;
  // Has to run before the fixtures go, as their contacts vanish with them, and while body_ is
  // still set, since Body() depends on it.
  if (b2Body* b = B2(Body()); b && !fixtures_.empty()) detail::WakeTouching(*b);
  DestroyFixtures();
  if (body_) {
    RigidBody2D* rb = body_;
    // Walks the links rather than the colliders, so removing the head of the list needs no special
    // case.
    for (Collider2D** link = &rb->colliders_; *link; link = &(*link)->nextOnBody_) {
      if (*link != this) continue;
      *link = nextOnBody_;
      break;
    }
    nextOnBody_ = nullptr;
    body_ = nullptr;
    rb->ApplyMass();
  } else {
    world_->GetImpl().RemoveStatic(*this);
  }
}

void Collider2D::ForgetBody() {
  // The body and its fixtures are gone already.
  fixtures_.clear();
  // Clearing attached_ below makes a later Detach return at once. The list link is cleared too, so
  // a caller walking the body's colliders must read the next one first.
  ++generation_;
  body_ = nullptr;
  nextOnBody_ = nullptr;
  attached_ = false;
}

namespace {

// Returns a reference into `out`, which the next call for a piece of the same kind overwrites.
const b2Shape& BuildPiece(PieceShapes& out, std::size_t piece, const ToBody& toBody, float radius,
                          glm::vec2 offset, const std::vector<glm::vec2>& points,
                          const std::vector<std::uint8_t>& sizes, Collider2D::ShapeKind kind) {
  if (kind == Collider2D::ShapeKind::Circle) {
    out.circle.m_p = toBody(offset);
    out.circle.m_radius = std::max(radius, b2_linearSlop);
    return out.circle;
  }
  if (kind == Collider2D::ShapeKind::Polygons) {
    std::size_t first = 0;
    // Finds where the piece starts: with sizes 4, 3 and 5, piece 2 begins at point 7.
    for (std::size_t i = 0; i < piece; ++i) first += sizes[i];
    b2Vec2 pts[b2_maxPolygonVertices];
    int n = sizes[piece];
    for (int i = 0; i < n; ++i)
      pts[i] = toBody(offset + points[first + static_cast<std::size_t>(i)]);
    SetPolygon(out.polygon, pts, n);
    return out.polygon;
  }
  b2Vec2 a = toBody(offset + points[piece]);
  b2Vec2 b = toBody(offset + points[piece + 1]);
  // A segment scaled to almost nothing becomes a short stub along the body's x axis, which keeps
  // the piece count unchanged.
  if (b2Distance(a, b) < 2.0f * b2_linearSlop) b = a + b2Vec2(2.0f * b2_linearSlop, 0.0f);
  out.edge.SetTwoSided(a, b);
  return out.edge;
}

}  // namespace

void Collider2D::CreateFixtures() {
  b2Body* body = B2(Body());
  const auto [toBody, radius] = PlaceOnBody(GetTransform().LocalToWorld(), body_, circleRadius_);

  b2FixtureDef def;
  def.friction = friction_;
  def.restitution = bounciness_;
  def.density = density_;
  def.isSensor = isTrigger_;
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
  PieceShapes shapes;
  for (std::size_t i = 0, n = PieceCount(); i < n; ++i) {
    // CreateFixture clones the shape, so one scratch object can serve each piece in turn.
    def.shape = &BuildPiece(shapes, i, toBody, radius, offset_, points_, pieceSizes_, kind_);
    fixtures_.push_back(Opaque(body->CreateFixture(&def)));
  }
  ++generation_;
}

void Collider2D::DestroyFixtures() {
  if (fixtures_.empty()) return;
  b2Body* body = B2(Body());
  for (detail::Fixture2D* f : fixtures_) body->DestroyFixture(B2(f));
  fixtures_.clear();
  ++generation_;
}

void Collider2D::Reshape() {
  // While detached, the setters only store their values, and the next Attach builds from them.
  if (!attached_) return;
  b2Body* body = B2(Body());
  const auto [toBody, radius] = PlaceOnBody(GetTransform().LocalToWorld(), body_, circleRadius_);

  // Reshaping in place keeps the touches under way (no second enter for a growing ball); a
  // change in the number of pieces or vertices needs new fixtures.
  bool inPlace = fixtures_.size() == PieceCount();
  PieceShapes shapes;
  // A mismatch may show up after earlier pieces were already overwritten; that does not matter,
  // because all fixtures are then replaced.
  for (std::size_t i = 0; inPlace && i < fixtures_.size(); ++i) {
    const b2Shape& next =
        BuildPiece(shapes, i, toBody, radius, offset_, points_, pieceSizes_, kind_);
    b2Shape* current = B2(fixtures_[i])->GetShape();
    if (current->GetType() != next.GetType()) {
      inPlace = false;
    } else if (next.GetType() == b2Shape::e_circle) {
      *static_cast<b2CircleShape*>(current) = shapes.circle;
    } else if (next.GetType() == b2Shape::e_edge) {
      *static_cast<b2EdgeShape*>(current) = shapes.edge;
    } else if (static_cast<b2PolygonShape*>(current)->m_count == shapes.polygon.m_count) {
      *static_cast<b2PolygonShape*>(current) = shapes.polygon;
    } else {
      inPlace = false;
    }
  }
  // Done before any fixture is destroyed, while the contacts that lead to the neighbours still
  // exist.
  detail::WakeTouching(*body);
  if (!inPlace) {
    DestroyFixtures();
    CreateFixtures();
  } else {
    // Refreshes the broad-phase boxes of the changed shapes.
    body->SetTransform(body->GetPosition(), body->GetAngle());
  }
  if (body->GetType() != b2_staticBody) body->SetAwake(true);
  if (body_) body_->ApplyMass();
}

void Collider2D::SyncStatic() {
  Transform& t = GetTransform();
  if (t.WorldVersion() == syncedVersion_) return;
  Frame2D f = FrameOf(t.LocalToWorld());
  b2Body& body = *B2(ownBody_);
  if (Moved(f, body)) {
    // Moving a support by hand wakes neither what rested on it nor what it now meets.
    detail::WakeTouching(body);
    body.SetTransform(ToB2(f.position), f.angle);
    detail::WakeTouching(body);
  }
  syncedVersion_ = t.WorldVersion();
  // The library body has no scale, so a new one means new shapes. syncedScale_ changes only along
  // with them, so steps below the tolerance add up until they count.
  if (ScaleChanged(f.scale, syncedScale_)) {
    syncedScale_ = f.scale;
    Reshape();
  }
}

void Collider2D::SetCircle(float radius) {
  kind_ = ShapeKind::Circle;
  circleRadius_ = radius;
  points_.clear();
  pieceSizes_.clear();
  // Reserving here lets the first Attach fill the list without allocating.
  fixtures_.reserve(PieceCount());
  Reshape();
}

// The sizes must not add up to more than the number of points, because BuildPiece indexes by them
// directly.
void Collider2D::SetPolygons(std::vector<glm::vec2> points, std::vector<std::uint8_t> pieceSizes) {
  kind_ = ShapeKind::Polygons;
  points_ = std::move(points);
  pieceSizes_ = std::move(pieceSizes);
  fixtures_.reserve(PieceCount());
  Reshape();
}

void Collider2D::SetSegments(std::vector<glm::vec2> points) {
  kind_ = ShapeKind::Segments;
  points_ = std::move(points);
  pieceSizes_.clear();
  fixtures_.reserve(PieceCount());
  Reshape();
}

// Switches the existing fixtures over, so generation_ stays the same.
void Collider2D::SetTrigger(bool trigger) {
  isTrigger_ = trigger;
  for (detail::Fixture2D* f : fixtures_) B2(f)->SetSensor(trigger);
}

void Collider2D::SetOffset(glm::vec2 offset) {
  offset_ = offset;
  Reshape();
}

void Collider2D::SetFriction(float friction) {
  friction_ = friction;
  for (detail::Fixture2D* f : fixtures_) B2(f)->SetFriction(friction);
}

void Collider2D::SetBounciness(float bounciness) {
  bounciness_ = bounciness;
  for (detail::Fixture2D* f : fixtures_) B2(f)->SetRestitution(bounciness);
}

void Collider2D::SetDensity(float density) {
  density_ = density;
  // Box2D does not recompute a body's mass when a density changes, hence the ApplyMass call after
  // the loop.
  for (detail::Fixture2D* f : fixtures_) B2(f)->SetDensity(density);
  if (body_) body_->ApplyMass();
}

// Box2D edges contain no points, so a collider made of segments answers false everywhere.
bool Collider2D::OverlapPoint(glm::vec2 p) const {
  for (detail::Fixture2D* f : fixtures_)
    if (B2(f)->TestPoint(ToB2(p))) return true;
  return false;
}

}  // namespace dh
