#include "Physics3DFixture.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/internal/FixedJoint.h"
#include "platform/physics/internal/HingeJoint.h"

using namespace dh;

class Physics3DRagdoll : public Physics3D {
 protected:
  // A five-part body standing on the ground under `root`: pelvis, chest and head stacked,
  // two legs hanging from the pelvis; every part kinematic until it is let go.
  void Build() {
    Ground();
    root_ = &Make("zombie", {0, 0, 0});
    SceneObject& pelvis = Part("pelvis", *root_, {0, 1.0f, 0}, 14.0f);
    pelvis.Add<BoxCollider>(BoxColliderDef{.size = {0.45f, 0.3f, 0.3f}});
    SceneObject& chest = Part("chest", pelvis, {0, 1.45f, 0}, 18.0f);
    chest.Add<BoxCollider>(BoxColliderDef{.size = {0.5f, 0.55f, 0.3f}});
    joints_.push_back(
        &chest.Add<CharacterJoint>(CharacterJointDef{.connectedBody = pelvis.Get<RigidBody>(),
                                                     .anchor = {0, -0.28f, 0},
                                                     .axis = {0, 1, 0},
                                                     .swingAxis = {1, 0, 0}}));
    SceneObject& head = Part("head", chest, {0, 1.93f, 0}, 5.0f);
    head.Add<SphereCollider>(SphereColliderDef{.radius = 0.17f});
    joints_.push_back(&head.Add<CharacterJoint>(CharacterJointDef{
        .connectedBody = chest.Get<RigidBody>(), .anchor = {0, -0.2f, 0}, .axis = {0, 1, 0}}));
    for (float x : {-0.12f, 0.12f}) {
      SceneObject& leg = Part(x < 0 ? "legL" : "legR", pelvis, {x, 0.88f, 0}, 8.0f);
      leg.Add<CapsuleCollider>(
          CapsuleColliderDef{.radius = 0.1f, .height = 0.8f, .center = {0, -0.4f, 0}});
      joints_.push_back(&leg.Add<HingeJoint>(HingeJointDef{.connectedBody = pelvis.Get<RigidBody>(),
                                                           .axis = {1, 0, 0},
                                                           .useLimits = true,
                                                           .minDeg = -90,
                                                           .maxDeg = 30}));
    }
  }
  SceneObject& Part(const char* name, SceneObject& parent, glm::vec3 pos, float mass) {
    SceneObject& o = Make(name, pos, &parent);
    parts_.push_back(
        &o.Add<RigidBody>(RigidBodyDef{.mass = mass, .isKinematic = true, .angularDrag = 0.5f}));
    return o;
  }
  void LetGo() {
    for (RigidBody* rb : parts_) rb->SetKinematic(false);
  }

  SceneObject* root_ = nullptr;
  std::vector<RigidBody*> parts_;
  std::vector<Joint*> joints_;
};

// Let go with a shove, the ragdoll collapses onto the ground and stays in one piece; each
// part's transform is where its body is, though the parts are nested in each other.
TEST_F(Physics3DRagdoll, FallsForRealAndHoldsTogether) {
  Build();
  root_->GetTransform().SetPosition({5, 0, 0});
  Step(2);
  for (RigidBody* rb : parts_)
    EXPECT_GT(rb->Position().x, 4.5f) << "kinematic parts follow their parents";
  for (Joint* j : joints_) EXPECT_TRUE(j->TakingPart());
  // Back in the world after its children: their transforms must still be written after its.
  parts_[0]->SetEnabled(false);
  Step();
  parts_[0]->SetEnabled(true);

  LetGo();
  Step();
  parts_[1]->AddForce({0, 0, 60}, ForceMode::Impulse);
  float worst = 0.0f;
  for (int i = 0; i < 200; ++i) {
    Step();
    for (RigidBody* rb : parts_)
      worst = std::max(worst, glm::length(rb->GetTransform().Position() - rb->Position()));
  }
  EXPECT_LT(worst, 1e-3f) << "a part's transform strayed from its body while falling";

  for (RigidBody* rb : parts_) {
    SCOPED_TRACE(rb->GetObject().Name());
    const glm::vec3 p = rb->Position();
    EXPECT_LT(p.y, 0.6f) << "lying down";
    EXPECT_GT(p.y, 0.0f) << "on the ground, not through it";
  }
  for (Joint* j : joints_) {
    SCOPED_TRACE(j->GetObject().Name());
    EXPECT_LT(glm::length(j->WorldAnchor() - j->ConnectedWorldAnchor()), 0.05f);
  }
  // The chest went over toward +Z, dragging the head along.
  EXPECT_GT(parts_[2]->Position().z, 0.8f);
}

// A joint whose body leaves the world lets go; it holds again when both are back. A
// connected body that is destroyed breaks the joint for good.
TEST_F(Physics3DRagdoll, JointsFollowTheirBodiesInAndOut) {
  Build();
  LetGo();
  Step();
  Joint& neck = *joints_[1];
  SceneObject& head = neck.GetObject();
  ASSERT_TRUE(neck.TakingPart());
  head.SetActive(false);
  Step();
  EXPECT_FALSE(neck.TakingPart());
  head.SetActive(true);
  Step();
  EXPECT_TRUE(neck.TakingPart());

  S().Destroy(*S().Find("chest"));  // takes the head with it, being its child
  Step();
  SceneObject& bolt = Make("bolt", {3, 3, 0});
  auto& rb = bolt.Add<RigidBody>();
  bolt.Add<SphereCollider>();
  auto& pin = bolt.Add<FixedJoint>(FixedJointDef{.connectedBody = parts_[0]});
  Step();
  ASSERT_TRUE(pin.TakingPart());
  S().Destroy(*S().Find("zombie"));
  Step();
  EXPECT_TRUE(pin.Broken());
  EXPECT_FALSE(pin.TakingPart());
  EXPECT_EQ(pin.ConnectedBody(), nullptr);
  Run(0.5f);
  EXPECT_LT(rb.Position().y, 2.5f) << "nothing holds it up any more";
}
