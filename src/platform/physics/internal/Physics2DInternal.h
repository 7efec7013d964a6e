#pragma once
// Internal to the 2D physics files: the library's types behind Physics2DWorld, RigidBody2D and
// Collider2D. Only the 2D physics sources include this.
#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2DWorld.h"
#include "platform/physics/RigidBody2D.h"

namespace dh {
namespace detail {

inline b2Body* B2(Body2D* b) { return reinterpret_cast<b2Body*>(b); }
inline Body2D* Opaque(b2Body* b) { return reinterpret_cast<Body2D*>(b); }
inline b2Fixture* B2(Fixture2D* f) { return reinterpret_cast<b2Fixture*>(f); }
inline Fixture2D* Opaque(b2Fixture* f) { return reinterpret_cast<Fixture2D*>(f); }
inline b2Vec2 ToB2(glm::vec2 v) { return {v.x, v.y}; }
inline glm::vec2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

// Position, angle about Z and x/y scale of a world matrix, as the 2D world sees it.
struct Frame2D {
  glm::vec2 position;
  float angle;
  float z;
  glm::vec2 scale;
};
Frame2D FrameOf(const glm::mat4& world);

// Wakes everything touching `body`: moving a support by hand does not.
void WakeTouching(b2Body& body);

}  // namespace detail

struct Physics2DWorld::Impl : b2ContactListener {
  enum class Kind : std::uint8_t { TriggerEnter, TriggerExit, Contact };
  struct Event {
    Collider2D* a;
    Collider2D* b;
    std::uint32_t generationA;
    std::uint32_t generationB;
    Kind kind;
  };

  Impl();
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  void Record(b2Contact& contact, bool begin);

  void AddBody(RigidBody2D& rb);
  void RemoveBody(RigidBody2D& rb);
  void AddStatic(Collider2D& c);
  void RemoveStatic(Collider2D& c);
  // Called once per component at creation, so the lists above never grow mid-game.
  void NoteBodyCreated();
  void NoteColliderCreated();

  b2World world;
  std::vector<Event> events;
  std::vector<RigidBody2D*> bodies;    // taking part
  std::vector<Collider2D*> statics;    // static colliders taking part
  std::vector<RigidBody2D*> retiring;  // out of the world since the last step
  std::size_t bodiesCreated = 0;
  std::size_t collidersCreated = 0;
  int velocityIterations = 8;
  int positionIterations = 3;
};

}  // namespace dh
