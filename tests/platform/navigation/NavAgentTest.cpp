#include <gtest/gtest.h>

#include <cmath>

#include "NavFixture.h"

using namespace dh;

namespace {
using NavAgentTest = NavFixture;
}

TEST_F(NavAgentTest, StopsWithinStoppingDistanceAndReportsWhatIsLeft) {
  struct Case {
    float stop, speed;
    bool autoBraking;
  };
  Load();
  for (auto [stop, speed, braking] :
       {Case{0.0f, 3.5f, true}, Case{3.0f, 2.0f, true}, Case{3.0f, 5.0f, true},
        Case{1.5f, 3.5f, false}, Case{3.0f, 5.0f, false}}) {
    SCOPED_TRACE(testing::Message()
                 << "stop " << stop << " speed " << speed << " braking " << braking);
    NavAgent& a =
        Spawn({-12, 0, 3}, {.speed = speed, .stoppingDistance = stop, .autoBraking = braking});
    const glm::vec3 target{10, 0, 3};
    ASSERT_TRUE(a.SetDestination(target));
    EXPECT_TRUE(a.PathPending());
    EXPECT_NEAR(a.RemainingDistance(), 22.0f, 1e-3f);
    Run(15);
    EXPECT_FALSE(a.PathPending());
    EXPECT_LT(glm::length(a.Velocity()), 0.01f) << "still moving";
    const float left = Flat(PosOf(a), target);
    // Inside the stopping distance, not on its edge: zombies attack below it.
    if (stop > 0)
      EXPECT_LT(left, stop);
    else
      EXPECT_LE(left, 0.011f);
    // Braking aims at the stopping distance; without it the agent coasts in by v^2 / 2a.
    const float overshoot = braking ? 0.1f : speed * speed / (2 * 8.0f) + 0.05f;
    EXPECT_GE(left, stop - overshoot);
    EXPECT_NEAR(a.RemainingDistance(), left, 1e-3f);
    scene_->Destroy(a.GetObject());
    Frames(1);
  }
}

TEST_F(NavAgentTest, WalksAtItsSpeedAfterSpeedingUp) {
  Load();
  for (float speed : {2.0f, 3.5f, 5.0f}) {
    SCOPED_TRACE(speed);
    NavAgent& a = Spawn({-40, 0, 0}, {.speed = speed, .acceleration = 8});
    ASSERT_TRUE(a.SetDestination({45, 0, 0}));
    Run(3);
    // From rest the first v / a seconds cover only half the ground.
    const float expected = speed * 3 - speed * speed / (2 * 8.0f);
    EXPECT_NEAR(PosOf(a).x + 40, expected, 0.03f * expected);
    EXPECT_NEAR(a.Velocity().x, speed, 0.02f * speed);
    EXPECT_NEAR(PosOf(a).z, 0.0f, 1e-3f);
    a.SetSpeed(speed * 0.5f);
    const float before = PosOf(a).x;
    Run(2);
    // Braking from full to half speed gains v^2 / 8a over two seconds at half speed.
    const float slowed = speed + speed * speed / (8 * 8.0f);
    EXPECT_NEAR(PosOf(a).x - before, slowed, 0.03f * slowed);
    scene_->Destroy(a.GetObject());
    Frames(1);
  }
}

TEST_F(NavAgentTest, FacesWhereItWalksOnlyWhenTurning) {
  Load();
  NavAgent& turning = Spawn({0, 0, -10}, {.angularSpeed = 120});
  NavAgent& fixed = Spawn({0, 0, 10}, {.updateRotation = false});
  // Both face +Z and walk toward +X.
  ASSERT_TRUE(turning.SetDestination({30, 0, -10}));
  ASSERT_TRUE(fixed.SetDestination({30, 0, 10}));
  Frames(15);  // a quarter second turns at most 30 degrees
  const float early = EulerAngles(turning.GetTransform().Rotation()).y;
  EXPECT_GT(early, 20.0f);
  EXPECT_LT(early, 31.0f);
  Run(2);
  const glm::vec3 f = turning.GetTransform().Forward();
  EXPECT_NEAR(f.x, 1.0f, 1e-3f);
  EXPECT_NEAR(f.y, 0.0f, 1e-5f);
  const glm::vec3 g = fixed.GetTransform().Forward();
  EXPECT_NEAR(g.z, 1.0f, 1e-5f);
  EXPECT_GT(PosOf(fixed).x, 3.0f);
}

TEST_F(NavAgentTest, SwitchedOffAgentStopsAndLeavesTheCrowd) {
  struct Case {
    const char* how;
    bool viaObject;
  };
  Load();
  for (auto [how, viaObject] : {Case{"component", false}, Case{"object", true}}) {
    SCOPED_TRACE(how);
    NavAgent& a = Spawn({-20, 0, 0});
    ASSERT_TRUE(a.SetDestination({20, 0, 0}));
    Run(1);
    ASSERT_GT(PosOf(a).x, -18.5f);
    ASSERT_EQ(World().AgentsOnSurface(), 1);
    auto setOn = [&](bool on) {
      if (viaObject)
        a.GetObject().SetActive(on);
      else
        a.SetEnabled(on);
    };
    setOn(false);
    const glm::vec3 frozen = PosOf(a);
    Run(1);
    EXPECT_EQ(PosOf(a), frozen);
    EXPECT_FALSE(a.IsOnNavMesh());
    EXPECT_FALSE(a.SetDestination({20, 0, 0}));
    EXPECT_EQ(World().AgentsOnSurface(), 0);
    // Back on, it stands where it was and has forgotten where it was going.
    setOn(true);
    EXPECT_TRUE(a.IsOnNavMesh());
    EXPECT_FALSE(a.HasPath());
    Run(1);
    EXPECT_NEAR(Flat(PosOf(a), frozen), 0.0f, 1e-4f);
    scene_->Destroy(a.GetObject());
    Frames(1);
  }
}

TEST_F(NavAgentTest, MovedByGameCodeItWalksOnFromThere) {
  Load({.size = {40, 40}});
  NavAgent& a = Spawn({-15, 0, 0});
  ASSERT_TRUE(a.SetDestination({15, 0, 0}));
  Run(1);
  a.GetTransform().SetPosition({0, 0, 10});
  Frames(1);
  EXPECT_LT(Flat(PosOf(a), {0, 0, 10}), 0.1f);
  Run(10);
  EXPECT_LT(Flat(PosOf(a), {15, 0, 0}), 0.02f) << "kept its destination";
  // Put outside the surface it is off it and stays put.
  a.GetTransform().SetPosition({0, 0, 30});
  Frames(2);
  EXPECT_FALSE(a.IsOnNavMesh());
  EXPECT_EQ(PosOf(a), glm::vec3(0, 0, 30));
  // Warp puts it back; a turn of the object alone is not a move.
  EXPECT_FALSE(a.Warp({0, 0, 40}));
  EXPECT_TRUE(a.Warp({5, 0, 5}));
  EXPECT_TRUE(a.IsOnNavMesh());
  ASSERT_TRUE(a.SetDestination({-15, 0, 5}));
  Run(1);
  const float walked = 5 - PosOf(a).x;
  a.GetTransform().SetRotation(Euler(0, 45, 0));
  Run(1);
  EXPECT_GT(5 - PosOf(a).x - walked, 3.0f) << "a rotation restarted the agent";
}

TEST_F(NavAgentTest, StoppedAgentBrakesAndKeepsItsDestination) {
  Load();
  NavAgent& a = Spawn({-20, 0, 0});
  ASSERT_TRUE(a.SetDestination({20, 0, 0}));
  Run(2);
  a.SetStopped(true);
  Run(1);
  EXPECT_LT(glm::length(a.Velocity()), 0.01f);
  const glm::vec3 held = PosOf(a);
  Run(1);
  EXPECT_NEAR(Flat(PosOf(a), held), 0.0f, 1e-4f);
  EXPECT_NEAR(a.RemainingDistance(), 20 - held.x, 1e-3f);
  a.SetStopped(false);
  Run(15);
  EXPECT_LT(Flat(PosOf(a), {20, 0, 0}), 0.02f);
}

TEST_F(NavAgentTest, DestinationOffTheSurfaceIsPulledOntoItOrRefused) {
  Load({.size = {20, 20}, .agentRadius = 0.5f, .destinationDistance = 5});
  NavAgent& a = Spawn({0, 0, 0});
  ASSERT_TRUE(a.SetDestination({12, 0, 0}));
  EXPECT_NEAR(a.Destination().x, 9.5f, 1e-2f);  // the edge, one radius in
  EXPECT_FALSE(a.SetDestination({30, 0, 0}));
  EXPECT_NEAR(a.Destination().x, 9.5f, 1e-2f) << "a refused destination keeps the old one";
  EXPECT_FALSE(a.SetDestination({0, 10, 0})) << "too far above the surface";
}
