/*
 * Builds small scenes for the 2D physics world, advances them in 0.02 s frames and checks where
 * bodies end up and which events their objects hear. The fixture loads a scene from a build
 * function and finds objects by name; Heard writes down events for the assertions to read. Other
 * small components act from inside trigger events, switching objects on and off or changing their
 * bodies while events are being delivered. The largest test joins such components into a board
 * whose gates, bucket and dropper share one pool of balls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2DWorld.h"
#include "platform/physics/RigidBody2D.h"
#include "platform/physics/internal/PolygonCollider2D.h"

using namespace dh;

namespace {

// The puzzle board's neighbourhood: far from the origin, as in the run scene.
constexpr float kBoardX = -165.0f;

// Records what an object hears, as "enter gate", "exit gate", "contact floor".
struct Heard : Component {
  // Lines stay in the order the events came, so comparing the whole vector checks order and
  // repeats as well as presence.
  std::vector<std::string> log;
  void OnTriggerEnter2D(Collider2D& other) override {
    log.push_back("enter " + other.GetObject().Name());
  }
  void OnTriggerExit2D(Collider2D& other) override {
    log.push_back("exit " + other.GetObject().Name());
  }
  void OnContact2D(Collider2D& other) override {
    log.push_back("contact " + other.GetObject().Name());
  }
  int Count(const std::string& line) const {
    return static_cast<int>(std::count(log.begin(), log.end(), line));
  }
  // Keeps the lines that begin with prefix, in order; rfind from position 0 can match only at the
  // start. Asking for "enter" leaves out contacts, whose number depends on how often a ball
  // bounces.
  std::vector<std::string> Only(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& l : log)
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }
};

class Physics2D : public ::testing::Test {
 protected:
  // Registers the build function as scene 0 and loads it. Tests that loop over cases call this
  // once per case, so objects and bodies have to be looked up again after each call.
  void Build(std::function<void(Scene&)> build) {
    engine_.Scenes().Register(0, "physics2d", [build](SceneBuild& b) { b.AddSlice(build); });
    engine_.Scenes().LoadScene(0);
  }
  Scene& S() { return *engine_.ActiveScene(); }
  // The lookup is dereferenced unchecked: the name must exist in the active scene, and for Body
  // and Ears the component must be there too.
  SceneObject& Obj(const char* name) { return *S().Find(name); }
  RigidBody2D& Body(const char* name) { return *Obj(name).Get<RigidBody2D>(); }
  Heard& Ears(const char* name) { return *Obj(name).Get<Heard>(); }
  // One fixed step per frame.
  void Run(float seconds) { engine_.RunSeconds(seconds, 0.02f); }
  void Step(int steps = 1) { engine_.RunFrames(steps, 0.02f); }

  static SceneObject& Ball(Scene& s, const char* name, glm::vec2 at, float radius = 0.25f,
                           SceneObject* parent = nullptr) {
    auto& o = s.CreateObject(name, parent);
    // A world position, so a ball under a parent still starts at the given point; Box below places
    // itself relative to its parent instead.
    o.GetTransform().SetPosition({at, 0.0f});
    o.Add<RigidBody2D>();
    o.Add<CircleCollider2D>(CircleCollider2DDef{.radius = radius});
    o.Add<Heard>();
    return o;
  }
  static SceneObject& Box(Scene& s, const char* name, glm::vec2 at, glm::vec2 size, bool trigger,
                          SceneObject* parent = nullptr) {
    auto& o = s.CreateObject(name, parent);
    o.GetTransform().SetLocalPosition({at, 0.0f});
    o.Add<BoxCollider2D>(BoxCollider2DDef{.size = size, .isTrigger = trigger});
    o.Add<Heard>();
    return o;
  }
  // Runs until the body sleeps (or the time is up); true if it did.
  bool RunUntilAsleep(RigidBody2D& rb, float seconds) {
    // Steps before it asks, so a change made to a sleeping body just before the call gets one step
    // to wake it. Asking first would return at once with the old resting place.
    for (float t = 0.0f; t < seconds; t += 0.02f) {
      Step();
      if (!rb.IsAwake()) return true;
    }
    return false;
  }

  Engine engine_;
};

TEST_F(Physics2D, BallFallsThroughTwoGatesIntoBucketThenSleeps) {
  Build([](Scene& s) {
    Ball(s, "ball", {kBoardX, 10.0f});
    Box(s, "gate1", {kBoardX, 6.0f}, {4.0f, 0.5f}, true);
    Box(s, "gate2", {kBoardX, 2.0f}, {4.0f, 0.5f}, true);
    // The bucket spans y from -4 to -3 and the floor's top is at -4, so the ball of radius 0.25
    // rests with its centre at -3.75, still inside the bucket. That is why the bucket hears an
    // enter and no exit.
    Box(s, "bucket", {kBoardX, -3.5f}, {4.0f, 1.0f}, true);
    Box(s, "floor", {kBoardX, -4.5f}, {6.0f, 1.0f}, false);
  });
  RigidBody2D& ball = Body("ball");
  ASSERT_TRUE(RunUntilAsleep(ball, 6.0f)) << "the ball never came to rest";

  EXPECT_EQ(Ears("ball").Only("enter"),
            (std::vector<std::string>{"enter gate1", "enter gate2", "enter bucket"}));
  EXPECT_EQ(Ears("gate1").log, (std::vector<std::string>{"enter ball", "exit ball"}));
  EXPECT_EQ(Ears("gate2").log, (std::vector<std::string>{"enter ball", "exit ball"}));
  EXPECT_EQ(Ears("bucket").log, (std::vector<std::string>{"enter ball"}));  // it rests inside
  // At least one, because a bounce can bring further contacts.
  EXPECT_GE(Ears("ball").Count("contact floor"), 1);
  EXPECT_GE(Ears("floor").Count("contact ball"), 1);

  // At rest on the floor's top, and the object shows where the body is.
  glm::vec3 p = Obj("ball").GetTransform().Position();
  EXPECT_NEAR(p.x, kBoardX, 1e-3f);
  EXPECT_NEAR(p.y, -4.0f + 0.25f, 0.02f);
  EXPECT_NEAR(ball.Position().y, p.y, 1e-5f);
  EXPECT_LE(ball.Speed(), 0.1f);
}

// A board of static colliders under one parent, with balls asleep on it, is moved; the balls
// must notice (the library leaves them asleep where they were).
TEST_F(Physics2D, BoardMovedUnderRestingBalls) {
  struct Case {
    const char* what;
    glm::vec2 move;
    bool ballsOnBoard;  // the balls are children of the board
    bool fallOff;
    glm::vec2 shift;  // of the resting balls, when they stay on the board
  };
  // The floor is 10 wide, so a move of 30 takes it wholly from under the balls: they fall unless
  // they are children and travel along. Raising it by 0.3 puts its top inside the balls, which
  // must be pushed out to the new height.
  const Case cases[] = {
      {"lowered", {0.0f, -2.0f}, false, false, {0.0f, -2.0f}},
      {"raised a little", {0.0f, 0.3f}, false, false, {0.0f, 0.3f}},
      {"slid away", {30.0f, 0.0f}, false, true, {}},
      {"slid away carrying its balls", {30.0f, 0.0f}, true, false, {30.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build([onBoard = c.ballsOnBoard](Scene& s) {
      auto& board = s.CreateObject("board");
      board.GetTransform().SetPosition({kBoardX, 0.0f, 0.0f});
      Box(s, "floor", {0.0f, -2.0f}, {10.0f, 1.0f}, false, &board);
      Box(s, "wall", {-4.5f, 0.0f}, {1.0f, 3.0f}, false, &board);
      // The balls start 2 apart with a diameter of 1, and the leftmost one's edge is 1.5 from the
      // wall, so each settles on the floor without leaning on anything.
      for (int i = 0; i < 3; ++i) {
        glm::vec2 at(kBoardX - 2.0f + 2.0f * static_cast<float>(i), 0.0f);
        Ball(s, ("ball" + std::to_string(i)).c_str(), at, 0.5f, onBoard ? &board : nullptr);
      }
    });
    Scene& s = S();
    Run(3.0f);
    std::vector<glm::vec2> before;
    for (int i = 0; i < 3; ++i) {
      RigidBody2D& rb = *s.Find(("ball" + std::to_string(i)).c_str())->Get<RigidBody2D>();
      ASSERT_FALSE(rb.IsAwake()) << i;
      before.push_back(rb.Position());
      // The floor's top is -2 + 0.5 = -1.5, and the radius of 0.5 puts the centre at -1.
      EXPECT_NEAR(before.back().y, -1.0f, 0.02f);
    }

    Transform& board = s.Find("board")->GetTransform();
    // Only the parent's transform is written; floor and wall have no body of their own and must
    // follow through the hierarchy.
    board.SetPosition(board.Position() + glm::vec3(c.move, 0.0f));
    Run(3.0f);

    for (int i = 0; i < 3; ++i) {
      SceneObject& o = *s.Find(("ball" + std::to_string(i)).c_str());
      glm::vec2 now = o.Get<RigidBody2D>()->Position();
      if (c.fallOff) {
        EXPECT_LT(now.y, -20.0f) << i;
      } else {
        EXPECT_NEAR(now.x, before[i].x + c.shift.x, 0.05f) << i;
        EXPECT_NEAR(now.y, before[i].y + c.shift.y, 0.03f) << i;
      }
      // The object has to show the place the body reached, not the one it had before the board
      // moved.
      EXPECT_NEAR(o.GetTransform().Position().y, now.y, 1e-3f) << i;
    }
  }
}

// Switches the entering object off from inside the enter event.
struct Swallow : Component {
  int swallowed = 0;
  void OnTriggerEnter2D(Collider2D& other) override {
    other.GetObject().SetActive(false);
    ++swallowed;
  }
};

TEST_F(Physics2D, HandlerSwitchingBallOffInsideEnterStopsIt) {
  Build([](Scene& s) {
    Ball(s, "ball", {kBoardX, 5.0f});
    auto& gate = s.CreateObject("gate");
    gate.GetTransform().SetPosition({kBoardX, 0.0f, 0.0f});
    gate.Add<BoxCollider2D>(BoxCollider2DDef{.size = {4.0f, 0.5f}, .isTrigger = true});
    gate.Add<Swallow>();
    gate.Add<Heard>();  // after the switch-off: must not hear of the ball any more
    Box(s, "bucket", {kBoardX, -3.0f}, {4.0f, 1.0f}, true);
  });
  Physics2DWorld& world = S().System<Physics2DWorld>();
  // Gate and bucket carry colliders but no RigidBody2D, and are not counted.
  EXPECT_EQ(world.BodiesTakingPart(), 1u);
  Run(1.5f);

  EXPECT_EQ(Obj("gate").Get<Swallow>()->swallowed, 1);
  EXPECT_FALSE(Obj("ball").ActiveSelf());
  // The streamed message is evaluated only when the check fails, which means the log has an entry,
  // so front() is not called on an empty vector.
  EXPECT_TRUE(Ears("gate").log.empty()) << Ears("gate").log.front();
  EXPECT_EQ(Ears("ball").Count("exit gate"), 0);
  EXPECT_TRUE(Ears("bucket").log.empty());
  EXPECT_EQ(world.BodiesTakingPart(), 0u);
  EXPECT_FALSE(Body("ball").IsAwake());

  // Switched off, it stays where it was swallowed.
  float y = Obj("ball").GetTransform().Position().y;
  Run(0.5f);
  // Compared exactly: nothing may write the position of a switched-off ball, not even by a
  // rounding error.
  EXPECT_EQ(Obj("ball").GetTransform().Position().y, y);
}

// Like a multiplier gate: each ball passing for the first time switches on a pooled ball
// beside it.
struct Spawner : Component {
  SceneObject* pooled = nullptr;
  // Holds the balls already dealt with and the pooled ones switched on for them, so that a new
  // ball appearing inside the gate does not set it off again.
  std::vector<Collider2D*> seen;
  void OnTriggerEnter2D(Collider2D& other) override {
    if (std::find(seen.begin(), seen.end(), &other) != seen.end() || !pooled ||
        pooled->ActiveSelf())
      return;
    seen.push_back(&other);
    seen.push_back(pooled->Get<Collider2D>());
    // Placed before it is switched on, so its body starts beside the passing ball. The offset of
    // 0.8 is more than two radii of 0.25, which keeps the two from overlapping.
    pooled->GetTransform().SetPosition(other.GetTransform().Position() +
                                       glm::vec3(0.8f, 0.0f, 0.0f));
    pooled->SetActive(true);
  }
};

TEST_F(Physics2D, GateSwitchingPooledBallOnInsideEnter) {
  Build([](Scene& s) {
    Ball(s, "ball", {kBoardX - 0.4f, 5.0f});
    auto& pooled = Ball(s, "pooled", {kBoardX + 50.0f, 50.0f});
    pooled.SetActive(false);
    auto& gate = s.CreateObject("gate");
    gate.GetTransform().SetPosition({kBoardX, 2.0f, 0.0f});
    gate.Add<BoxCollider2D>(BoxCollider2DDef{.size = {4.0f, 0.5f}, .isTrigger = true});
    gate.Add<Spawner>().pooled = &pooled;
    Box(s, "bucket", {kBoardX, -3.5f}, {6.0f, 1.0f}, true);
    Box(s, "floor", {kBoardX, -4.5f}, {8.0f, 1.0f}, false);
  });
  Run(3.0f);
  ASSERT_TRUE(Obj("pooled").ActiveSelf());
  // The pooled ball started where the gate put it, not where it was parked.
  EXPECT_EQ(Ears("bucket").Only("enter"), (std::vector<std::string>{"enter ball", "enter pooled"}));
  // The first ball falls at -0.4 from the board's middle, and the gate's offset of 0.8 puts the
  // second at +0.4.
  EXPECT_NEAR(Body("pooled").Position().x, kBoardX + 0.4f, 0.3f);
  EXPECT_NEAR(Body("pooled").Position().y, -4.0f + 0.25f, 0.02f);
}

TEST_F(Physics2D, SwitchingOffAndOnReentersTriggerItSitsIn) {
  Build([](Scene& s) {
    // The ball's lower edge starts at -3.25, below the bucket's top at -3, so it is in the trigger
    // from the beginning.
    Ball(s, "ball", {kBoardX, -3.0f});
    Box(s, "bucket", {kBoardX, -3.5f}, {4.0f, 1.0f}, true);
    Box(s, "floor", {kBoardX, -4.5f}, {6.0f, 1.0f}, false);
  });
  ASSERT_TRUE(RunUntilAsleep(Body("ball"), 3.0f));
  EXPECT_EQ(Ears("bucket").log, (std::vector<std::string>{"enter ball"}));

  Obj("ball").SetActive(false);
  // Ten steps pass while the ball is off, enough for an unwanted exit event to show up in the log.
  Run(0.2f);
  Obj("ball").SetActive(true);
  Run(0.2f);
  // No exit for a switch-off; a fresh enter once it is back, although it was asleep.
  EXPECT_EQ(Ears("bucket").log, (std::vector<std::string>{"enter ball", "enter ball"}));
  EXPECT_EQ(Ears("ball").Only("enter"), (std::vector<std::string>{"enter bucket", "enter bucket"}));
}

TEST_F(Physics2D, TransformMovedByGameCodeTeleportsBody) {
  Build([](Scene& s) { Ball(s, "ball", {kBoardX, 10.0f}); });
  Run(0.5f);
  // Read before the move, because the teleport must change the place and leave the fall alone.
  // With vy = -5 the next step should end near 20 - 5 * 0.02 = 19.9.
  float vy = Body("ball").Velocity().y;
  ASSERT_LT(vy, -4.0f);
  Obj("ball").GetTransform().SetPosition({kBoardX + 5.0f, 20.0f, 3.0f});
  Step();
  glm::vec3 p = Obj("ball").GetTransform().Position();
  EXPECT_NEAR(p.x, kBoardX + 5.0f, 1e-3f);
  EXPECT_NEAR(p.y, 20.0f + vy * 0.02f, 0.02f);  // from the new place, keeping its fall
  EXPECT_EQ(p.z, 3.0f);                         // z is the object's own
}

TEST_F(Physics2D, ForceAndImpulseUseTheBodysMass) {
  struct Case {
    ForceMode2D mode;
    float push;
    float expectedVy;  // after one 0.02 s step, mass 2, no gravity
  };
  // A force acts over the step, -100 * 0.02 / 2 = -1, while an impulse changes the velocity at
  // once, -100 / 2 = -50.
  for (Case c :
       {Case{ForceMode2D::Force, -100.0f, -1.0f}, Case{ForceMode2D::Impulse, -100.0f, -50.0f}}) {
    Build([](Scene& s) {
      // Set while the scene is being built, so that not even the first step adds a fall to the
      // expected speed.
      s.System<Physics2DWorld>().SetGravity({0.0f, 0.0f});
      auto& o = s.CreateObject("ball");
      o.Add<RigidBody2D>(RigidBody2DDef{.mass = 2.0f});
      o.Add<CircleCollider2D>(CircleCollider2DDef{.radius = 3.0f});  // its area would say 28 kg
    });
    RigidBody2D& rb = Body("ball");
    EXPECT_FLOAT_EQ(rb.Mass(), 2.0f);
    rb.AddForce({0.0f, c.push}, c.mode);
    Step();
    EXPECT_NEAR(rb.Velocity().y, c.expectedVy, 1e-4f) << static_cast<int>(c.mode);
    // Without gravity the speed may not change here; a force still applied would bring it to -2.
    Step();  // a force lasts one step
    EXPECT_NEAR(rb.Velocity().y, c.expectedVy, 1e-4f) << static_cast<int>(c.mode);
  }
}

TEST_F(Physics2D, ConcavePolygonHoldsBallInsideItsCup) {
  Build([](Scene& s) {
    Ball(s, "ball", {kBoardX, 6.0f}, 0.4f);
    auto& cup = s.CreateObject("cup");
    cup.GetTransform().SetPosition({kBoardX, 0.0f, 0.0f});
    // The outline is a floor 0.5 thick with a wall at either side, leaving an opening 3 wide. Were
    // the hollow filled in, as by a convex hull, the ball would rest at 3 + 0.4 = 3.4 and not at
    // 0.9.
    cup.Add<PolygonCollider2D>(PolygonCollider2DDef{.points = {{-2.0f, 0.0f},
                                                               {2.0f, 0.0f},
                                                               {2.0f, 3.0f},
                                                               {1.5f, 3.0f},
                                                               {1.5f, 0.5f},
                                                               {-1.5f, 0.5f},
                                                               {-1.5f, 3.0f},
                                                               {-2.0f, 3.0f}}});
  });
  ASSERT_TRUE(RunUntilAsleep(Body("ball"), 5.0f));
  EXPECT_NEAR(Body("ball").Position().y, 0.5f + 0.4f, 0.02f);  // on the cup's floor, not its rim
}

TEST_F(Physics2D, PolygonOutlinesAreCutIntoConvexPieces) {
  std::vector<glm::vec2> pieces;
  std::vector<std::uint8_t> sizes;
  // Ten-sided convex outline, clockwise: fans of at most eight vertices.
  std::vector<glm::vec2> decagon;
  for (int i = 0; i < 10; ++i) {
    // The step is a tenth of a full turn, negative to run clockwise.
    float a = -0.6283185f * static_cast<float>(i);
    decagon.push_back({std::cos(a), std::sin(a)});
  }
  ASSERT_TRUE(PolygonCollider2D::Decompose(decagon, pieces, sizes));
  // The first piece takes eight corners; the rest forms a second one from the two left over and
  // the two ends of the cut, so 8 + 4 is two more than the ten corners.
  EXPECT_EQ(sizes, (std::vector<std::uint8_t>{8, 4}));
  // An L with a point halfway along its top: six corners, four triangles, no sliver.
  std::vector<glm::vec2> ell{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0.5f, 2}, {0, 2}};
  ASSERT_TRUE(PolygonCollider2D::Decompose(ell, pieces, sizes));
  // The midpoint (0.5, 2) lies on a straight edge and must not yield a triangle of its own; six
  // corners give 6 - 2 = 4. The decagon's sizes are gone too: a call replaces the output and does
  // not append to it.
  EXPECT_EQ(sizes, (std::vector<std::uint8_t>{3, 3, 3, 3}));
  // A bow tie crosses itself; a line has no area.
  EXPECT_FALSE(PolygonCollider2D::Decompose({{0, 0}, {1, 1}, {1, 0}, {0, 1}}, pieces, sizes));
  EXPECT_FALSE(PolygonCollider2D::Decompose({{0, 0}, {1, 0}, {2, 0}}, pieces, sizes));
  // A refused outline leaves no pieces behind, although the vector was filled by the calls before.
  EXPECT_TRUE(pieces.empty());
}

// Gate-made balls grow from scale 0: the collider grows with the object and keeps its touches.
TEST_F(Physics2D, ColliderFollowsObjectScaleWithoutReentering) {
  Build([](Scene& s) {
    auto& ball = Ball(s, "ball", {kBoardX, -3.0f}, 1.0f);
    // Scale 0.4 on a radius of 1 makes a ball of radius 0.4, which the heights below rely on.
    ball.GetTransform().SetLocalScale(glm::vec3(0.4f));
    Box(s, "bucket", {kBoardX, -3.0f}, {6.0f, 2.0f}, true);
    Box(s, "floor", {kBoardX, -4.5f}, {8.0f, 1.0f}, false);
  });
  ASSERT_TRUE(RunUntilAsleep(Body("ball"), 3.0f));
  EXPECT_NEAR(Body("ball").Position().y, -4.0f + 0.4f, 0.02f);

  Obj("ball").GetTransform().SetLocalScale(glm::vec3(1.0f));
  // The ball is asleep when its scale changes, so the new size must wake it; otherwise the first
  // step would report it asleep at the old height of -3.6.
  ASSERT_TRUE(RunUntilAsleep(Body("ball"), 3.0f));
  EXPECT_NEAR(Body("ball").Position().y, -4.0f + 1.0f, 0.02f);
  EXPECT_EQ(Ears("bucket").log, (std::vector<std::string>{"enter ball"}));
}

TEST_F(Physics2D, MovePositionReachesTargetAndKeepsVelocity) {
  Build([](Scene& s) {
    auto& paddle = s.CreateObject("paddle");
    paddle.GetTransform().SetPosition({kBoardX, 0.0f, 0.0f});
    paddle.Add<RigidBody2D>(RigidBody2DDef{.type = BodyType2D::Kinematic});
    paddle.Add<BoxCollider2D>(BoxCollider2DDef{.size = {2.0f, 0.5f}});
    // The ball's left edge is at 1.35. The paddle's right edge goes from 1 to 1.5 in a single
    // step, so it must sweep into the ball and push it.
    Ball(s, "ball", {kBoardX + 1.6f, 0.0f}, 0.25f);
    s.System<Physics2DWorld>().SetGravity({0.0f, 0.0f});
  });
  RigidBody2D& paddle = Body("paddle");
  paddle.MovePosition({kBoardX + 0.5f, 0.0f});
  Step();
  EXPECT_NEAR(paddle.Position().x, kBoardX + 0.5f, 1e-4f);
  EXPECT_NEAR(Obj("paddle").GetTransform().Position().x, kBoardX + 0.5f, 1e-4f);
  // The speed needed for the move, 0.5 in 0.02 s, must not remain as the paddle's own velocity.
  EXPECT_EQ(paddle.Velocity(), glm::vec2(0.0f));
  EXPECT_GT(Body("ball").Velocity().x, 0.0f);  // pushed on the way
  Step(5);
  // The target holds for one move: five more steps may not carry the paddle further.
  EXPECT_NEAR(paddle.Position().x, kBoardX + 0.5f, 1e-4f);
}

TEST_F(Physics2D, CollidersOfADestroyedBodyStayAsStatic) {
  Build([](Scene& s) {
    auto& shelf = s.CreateObject("shelf");
    shelf.GetTransform().SetPosition({kBoardX, 0.0f, 0.0f});
    shelf.Add<RigidBody2D>(RigidBody2DDef{.type = BodyType2D::Kinematic});
    Box(s, "plate", {0.0f, 0.0f}, {4.0f, 0.5f}, false, &shelf);
  });
  Step();
  Body("shelf").DestroySelf();
  // Removal takes effect at the frame's end, so the lookup below finds no body only after this
  // step.
  Step();  // freed at the end of this frame
  ASSERT_EQ(Obj("shelf").Get<RigidBody2D>(), nullptr);
  EXPECT_EQ(Obj("plate").Get<Collider2D>()->AttachedRigidbody(), nullptr);

  // Added while the scene is already running. It lands on the plate, whose top is at 0.25, so its
  // centre rests at 0.5.
  Ball(S(), "ball", {kBoardX, 3.0f});
  ASSERT_TRUE(RunUntilAsleep(Body("ball"), 3.0f));
  EXPECT_NEAR(Body("ball").Position().y, 0.25f + 0.25f, 0.02f);
}

// The puzzle's own use of the world, all from inside events: gates switch pooled balls on
// (grown from scale 0), the bucket makes each ball kinematic and unsimulated at once and
// frees it 0.1 s later.
struct PuzzleBoard {
  // A ball that is switched off counts as free, so activity is the only bookkeeping the pool has.
  std::vector<SceneObject*> pool;
  int dropped = 0;
};

// Returns the first free ball, or null when all are in use, which callers must check. The ball
// stays free until the caller switches it on.
SceneObject* FreeBall(PuzzleBoard& board) {
  for (SceneObject* b : board.pool)
    if (!b->ActiveSelf()) return b;
  return nullptr;
}

struct Grow : Component {
  void OnFrame() override {
    // Grows by 0.4 per 0.1 s and stops at 0.4: with frames of 0.02 s that is 0.08 a frame, full
    // size after five. A ball that starts at 0.4 stays as it is.
    float s = std::min(0.4f, GetTransform().LocalScale().x + 0.4f * Time::deltaTime / 0.1f);
    GetTransform().SetLocalScale(glm::vec3(s));
  }
};

struct MultiplierGate : Component {
  PuzzleBoard* board = nullptr;
  // How many balls are added for each one that enters, so 2 turns one ball into three.
  int value = 1;
  // Both the balls that entered and those made here.
  std::vector<Collider2D*> handled;
  void OnTriggerEnter2D(Collider2D& other) override {
    if (!other.GetObject().CompareTag("Ball")) return;
    if (std::find(handled.begin(), handled.end(), &other) != handled.end()) return;
    handled.push_back(&other);
    for (int i = 0; i < value; ++i) {
      SceneObject* ball = FreeBall(*board);
      // With the pool empty the remaining copies are dropped without an error.
      if (!ball) return;
      ball->GetTransform().SetPosition(other.GetTransform().Position());
      // New balls start at the very place of the one that entered; at scale 0 they take up no room
      // there, and Grow brings them to size over the next frames.
      ball->GetTransform().SetLocalScale(glm::vec3(0.0f));
      // Noted before it is switched on, because it appears inside this gate and its own enter
      // event would otherwise multiply it again.
      handled.push_back(ball->Get<Collider2D>());
      ball->SetActive(true);
    }
  }
};

struct VanishingBucket : Component {
  int count = 0;
  // Each body caught, with the seconds it has left before it returns to the pool.
  std::vector<std::pair<RigidBody2D*, float>> vanishing;
  void OnTriggerEnter2D(Collider2D& other) override {
    if (!other.GetObject().CompareTag("Ball")) return;
    RigidBody2D* rb = other.AttachedRigidbody();
    // Taken out of the simulation from inside the event itself, so the ball stops here and is no
    // obstacle to those behind it. It stays switched on, and so is not free for reuse yet.
    rb->SetType(BodyType2D::Kinematic);
    rb->SetSimulated(false);
    vanishing.push_back({rb, 0.1f});
    ++count;
  }
  void OnFrame() override {
    // No increment in the header: erasing moves the next entry into slot i, and stepping on as
    // well would skip it.
    for (std::size_t i = 0; i < vanishing.size();) {
      if ((vanishing[i].second -= Time::deltaTime) > 0.0f) {
        ++i;
        continue;
      }
      RigidBody2D* rb = vanishing[i].first;
      // Undoes what the enter event did, so the next user of the ball gets a dynamic, simulated
      // body at rest. Left kinematic, a reused ball would hang in the air.
      rb->SetType(BodyType2D::Kinematic);
      rb->SetVelocity({0.0f, 0.0f});
      rb->SetType(BodyType2D::Dynamic);
      rb->SetSimulated(true);
      // Comes last, since switching off is what hands the ball back to FreeBall.
      rb->GetObject().SetActive(false);
      vanishing.erase(vanishing.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
};

struct Dropper : Component {
  PuzzleBoard* board = nullptr;
  int toDrop = 10;
  float wait = 0.0f;
  void OnFrame() override {
    // wait starts at zero, so the first ball drops on the first frame. Once toDrop is zero the
    // timer is no longer touched.
    if (toDrop == 0 || (wait -= Time::deltaTime) > 0.0f) return;
    // Restarted before the pool is asked: if no ball is free, the next try comes 0.1 s later and
    // toDrop keeps its value.
    wait = 0.1f;
    SceneObject* ball = FreeBall(*board);
    if (!ball) return;
    --toDrop;
    ++board->dropped;
    // toDrop has already been lowered, so it runs from 9 to 0 and the balls go from 1.2 right of
    // the middle to 1.5 left of it, each 0.3 from the last.
    float x = kBoardX - 1.5f + 0.3f * static_cast<float>(toDrop);
    ball->GetTransform().SetPosition({x, 8.0f, 0.0f});
    // Full size from the start, and it also overwrites any smaller scale left from earlier use.
    ball->GetTransform().SetLocalScale(glm::vec3(0.4f));
    ball->SetActive(true);
  }
};

TEST_F(Physics2D, PuzzleBallsMultiplyInGatesAndVanishInBucket) {
  PuzzleBoard board;
  Build([&board](Scene& s) {
    auto& root = s.CreateObject("board");
    root.GetTransform().SetPosition({kBoardX, 0.0f, 0.0f});
    // The inner faces of the walls are at -3 and 3, exactly the width of gates and bucket, so no
    // ball can slip past a trigger.
    Box(s, "left", {-3.5f, 2.0f}, {1.0f, 16.0f}, false, &root);
    Box(s, "right", {3.5f, 2.0f}, {1.0f, 16.0f}, false, &root);
    Box(s, "floor", {0.0f, -6.5f}, {8.0f, 1.0f}, false, &root);
    auto& gate1 = Box(s, "gate1", {0.0f, 4.0f}, {6.0f, 0.5f}, true, &root);
    auto& gate2 = Box(s, "gate2", {0.0f, 0.0f}, {6.0f, 0.5f}, true, &root);
    auto& bucket = Box(s, "bucket", {0.0f, -5.0f}, {6.0f, 2.0f}, true, &root);
    gate1.Add<MultiplierGate>().value = 2;
    gate2.Add<MultiplierGate>().value = 1;
    // Must be set before the first frame, since the gates dereference the pointer without a check.
    for (auto* g : {&gate1, &gate2}) g->Get<MultiplierGate>()->board = &board;
    bucket.Add<VanishingBucket>();
    root.Add<Dropper>().board = &board;
    auto& pool = s.CreateObject("pool");
    // More balls than the 60 this run needs in total, so it never depends on balls coming back in
    // time.
    for (int i = 0; i < 100; ++i) {
      auto& ball = Ball(s, "ball", {kBoardX + 50.0f, 0.0f}, 0.5f, &pool);
      ball.SetTag("Ball");
      ball.Add<Grow>();
      // Switched off at once: the balls wait far to the side, and only those handed out take part.
      ball.SetActive(false);
      board.pool.push_back(&ball);
    }
  });
  Run(10.0f);
  // Each dropped ball: three after the x2 gate, six after the x1 gate.
  EXPECT_EQ(board.dropped, 10);
  // Gate one makes 1 + 2 = 3 of each ball and gate two doubles them to 6, so ten drops give 60. A
  // higher count would mean that a ball was multiplied or caught twice.
  EXPECT_EQ(Obj("bucket").Get<VanishingBucket>()->count, 60);
  EXPECT_EQ(
      std::count_if(board.pool.begin(), board.pool.end(), [](auto* b) { return b->ActiveSelf(); }),
      0);
  // Balls that went through the type and simulation changes must leave the world's count as well.
  EXPECT_EQ(S().System<Physics2DWorld>().BodiesTakingPart(), 0u);
}

}  // namespace

// A body switched off for a while (its library body given back meanwhile) comes back with the
// motion and mass it had, set before or after it comes back, and simulates as before.
TEST_F(Physics2D, ABodySwitchedOffForAWhileComesBackWithItsMotion) {
  Build([](Scene& s) {
    s.System<Physics2DWorld>().SetGravity({0.0f, 0.0f});
    auto& o = s.CreateObject("ball");
    o.Add<RigidBody2D>(RigidBody2DDef{.mass = 2.0f});
    o.Add<CircleCollider2D>(CircleCollider2DDef{.radius = 0.5f});
  });
  RigidBody2D& rb = Body("ball");
  rb.SetVelocity({3.0f, 0.0f});
  rb.SetAngularVelocity(90.0f);
  Step();
  Obj("ball").SetActive(false);
  // Several steps off, so the values below must be kept by the component while its body takes no
  // part.
  Step(5);
  EXPECT_NEAR(rb.Velocity().x, 3.0f, 1e-4f) << "kept while off";
  EXPECT_NEAR(rb.AngularVelocity(), 90.0f, 1e-3f);
  EXPECT_FLOAT_EQ(rb.Mass(), 2.0f);
  // Read just before the ball comes back, so only the travel after that is measured: ten steps of
  // 0.02 s at speed 3 make 0.6.
  const float x = Obj("ball").GetTransform().Position().x;
  Obj("ball").SetActive(true);
  Step(10);
  EXPECT_NEAR(Obj("ball").GetTransform().Position().x, x + 3.0f * 0.2f, 1e-3f) << "moves on";
  EXPECT_FLOAT_EQ(rb.Mass(), 2.0f);

  // Set while off: a pooled ball given its throw before it is switched on.
  Obj("ball").SetActive(false);
  Step(2);
  // Replaces the velocity kept from before, so the x speed must come back as 0 and not as the old
  // 3.
  rb.SetVelocity({0.0f, -4.0f});
  Step(2);
  Obj("ball").SetActive(true);
  Step();
  EXPECT_NEAR(rb.Velocity().y, -4.0f, 1e-4f);
  EXPECT_NEAR(rb.Velocity().x, 0.0f, 1e-4f);
}
