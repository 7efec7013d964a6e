#include <gtest/gtest.h>

#include "NavFixture.h"
#include "platform/core/Log.h"

using namespace dh;

namespace {
using NavSurfaceTest = NavFixture;
}

TEST_F(NavSurfaceTest, MovedUnderWaitingAgentsKeepsThemWhereTheyStand) {
  Load({.size = {20, 20}});
  NavAgent& a = Spawn({3, 0, 0});
  NavAgent& b = Spawn({6, 0, 6});
  NavAgent& c = Spawn({-8, 0, 0});
  Frames(2);
  ASSERT_EQ(World().AgentsOnSurface(), 3);

  // The road moved on: the walkable area is now x in [0.5, 19.5].
  ground_->GetTransform().SetPosition({10, 0, 0});
  EXPECT_TRUE(a.IsOnNavMesh());
  EXPECT_TRUE(b.IsOnNavMesh());
  EXPECT_FALSE(c.IsOnNavMesh()) << "left outside";
  Frames(30);
  EXPECT_NEAR(Flat(PosOf(a), {3, 0, 0}), 0.0f, 1e-4f);
  EXPECT_NEAR(Flat(PosOf(b), {6, 0, 6}), 0.0f, 1e-4f);
  EXPECT_EQ(PosOf(c), glm::vec3(-8, 0, 0));
  EXPECT_FALSE(c.SetDestination({5, 0, 0}));
  EXPECT_EQ(World().AgentsOnSurface(), 2);

  // Where the old area ended the new one goes on.
  ASSERT_TRUE(a.SetDestination({18, 0, 0}));
  Run(8);
  EXPECT_NEAR(Flat(PosOf(a), {18, 0, 0}), 0.0f, 0.02f);

  // Moving back brings the one outside onto it again and leaves the walker off.
  ground_->GetTransform().SetPosition({0, 0, 0});
  EXPECT_TRUE(c.IsOnNavMesh());
  EXPECT_FALSE(a.IsOnNavMesh());
}

TEST_F(NavSurfaceTest, FollowsItsObjectsYaw) {
  Load({.size = {40, 4}});  // a strip along the object's x
  ground_->GetTransform().SetRotation(Euler(0, 90, 0));
  NavAgent& onStrip = Spawn({0, 0, 15});
  NavAgent& beside = Spawn({15, 0, 0});
  EXPECT_TRUE(onStrip.IsOnNavMesh());
  EXPECT_FALSE(beside.IsOnNavMesh());
  EXPECT_TRUE(surface_->Contains({0.5f, 0, -18}));
  EXPECT_FALSE(surface_->Contains({3, 0, 0}));
  ASSERT_TRUE(onStrip.SetDestination({0, 0, -15}));
  Run(12);
  EXPECT_NEAR(PosOf(onStrip).z, -15.0f, 0.02f);
  EXPECT_NEAR(PosOf(onStrip).x, 0.0f, 0.05f);
}

TEST_F(NavSurfaceTest, SecondSurfaceWaitsUntilTheFirstGoes) {
  Load({.size = {20, 20}});
  LogCapture log;
  SceneObject& other = scene_->CreateObject("ground2");
  other.GetTransform().SetPosition({100, 0, 0});
  NavSurface& second = other.Add<NavSurface>(NavSurfaceDef{.size = {20, 20}});
  EXPECT_TRUE(log.Contains("switched on while"));
  EXPECT_TRUE(surface_->IsActiveSurface());
  NavAgent& a = Spawn({100, 0, 0});
  EXPECT_FALSE(a.IsOnNavMesh());

  ground_->SetActive(false);
  EXPECT_TRUE(second.IsActiveSurface());
  EXPECT_TRUE(a.IsOnNavMesh());
  ASSERT_TRUE(a.SetDestination({105, 0, 0}));
  Run(4);
  EXPECT_NEAR(PosOf(a).x, 105.0f, 0.02f);
}

TEST_F(NavSurfaceTest, FullCrowdRefusesMoreAgentsWithAWarning) {
  Load({.size = {20, 20}, .maxAgents = 2});
  LogCapture log;
  NavAgent& a = Spawn({0, 0, 0});
  NavAgent& b = Spawn({2, 0, 0});
  NavAgent& c = Spawn({4, 0, 0});
  EXPECT_TRUE(a.IsOnNavMesh());
  EXPECT_TRUE(b.IsOnNavMesh());
  EXPECT_FALSE(c.IsOnNavMesh());
  EXPECT_TRUE(log.Contains("is full"));
  // A freed slot is reused by the next agent switched on.
  a.SetEnabled(false);
  c.SetEnabled(false);
  c.SetEnabled(true);
  EXPECT_TRUE(c.IsOnNavMesh());
}

// A ground that follows the car frame by frame must not stop its walkers every frame.
TEST_F(NavSurfaceTest, SurfaceMovingEveryFrameKeepsAgentsAtSpeed) {
  Load({.size = {60, 60}});
  NavAgent& a = Spawn({-20, 0, 0}, {.speed = 3.5f, .acceleration = 8});
  ASSERT_TRUE(a.SetDestination({25, 0, 0}));
  for (int frame = 1; frame <= 180; ++frame) {
    ground_->GetTransform().SetPosition({0, 0, frame * 0.01f});
    Frames(1);
  }
  EXPECT_NEAR(PosOf(a).x + 20, 3.5f * 3 - 3.5f * 3.5f / 16, 0.3f);
  EXPECT_NEAR(PosOf(a).z, 0.0f, 0.05f);
}
