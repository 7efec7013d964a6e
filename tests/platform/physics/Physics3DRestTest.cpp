#include "Physics3DFixture.h"
#include "platform/physics/CharacterJoint.h"

using namespace dh;

// Bodies that leave the step once asleep (RigidBodyDef::restOutOfStep): a fallen body's bones.
class Physics3DRest : public Physics3D {
 protected:
  static RigidBodyDef Bone(float mass = 5.0f) {
    return RigidBodyDef{
        .mass = mass, .angularDrag = 3.0f, .sleepDelaySec = 0.5f, .restOutOfStep = true};
  }
  // Two boxes joined end to end, lying on the ground along x.
  void Lay() {
    Ground("ground", {40, 1, 40});
    SceneObject& a = Make("thigh", {0, 0.2f, 0});
    a.Add<BoxCollider>(BoxColliderDef{.size = {0.8f, 0.4f, 0.4f}});
    thigh_ = &a.Add<RigidBody>(Bone());
    SceneObject& b = Make("shin", {0.85f, 0.2f, 0});
    b.Add<BoxCollider>(BoxColliderDef{.size = {0.8f, 0.4f, 0.4f}});
    shin_ = &b.Add<RigidBody>(Bone());
    knee_ = &b.Add<CharacterJoint>(
        CharacterJointDef{.connectedBody = thigh_, .anchor = {-0.425f, 0, 0}});
  }
  float Gap() const { return glm::distance(thigh_->Position(), shin_->Position()); }

  RigidBody* thigh_ = nullptr;
  RigidBody* shin_ = nullptr;
  Joint* knee_ = nullptr;
};

// At rest the pair leaves the step with its joint; a ball dropped on it wakes it, and it moves
// and holds together again.
TEST_F(Physics3DRest, ASettledPairLeavesTheStepAndWakesWhenSomethingFallsOnIt) {
  Lay();
  Run(2.0f);
  ASSERT_EQ(World().BodiesResting(), 2u);
  EXPECT_TRUE(thigh_->IsSleeping());
  EXPECT_TRUE(shin_->IsSleeping());
  EXPECT_FALSE(knee_->TakingPart()) << "the joint rests with its bodies";
  const float gap = Gap();
  const glm::vec3 before = shin_->Position();

  SceneObject& ball = Ball("ball", {0.85f, 3.0f, 0}, RigidBodyDef{.mass = 40.0f}, 0.3f);
  Run(1.0f);
  EXPECT_EQ(World().BodiesResting(), 0u) << "the hit woke both";
  EXPECT_TRUE(knee_->TakingPart());
  EXPECT_GT(glm::distance(shin_->Position(), before), 0.01f) << "the ball pushed the shin";
  EXPECT_LT(ball.GetTransform().Position().y, 1.0f) << "the ball did not stay on top of it";
  Run(3.0f);
  EXPECT_NEAR(Gap(), gap, 0.05f) << "the joint held";
  EXPECT_EQ(World().BodiesResting(), 2u) << "settled again";
}

// Game code that moves or pushes a resting body brings it back, with what its joint holds.
TEST_F(Physics3DRest, PushingMovingOrWakingARestingBodyBringsItBack) {
  struct Case {
    const char* what;
    void (*act)(RigidBody&);
  };
  for (const Case& c : {Case{"impulse",
                             [](RigidBody& b) {
                               b.AddForce({0, 0, 30}, ForceMode::Impulse);
                             }},
                        Case{"force",
                             [](RigidBody& b) {
                               b.AddForce({0, 0, 3000});
                             }},
                        Case{"velocity",
                             [](RigidBody& b) {
                               b.SetVelocity({0, 0, 3});
                             }},
                        Case{"spin",
                             [](RigidBody& b) {
                               b.SetAngularVelocity({0, 6, 0});
                             }},
                        Case{"moved",
                             [](RigidBody& b) {
                               b.GetTransform().SetPosition({0, 2, 2});
                             }},
                        Case{"wake up", [](RigidBody& b) { b.WakeUp(); }}}) {
    SCOPED_TRACE(c.what);
    Reset();
    Lay();
    Run(2.0f);
    ASSERT_EQ(World().BodiesResting(), 2u);
    const float gap = Gap();
    c.act(*thigh_);
    Step();
    EXPECT_EQ(World().BodiesResting(), 0u);
    EXPECT_FALSE(thigh_->IsSleeping());
    EXPECT_TRUE(knee_->TakingPart());
    Run(0.5f);
    EXPECT_NEAR(Gap(), gap, 0.1f) << "the joint holds the pair after waking";
  }
}

// A resting body on a support that goes away falls, as a sleeping one does.
TEST_F(Physics3DRest, TakingAwayTheSupportWakesARestingBody) {
  for (bool switchOff : {false, true}) {
    SCOPED_TRACE(switchOff ? "switched off" : "moved away");
    Reset();
    Ground("floor", {40, 1, 40}).GetTransform().SetPosition({0, -1.5f, 0});
    SceneObject& support = Make("support", {0, -0.5f, 0});
    support.Add<BoxCollider>(BoxColliderDef{.size = {4, 1, 4}});
    SceneObject& box = Make("box", {0, 0.5f, 0});
    box.Add<RigidBody>(Bone());
    box.Add<BoxCollider>();
    Run(2.0f);
    ASSERT_EQ(World().BodiesResting(), 1u);
    if (switchOff)
      support.SetActive(false);
    else
      support.GetTransform().SetPosition({20, -0.5f, 0});
    Run(1.0f);
    EXPECT_NEAR(box.GetTransform().Position().y, -0.5f, 0.05f) << "on the floor";
  }
}

// Only bodies that ask for it leave the step; a trigger still sees a resting body without
// waking it, and the touch goes on without a new enter or an exit.
TEST_F(Physics3DRest, OnlyBodiesThatAskRestAndTriggersStillSeeThem) {
  Ground("ground", {40, 1, 40});
  SceneObject& crate = Make("crate", {3, 0.5f, 0});
  auto& crateBody = crate.Add<RigidBody>();
  crate.Add<BoxCollider>();
  SceneObject& bone = Make("bone", {0, 0.5f, 0});
  bone.Add<RigidBody>(Bone());
  bone.Add<BoxCollider>();
  SceneObject& zone = Make("zone", {0, 0.5f, 0});
  zone.Add<RigidBody>(RigidBodyDef{.isKinematic = true});
  zone.Add<BoxCollider>(BoxColliderDef{.size = {2, 2, 2}, .isTrigger = true});
  Heard3D& ears = Ears(zone);
  Run(4.0f);
  EXPECT_TRUE(crateBody.IsSleeping());
  EXPECT_EQ(World().BodiesResting(), 1u) << "the bone rests, the crate only sleeps";
  EXPECT_EQ(ears.Count("enter bone"), 1);
  EXPECT_EQ(ears.Count("exit bone"), 0);
  bone.Get<RigidBody>()->AddForce({0, 0, 60}, ForceMode::Impulse);
  Run(1.0f);
  EXPECT_GT(bone.GetTransform().Position().z, 2.0f);
  EXPECT_EQ(ears.Count("exit bone"), 1);
}
