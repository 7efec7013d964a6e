#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"

namespace dh {

class RigidBody2D;
class Physics2DWorld;
namespace detail {
struct Body2D;
struct Fixture2D;
}  // namespace detail

// Base of the 2D colliders. Sizes and points are in the object's local units, so they scale
// with the transform; `offset` moves the shape in the same units. A collider belongs to the
// nearest RigidBody2D up its parents (found when it is switched on); without one it is static
// and follows its object when the object moves or scales, waking what rests on it. A trigger
// reports enter and exit instead of pushing; triggers only meet dynamic bodies. A collider takes
// part while it is enabled and its object is active.
class Collider2D : public Component {
 public:
  ~Collider2D() override;

  bool IsTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  glm::vec2 Offset() const { return offset_; }
  void SetOffset(glm::vec2 offset);
  // Touches already under way keep the values they started with.
  float Friction() const { return friction_; }
  void SetFriction(float friction);
  float Bounciness() const { return bounciness_; }
  void SetBounciness(float bounciness);
  float Density() const { return density_; }
  void SetDensity(float density);

  // The body it moves with; nullptr for a static collider or one not taking part.
  RigidBody2D* AttachedRigidbody() const { return body_; }
  // Whether the world point lies inside the collider (false while it takes no part).
  bool OverlapPoint(glm::vec2 worldPoint) const;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

  enum class ShapeKind : std::uint8_t { Circle, Polygons, Segments };
  ShapeKind Shape() const { return kind_; }

  // Largest convex piece the library accepts.
  static constexpr int kMaxPieceVertices = 8;

 protected:
  struct Material {
    bool isTrigger;
    glm::vec2 offset;
    float friction;
    float bounciness;
    float density;
  };
  template <class Def>
  static Material MaterialOf(const Def& d) {
    return {d.isTrigger, d.offset, d.friction, d.bounciness, d.density};
  }
  explicit Collider2D(const Material& material);

  // Geometry in local units (before the offset). Changing it while the collider takes part
  // reshapes it at once.
  void SetCircle(float radius);
  // Convex pieces laid end to end in `points`, `pieceSizes` vertices each (3 to 8).
  void SetPolygons(std::vector<glm::vec2> points, std::vector<std::uint8_t> pieceSizes);
  // An open chain of two-sided segments.
  void SetSegments(std::vector<glm::vec2> points);

 private:
  friend class RigidBody2D;
  friend class Physics2DWorld;
  detail::Body2D* Body() const;
  std::size_t PieceCount() const;
  void EnsureWorld();
  void Attach();
  void Detach();
  void CreateFixtures();
  void DestroyFixtures();
  void Reshape();
  void ForgetBody();
  void SyncStatic();

  bool isTrigger_;
  glm::vec2 offset_;
  float friction_;
  float bounciness_;
  float density_;

  ShapeKind kind_ = ShapeKind::Circle;
  float circleRadius_ = 0.5f;
  std::vector<glm::vec2> points_;
  std::vector<std::uint8_t> pieceSizes_;

  Physics2DWorld* world_ = nullptr;
  bool attached_ = false;                     // fixtures exist (taking part)
  RigidBody2D* body_ = nullptr;               // the body it moves with, while attached
  detail::Body2D* ownBody_ = nullptr;         // static body of a collider without a RigidBody2D
  std::vector<detail::Fixture2D*> fixtures_;  // one per piece while taking part
  Collider2D* nextOnBody_ = nullptr;
  int staticIndex_ = -1;          // slot in the world's list of static colliders
  std::uint32_t generation_ = 0;  // changes whenever the fixtures are replaced
  std::uint64_t syncedVersion_ = 0;
  glm::vec2 syncedScale_{1.0f};
};

}  // namespace dh
