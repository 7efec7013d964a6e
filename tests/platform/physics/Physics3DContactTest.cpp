#include "Physics3DFixture.h"
#include "platform/core/Log.h"

using namespace dh;

// A ball dropped on the ground: each side hears one contact on the first step of the touch,
// with normals pointing from the other collider toward itself. The library's pair order
// depends on which object came first, so both orders are tried.
TEST_F(Physics3D, ContactNormalPointsFromTheOtherColliderTowardTheReceiver) {
  for (bool groundFirst : {true, false}) {
    SCOPED_TRACE(groundFirst ? "ground created first" : "ball created first");
    Reset();
    SceneObject* ground = groundFirst ? &Ground() : nullptr;
    SceneObject& ball = Ball("ball", {0, 1.0f, 0});
    if (!groundFirst) ground = &Ground();
    Heard3D& b = Ears(ball);
    Heard3D& g = Ears(*ground);
    Run(2.0f);

    ASSERT_EQ(b.Count("contact ground"), 1) << "one contact for the whole touch";
    ASSERT_EQ(g.Count("contact ball"), 1);
    const Contact& onBall = b.contacts[0];
    const Contact& onGround = g.contacts[0];
    ASSERT_GT(onBall.pointCount, 0);
    ASSERT_GT(onGround.pointCount, 0);
    EXPECT_GT(onBall.points[0].normal.y, 0.99f);
    EXPECT_LT(onGround.points[0].normal.y, -0.99f);
    EXPECT_NEAR(onBall.points[0].point.y, 0.0f, 0.05f);
    EXPECT_LE(onBall.points[0].separation, 0.0f);
    EXPECT_EQ(onBall.thisCollider, ball.Get<Collider>());
    EXPECT_EQ(onBall.collider, ground->Get<Collider>());
    EXPECT_EQ(onBall.rigidbody, nullptr) << "the ground is static";
    EXPECT_EQ(onGround.rigidbody, ball.Get<RigidBody>());
    // Met while falling: the ball moved down relative to the ground.
    EXPECT_LT(onBall.relativeVelocity.y, -1.0f);
    EXPECT_GT(onGround.relativeVelocity.y, 1.0f);
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.05f) << "resting on the ground";
  }
}

// Touching again after a bounce away is a new contact.
TEST_F(Physics3D, ContactAfterSeparatingIsNewAgain) {
  Ground();
  SceneObject& ball = Ball("ball", {0, 1.0f, 0});
  Heard3D& b = Ears(ball);
  Run(1.0f);
  ASSERT_EQ(b.Count("contact ground"), 1);
  ball.Get<RigidBody>()->SetVelocity({0, 5, 0});
  Run(2.0f);
  EXPECT_EQ(b.Count("contact ground"), 2);
}

// A collider without a body follows its object: moved directly, through its parent, or
// scaled, the ground is where the transform says, and a ball dropped on it lands.
TEST_F(Physics3D, StaticColliderFollowsItsMovedObject) {
  struct Case {
    const char* what;
    glm::vec3 ballAt;  // where a ball lands if the ground followed
  };
  for (const Case& c : {Case{"object moved", {10, 1, 0}}, Case{"parent moved", {10, 1, 0}},
                        Case{"object scaled", {1.6f, 1, 0}}}) {
    SCOPED_TRACE(c.what);
    Reset();
    SceneObject& holder = Make("holder", {0, 0, 0});
    SceneObject& ground = Make("ground", {0, -0.5f, 0}, &holder);
    ground.Add<BoxCollider>(BoxColliderDef{.size = {2, 1, 2}});
    Step();
    if (std::string(c.what) == "object moved") ground.GetTransform().SetPosition({10, -0.5f, 0});
    if (std::string(c.what) == "parent moved") holder.GetTransform().SetPosition({10, 0, 0});
    if (std::string(c.what) == "object scaled") ground.GetTransform().SetLocalScale({2, 1, 2});
    SceneObject& lands = Ball("lands", c.ballAt);
    SceneObject& falls = Ball("falls", {c.ballAt.x - 5.0f, 1, 0});
    Run(1.5f);
    EXPECT_NEAR(lands.GetTransform().Position().y, 0.5f, 0.05f);
    EXPECT_LT(falls.GetTransform().Position().y, -3.0f);
  }
}

// A body asleep on a support that is moved away or switched off wakes and drops to the floor.
TEST_F(Physics3D, TakingAwayTheSupportWakesWhatSleepsOnIt) {
  struct Case {
    const char* what;
    bool supportIsBody;
    bool switchOff;
  };
  for (auto [what, supportIsBody, switchOff] : {Case{"static support moved", false, false},
                                                Case{"static support switched off", false, true},
                                                Case{"crate below switched off", true, true}}) {
    SCOPED_TRACE(what);
    Reset();
    Ground("floor", {40, 1, 40}).GetTransform().SetPosition({0, -1.5f, 0});
    SceneObject& support = Make("support", {0, -0.5f, 0});
    support.Add<BoxCollider>(BoxColliderDef{.size = {4, 1, 4}});
    if (supportIsBody) support.Add<RigidBody>(RigidBodyDef{.mass = 20});
    SceneObject& box = Make("box", {0, 0.5f, 0});
    auto& rb = box.Add<RigidBody>();
    box.Add<BoxCollider>();
    Run(4.0f);
    ASSERT_TRUE(rb.IsSleeping());
    ASSERT_NEAR(box.GetTransform().Position().y, 0.5f, 0.05f);
    if (switchOff)
      support.SetActive(false);
    else
      support.GetTransform().SetPosition({20, -0.5f, 0});
    Run(1.0f);
    EXPECT_NEAR(box.GetTransform().Position().y, -0.5f, 0.05f) << "on the floor";
  }
}

// With collision detection off a body falls through the ground.
TEST_F(Physics3D, DetectCollisionsOffLetsABodyPassThrough) {
  Ground("ground", {20, 1, 20});
  SceneObject& ball = Ball("ball", {0, 0.5f, 0});
  auto& rb = *ball.Get<RigidBody>();
  Run(0.5f);
  ASSERT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.05f);
  rb.SetDetectCollisions(false);
  Run(0.5f);
  EXPECT_LT(ball.GetTransform().Position().y, -0.5f);
}

// A dynamic body writes its pose to its transform each step; game code that moves the
// transform teleports the body.
TEST_F(Physics3D, TransformAndBodyFollowEachOther) {
  SceneObject& ball = Ball("ball", {0, 10, 0});
  auto& rb = *ball.Get<RigidBody>();
  Run(0.5f);
  const float fallen = 10.0f - ball.GetTransform().Position().y;
  EXPECT_NEAR(fallen, 0.5f * 9.81f * 0.25f, 0.1f);
  EXPECT_NEAR(rb.Position().y, ball.GetTransform().Position().y, 1e-5f);

  ball.GetTransform().SetPosition({3, 20, 0});
  Step();
  EXPECT_NEAR(rb.Position().x, 3.0f, 1e-4f);
  EXPECT_GT(rb.Position().y, 19.8f);
  EXPECT_LT(rb.Velocity().y, -4.0f) << "a teleport keeps the velocity";
}

// A pooled body switched off leaves the world at rest; switched on elsewhere it starts there.
TEST_F(Physics3D, SwitchedOffBodyLeavesTheWorldAndComesBackWhereItsTransformIs) {
  SceneObject& ball = Ball("ball", {0, 10, 0});
  auto& rb = *ball.Get<RigidBody>();
  Run(0.5f);
  ASSERT_EQ(World().BodiesTakingPart(), 1u);
  ball.SetActive(false);
  Step();
  EXPECT_EQ(World().BodiesTakingPart(), 0u);
  EXPECT_FALSE(rb.TakingPart());
  const float y = ball.GetTransform().Position().y;
  Run(0.5f);
  EXPECT_EQ(ball.GetTransform().Position().y, y) << "nothing moves it while it is off";

  ball.GetTransform().SetPosition({5, 30, 0});
  ball.SetActive(true);
  Step();
  EXPECT_TRUE(rb.TakingPart());
  EXPECT_NEAR(rb.Position().x, 5.0f, 1e-4f);
  EXPECT_NEAR(rb.Velocity().y, -9.81f * 0.02f, 1e-3f) << "it starts from rest";

  // Off and on again before the next step is a stay in the pool all the same.
  Run(0.5f);
  ball.SetActive(false);
  ball.SetActive(true);
  Step();
  EXPECT_NEAR(rb.Velocity().y, -9.81f * 0.02f, 1e-3f);
}

// A dynamic body driven by MovePosition (the car) reports running into a static wall.
TEST_F(Physics3D, BodyDrivenByMovePositionTouchesAWall) {
  SceneObject& wall = Make("wall", {5, 1.5f, 0});
  wall.Add<BoxCollider>(BoxColliderDef{.size = {1, 3, 40}, .isTrigger = true});
  wall.Add<BoxCollider>(BoxColliderDef{.size = {1, 3, 40}});
  Heard3D& w = Ears(wall);
  SceneObject& car = Make("car", {0, 1, 0});
  auto& rb =
      car.Add<RigidBody>(RigidBodyDef{.mass = 1500, .useGravity = false, .freezeRotation = true});
  car.Add<BoxCollider>(BoxColliderDef{.size = {4, 1.5f, 2}});
  Ears(car);
  for (int i = 0; i < 50; ++i) {
    rb.MovePosition(rb.Position() + glm::vec3(0.2f, 0, 0));
    Step();
  }
  EXPECT_EQ(w.Count("contact car"), 1);
  EXPECT_EQ(Ears(car).Count("contact wall"), 1);
}

// A projectile crossing more than a wall's thickness per step passes through it unless its
// body sweeps; then it stops at the wall and reports the hit.
TEST_F(Physics3D, ContinuousDetectionStopsFastBodiesAtThinWalls) {
  for (bool sweep : {false, true}) {
    SCOPED_TRACE(sweep ? "swept" : "not swept");
    Reset();
    SceneObject& wall = Make("wall", {5, 0, 0});
    wall.Add<BoxCollider>(BoxColliderDef{.size = {0.2f, 4, 4}});
    SceneObject& shot = Make("shot", {0, 0, 0});
    auto& rb = shot.Add<RigidBody>(RigidBodyDef{.useGravity = false, .continuousDetection = sweep});
    shot.Add<SphereCollider>(SphereColliderDef{.radius = 0.1f});
    Heard3D& s = Ears(shot);
    Step();
    for (int i = 0; i < 10; ++i) {
      if (s.Count("contact wall") == 0) rb.SetVelocity({150, 0, 0});  // 3 m a step
      Step();
    }
    EXPECT_EQ(s.Count("contact wall"), sweep ? 1 : 0);
    if (sweep)
      EXPECT_LT(rb.Position().x, 5.0f);
    else
      EXPECT_GT(rb.Position().x, 10.0f);
  }
}

// A world that is full leaves the next object out with an error instead of overrunning its
// broadphase; once there is room again, the object takes part when it is next switched on.
TEST_F(Physics3D, AFullWorldLeavesTheNextObjectOutUntilThereIsRoom) {
  Ground();
  std::vector<SceneObject*> markers;
  for (unsigned i = 1; i < PhysicsWorld::kMaxObjects; ++i) {
    SceneObject& m = Make(
        "marker", {static_cast<float>(i % 128) * 3.0f, 50.0f, static_cast<float>(i / 128) * 3.0f});
    m.Add<BoxCollider>();
    markers.push_back(&m);
  }
  Step();
  LogCapture log;
  SceneObject& ball = Ball("late ball", {-5, 1, -5});
  Run(1.0f);
  EXPECT_TRUE(log.Contains("late ball")) << "the error names what was left out";
  EXPECT_NEAR(ball.GetTransform().Position().y, 1.0f, 1e-4f) << "not simulated";

  markers.back()->SetActive(false);
  ball.SetActive(false);
  ball.SetActive(true);
  Run(1.5f);
  EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.05f) << "fell onto the ground";
}
