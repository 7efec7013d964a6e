#pragma once
#include <functional>
#include <string>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/tween/TweenManager.h"

// A headless engine with one live scene built in one slice (empty unless `build` fills it),
// a fixed seed and a fixed frame and physics step; every engine-wide value is reset before
// and after, so no test depends on the order tests run in. Tests add the few objects they
// need straight into the live scene, or reload it for each case of a table.
struct EmptySceneFixture {
  static constexpr float kDt = 1.0f / 60.0f;

  struct Setup {
    unsigned seed = 1;
    float fixedStepSec = 0.02f;
    std::function<void(dh::Scene&)> build = nullptr;  // the scene's one slice
  };

  dh::Engine engine;

  explicit EmptySceneFixture(unsigned seed = 1) : EmptySceneFixture(Setup{.seed = seed}) {}
  explicit EmptySceneFixture(Setup setup)
      : engine((dh::ResetProcessState(setup.seed),
                dh::EngineDef{.headless = true, .fixedStepSec = setup.fixedStepSec})) {
    engine.Scenes().Register(0, "empty", [build = std::move(setup.build)](dh::SceneBuild& b) {
      b.AddSlice([build](dh::Scene& s) {
        if (build) build(s);
      });
    });
    engine.Scenes().LoadScene(0);
  }
  ~EmptySceneFixture() {
    engine.Scenes().UnloadAll();
    dh::ResetProcessState();
  }

  dh::Scene& S() { return *engine.ActiveScene(); }
  // A fresh copy of the scene (for tables of cases).
  void Reload() { engine.Scenes().LoadScene(0); }
  dh::SceneObject& Make(std::string name, dh::SceneObject* parent = nullptr) {
    return S().CreateObject(std::move(name), parent);
  }
  void Frames(int n, float dt = kDt) { engine.RunFrames(n, dt); }
  void Seconds(float s, float dt = kDt) { engine.RunSeconds(s, dt); }
};
