#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "NavFixture.h"

using namespace dh;

namespace {
using NavCrowdTest = NavFixture;
}

// Zombies converging on the car, asking for it every frame as the game does.
TEST_F(NavCrowdTest, FortyAgentsSentToOnePointSpreadAroundIt) {
  struct Case {
    const char* what;
    float stoppingDistance;
    float bigRadius;     // every eighth agent (bosses)
    float targetSpeedX;  // the point drives off at this speed
    float reach;         // every agent ends this close to the point
  };
  Load();
  // They start 14 to 18 away. Forty discs of radius 0.5 pack into a disc of radius about
  // 3.5, looser while they jostle; a ring at the stopping distance holds about twenty; a
  // pack chasing a point trails behind it.
  for (auto [what, stop, bigRadius, targetSpeed, reach] :
       {Case{"all alike", 0.0f, 0.5f, 0.0f, 6.0f},
        Case{"bosses, stopping at 3", 3.0f, 0.9f, 0.0f, 9.0f},
        Case{"chasing a moving point", 0.0f, 0.5f, 1.5f, 10.0f}}) {
    SCOPED_TRACE(what);
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 40; ++i) {
      const float angle = i * 6.2831853f / 40;
      const float ring = 14.0f + (i % 3) * 2.0f;
      agents.push_back(
          &Spawn({std::cos(angle) * ring, 0, std::sin(angle) * ring},
                 {.speed = 5, .stoppingDistance = stop, .radius = i % 8 == 0 ? bigRadius : 0.5f}));
    }
    auto worstRatio = [&] {
      float worst = 1e9f;
      for (std::size_t i = 0; i < agents.size(); ++i)
        for (std::size_t j = i + 1; j < agents.size(); ++j) {
          const float d = Flat(PosOf(*agents[i]), PosOf(*agents[j]));
          worst = std::min(worst, d / (agents[i]->Radius() + agents[j]->Radius()));
        }
      return worst;
    };
    glm::vec3 target{2, 0, -1};
    float worst = 1e9f;  // over the second half, while they close in and after
    for (int frame = 0; frame < 12 * 60; ++frame) {
      target.x += targetSpeed * kDt;
      for (NavAgent* a : agents) ASSERT_TRUE(a->SetDestination(target));
      Frames(1);
      if (frame >= 6 * 60) worst = std::min(worst, worstRatio());
    }
    float farthest = 0.0f;
    for (NavAgent* a : agents) farthest = std::max(farthest, Flat(PosOf(*a), target));
    EXPECT_GE(worst, 0.9f);
    EXPECT_LT(farthest, reach);
    for (NavAgent* a : agents) scene_->Destroy(a->GetObject());
    Frames(1);
  }
}

TEST_F(NavCrowdTest, AgentsPushedAgainstTheEdgeStayOnTheSurface) {
  Load({.size = {20, 20}});
  std::vector<NavAgent*> agents;
  for (int i = 0; i < 30; ++i)
    agents.push_back(&Spawn({-5.0f + (i % 6) * 2, 0, -4.0f + (i / 6) * 2}));
  // A corner point: the crowd piles into it and the pass has to spread it along the walls.
  for (int frame = 0; frame < 10 * 60; ++frame) {
    for (NavAgent* a : agents) a->SetDestination({9.5f, 0, 9.5f});
    Frames(1);
  }
  for (NavAgent* a : agents) {
    EXPECT_TRUE(a->IsOnNavMesh());
    EXPECT_LE(std::abs(PosOf(*a).x), 9.5f + 1e-3f);
    EXPECT_LE(std::abs(PosOf(*a).z), 9.5f + 1e-3f);
    EXPECT_TRUE(surface_->Contains(PosOf(*a)));
  }
}
