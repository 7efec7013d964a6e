#include "app/WindowedRunner.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "game/GameSceneIndex.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Renderer.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/render/Window.h"
#include "run/TimeScaleManager.h"
#include "run/WaveFightTotals.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Wall time split between the game (everything in a frame but drawing) and drawing, over all
// frames and over those of wave fights (the heaviest, which the web build is measured against).
struct FrameTimes {
  double logicMs = 0.0;
  double drawMs = 0.0;
  long long frames = 0;
  double fightLogicMs = 0.0;
  double fightDrawMs = 0.0;
  long long fightFrames = 0;

  void Add(double logic, double draw, bool fight) {
    logicMs += logic;
    drawMs += draw;
    ++frames;
    if (!fight) return;
    fightLogicMs += logic;
    fightDrawMs += draw;
    ++fightFrames;
  }

  void Report(const std::string& driver) const {
    if (frames == 0) return;
    char line[320];
    int n = std::snprintf(line, sizeof line,
                          "window: %lld frames on %s, game logic %.2f ms, drawing %.2f ms per frame",
                          frames, driver.c_str(), logicMs / double(frames), drawMs / double(frames));
    if (fightFrames > 0 && n > 0 && std::size_t(n) < sizeof line)
      std::snprintf(line + n, sizeof line - std::size_t(n),
                    "; %lld in wave fights: logic %.2f ms, drawing %.2f ms", fightFrames,
                    fightLogicMs / double(fightFrames), fightDrawMs / double(fightFrames));
    dh::Log::Info(line);
  }
};

bool InWaveFight(const dh::Engine& engine) {
  const dh::Scene* scene = engine.ActiveScene();
  return scene && scene->BuildIndex() == kRunSceneIndex && WaveFightTotals::zombiesToKill > 0;
}

}  // namespace

int RunWindowed(dh::Engine& engine, const AppOptions& o,
                const std::function<void()>& beforeFrame,
                const std::function<bool()>& afterFrame) {
  const bool screenshot = !o.screenshot.empty();
  std::unique_ptr<dh::Window> window =
      dh::Window::Open(dh::WindowDef{.title = "Deadhaul",
                                     .width = o.windowWidth,
                                     .height = o.windowHeight,
                                     .vsync = !screenshot,
                                     .hidden = screenshot,
                                     .offscreenFallback = screenshot});
  if (!window) {
    std::fprintf(stderr,
                 "deadhaul: no window could be opened here (--headless runs without one)\n");
    return 1;
  }
  dh::Renderer renderer;
  if (!renderer.Init()) {
    std::fprintf(stderr, "deadhaul: the renderer could not start\n");
    return 1;
  }
  // A picture needs no sound; a player does.
  if (!screenshot && !dh::Audio::Windowed()) dh::Audio::Init(true);

  FrameTimes times;
  Clock::duration drawn{};
  engine.SetDrawHook([&] {
    const Clock::time_point start = Clock::now();
    renderer.SetOutput(window->GameViewport());
    if (dh::Scene* scene = engine.ActiveScene())
      renderer.Draw(*scene);
    else
      renderer.DrawBlank();
    // Software GL draws when asked to finish: wait, so the drawing time is what it costs.
    if (screenshot) renderer.Finish();
    drawn = Clock::now() - start;
  });

  const long long frameLimit = o.frames ? *o.frames : -1;
  const double endTime = o.seconds ? dh::Time::time + *o.seconds : -1.0;
  long long frames = 0;
  window->FrameSeconds();
  while (!engine.QuitRequested() && window->PumpEvents()) {
    // What players of mobile games expect: leaving the game pauses it.
    if (window->TakeFocusLoss() && !screenshot) TimeScaleManager::PauseForFocusLoss();
    if (beforeFrame) beforeFrame();
    const bool fixedStep = screenshot || !o.record.empty() || !o.replay.empty();
    const float dt = fixedStep ? o.dt : window->FrameSeconds();
    drawn = {};
    const Clock::time_point start = Clock::now();
    engine.Frame(dt);
    const Clock::duration frame = Clock::now() - start;
    ++frames;
    const bool last = (frameLimit >= 0 && frames >= frameLimit) ||
                      (endTime >= 0.0 && dh::Time::time >= endTime - 1e-6) ||
                      (afterFrame && !afterFrame());
    const Clock::time_point swapStart = Clock::now();
    if (!last || !screenshot) window->SwapBuffers();
    times.Add(Ms(frame - drawn), Ms(drawn + (Clock::now() - swapStart)), InWaveFight(engine));
    if (last) break;
    if (!screenshot) window->ThrottleTo(dh::Screen::targetFrameRate);
  }
  engine.SetDrawHook(nullptr);

  int code = 0;
  if (screenshot) {
    times.Report(window->DriverName());
    if (!renderer.SaveScreenshot(o.screenshot)) code = 1;
  }
  return code;
}
