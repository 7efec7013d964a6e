#pragma once
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/tween/TweenManager.h"

// An engine with one live, empty scene, a fixed seed and a fixed frame step; tests build
// the few objects they need straight into it.
struct EmptySceneFixture {
  static constexpr float kDt = 1.0f / 60.0f;
  dh::Engine engine;

  explicit EmptySceneFixture(unsigned seed = 1) {
    dh::Screen::Reset();
    dh::Input::Reset();
    dh::Time::timeScale = 1.0f;
    dh::TweenManager::Get().KillAll();
    dh::Random::InitState(seed);
    engine.Scenes().Register(0, "empty", [](dh::SceneBuild&) {});
    engine.Scenes().LoadScene(0);
  }
  ~EmptySceneFixture() {
    dh::TweenManager::Get().KillAll();
    dh::Screen::Reset();
    dh::Input::Reset();
  }

  dh::Scene& S() { return *engine.ActiveScene(); }
  dh::SceneObject& Make(std::string name, dh::SceneObject* parent = nullptr) {
    return S().CreateObject(std::move(name), parent);
  }
  void Frames(int n, float dt = kDt) { engine.RunFrames(n, dt); }
  void Seconds(float s, float dt = kDt) { engine.RunSeconds(s, dt); }
};
