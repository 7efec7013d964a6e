/*
 * Runs an Engine in fixed time steps for the navigation tests. Load comes first: it builds the
 * scene and fills scene_, ground_ and surface_, which Spawn, World and the tests then use, while
 * Run and Frames advance time.
 */
#pragma once
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Time.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavSurface.h"
#include "platform/navigation/NavigationWorld.h"

// A headless scene with one ground object carrying a NavSurface; agents are added at run
// time where a test wants them. Frames are 1/60 s. Engine-wide values are reset around each
// test.
class NavFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  void SetUp() override { dh::ResetProcessState(); }
  void TearDown() override {
    // Unloaded first, so that whatever objects do on their way out happens before the process
    // state is reset.
    engine_.Scenes().UnloadAll();
    dh::ResetProcessState();
  }

  void Load(dh::NavSurfaceDef def = {}) {
    engine_.Scenes().Register(0, "nav", [def](dh::SceneBuild& b) {
      b.AddSlice([def](dh::Scene& s) { s.CreateObject("ground").Add<dh::NavSurface>(def); });
    });
    engine_.Scenes().LoadScene(0);
    scene_ = engine_.ActiveScene();
    ground_ = scene_->Find("ground");
    surface_ = ground_->Get<dh::NavSurface>();
  }

  dh::NavAgent& Spawn(glm::vec3 pos, dh::NavAgentDef def = {}) {
    dh::SceneObject& o = scene_->CreateObject("agent");
    // Placed before the agent is added, so the agent starts from this position and not from the
    // origin.
    o.GetTransform().SetPosition(pos);
    return o.Add<dh::NavAgent>(def);
  }

  void Run(float seconds) { engine_.RunSeconds(seconds, kDt); }
  void Frames(int n) { engine_.RunFrames(n, kDt); }

  static glm::vec3 PosOf(const dh::NavAgent& a) { return a.GetTransform().Position(); }
  // Distance over the ground with height left out: (0, 5, 0) to (3, 0, 4) gives 5.
  static float Flat(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
  }
  dh::NavigationWorld& World() { return scene_->System<dh::NavigationWorld>(); }

  dh::Engine engine_;
  dh::Scene* scene_ = nullptr;
  dh::SceneObject* ground_ = nullptr;
  dh::NavSurface* surface_ = nullptr;
};
