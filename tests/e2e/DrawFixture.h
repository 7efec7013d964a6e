#pragma once
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "TestDisplay.h"
#include "platform/core/DataDir.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

// One drawn frame, rows top-down; points are screen pixels with the origin bottom-left, as
// the game counts them.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;

  glm::ivec3 At(glm::vec2 screen) const {
    const int x = std::clamp(int(screen.x), 0, width - 1);
    const int y = std::clamp(height - 1 - int(screen.y), 0, height - 1);
    const std::uint8_t* p = &rgb[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3];
    return {p[0], p[1], p[2]};
  }
  // Pixels of a screen rectangle (origin bottom-left) that satisfy `test`.
  int Count(glm::vec2 min, glm::vec2 max, const std::function<bool(glm::ivec3)>& test) const {
    int n = 0;
    for (int y = int(min.y); y < int(max.y); ++y)
      for (int x = int(min.x); x < int(max.x); ++x) n += test(At({float(x), float(y)})) ? 1 : 0;
    return n;
  }
  int DistinctColours(glm::vec2 min, glm::vec2 max) const {
    std::set<int> seen;
    for (int y = int(min.y); y < int(max.y); ++y)
      for (int x = int(min.x); x < int(max.x); ++x) {
        glm::ivec3 c = At({float(x), float(y)});
        seen.insert((c.r << 16) | (c.g << 8) | c.b);
      }
    return int(seen.size());
  }
};

// Colour families the checks look for, loose enough for lighting and fog.
inline bool Reddish(glm::ivec3 c) { return c.r > 140 && c.g < 90 && c.b < 90; }
inline bool Yellowish(glm::ivec3 c) { return c.r > 180 && c.g > 150 && c.b < 90; }
inline bool Bluish(glm::ivec3 c) { return c.b > 140 && c.r < 90 && c.g < 110; }
inline bool Whitish(glm::ivec3 c) { return c.r > 200 && c.g > 200 && c.b > 200; }
inline bool SkyLike(glm::ivec3 c) { return c.b > c.r + 20 && c.b > 120; }
// Asphalt: dark and without colour.
inline bool Greyish(glm::ivec3 c) {
  return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 24 && c.r < 140 && c.r > 20;
}

// A hidden window with the renderer drawing an engine's scene at every frame, on the test
// program's own display. The engine-wide values are reset first, so what the scene needs of
// them (its seed, the folder it saves into) is given here, not set before.
struct WindowedScene {
  struct Setup {
    int width = 540;
    int height = 960;
    std::function<void(dh::SceneBuild&)> build = nullptr;  // an empty scene without one
    std::filesystem::path dataDir{};  // where the scene saves: a test's temporary folder
    unsigned seed = 1;
    bool quietLog = false;
  };

  dh::Engine engine;
  std::unique_ptr<dh::Window> window;
  std::unique_ptr<dh::Renderer> renderer;

  explicit WindowedScene(int width = 540, int height = 960,
                         std::function<void(dh::SceneBuild&)> build = nullptr)
      : WindowedScene(Setup{.width = width, .height = height, .build = std::move(build)}) {}
  explicit WindowedScene(Setup setup) {
    TestDisplay::Get();
    dh::ResetProcessState(setup.seed);
    if (!setup.dataDir.empty()) dh::DataDir::SetOverride(setup.dataDir);
    dh::Log::SetQuiet(setup.quietLog);
    const int width = setup.width, height = setup.height;
    auto build = std::move(setup.build);
    window = dh::Window::Open(
        dh::WindowDef{.width = width, .height = height, .vsync = false, .hidden = true});
    if (!window) return;
    renderer = std::make_unique<dh::Renderer>();
    if (!renderer->Init()) return;
    if (!build) build = [](dh::SceneBuild&) {};
    engine.Scenes().Register(0, "draw test", std::move(build));
    engine.Scenes().LoadScene(0);
    engine.SetDrawHook([this] {
      renderer->SetOutput(window->GameViewport());
      renderer->Draw(*engine.ActiveScene());
    });
  }
  ~WindowedScene() {
    engine.SetDrawHook(nullptr);
    renderer.reset();
    window.reset();
    dh::ResetProcessState();
  }
  bool Ready() const { return window && renderer && renderer->Ready(); }
  dh::Scene& S() { return *engine.ActiveScene(); }

  // Frames on real input: the window's events are handled first, as in the game.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      window->PumpEvents();
      engine.Frame(1.0f / 60.0f);
    }
  }
  Picture Shot() {
    Picture p;
    renderer->ReadPixels(p.rgb, p.width, p.height);
    return p;
  }
};
