// The run scene in the window, as a player sees it, while the car drives with a ride group
// ahead and 40 zombies chasing it: the game's share of a frame and the drawing's share
// (OpenGL finished before the clock stops, so software GL's deferred work is counted).
// Needs a display: run it as `xvfb-run -a bench/render_bench`.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "platform/core/Log.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/Renderer.h"
#include "platform/core/Screen.h"
#include "platform/render/Window.h"
#include "settings/SettingsManager.h"
#include "support/AllocCounter.h"
#include "support/DrivingScene.h"

using namespace dh;

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kDt = 1.0f / 60.0f;
constexpr int kChasers = 40;
constexpr int kFramesPerScenario = 240;

struct WindowedDrive {
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
  bench::DrivingScene scene;

  bool Open() {
    window = Window::Open(WindowDef{.vsync = false, .hidden = true});
    if (!window) return false;
    renderer = std::make_unique<Renderer>();
    if (!renderer->Init()) return false;
    renderer->SetOutput(window->GameViewport());
    scene.chaserCount = kChasers;
    scene.Load();
    return true;
  }

  void Restage() { scene.Restage(); }

  void Draw() {
    renderer->Draw(*scene.engine.ActiveScene());
    renderer->Finish();
  }
};

void BM_WindowedRunFrame_DrivingWith40Chasers(benchmark::State& state) {
  Log::SetQuiet(true);
  WindowedDrive drive;
  if (!drive.Open()) {
    state.SkipWithError("no window or GL context (run under xvfb-run)");
    return;
  }
  // One whole scenario untimed: the HUD's glyphs are rasterised and the GL driver has compiled
  // its shader variants (software GL compiles them on first use, thousands of allocations).
  drive.Restage();
  for (int i = 0; i < kFramesPerScenario; ++i) {
    drive.scene.engine.Frame(kDt);
    drive.Draw();
  }
  drive.Restage();
  double logicMs = 0.0, drawMs = 0.0;
  std::uint64_t drawAllocs = 0;
  int frame = 0, instances = 0;
  for (auto _ : state) {
    if (++frame == kFramesPerScenario) {
      state.PauseTiming();
      drive.Restage();
      frame = 0;
      state.ResumeTiming();
    }
    const Clock::time_point t0 = Clock::now();
    drive.scene.engine.Frame(kDt);
    const Clock::time_point t1 = Clock::now();
    const std::uint64_t before = bench::AllocationCount();
    drive.Draw();
    drawAllocs += bench::AllocationCount() - before;
    drive.window->SwapBuffers();
    const Clock::time_point t2 = Clock::now();
    logicMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
    drawMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
    instances += drive.renderer->Stats().meshInstances;
  }
  const double n = double(state.iterations());
  state.counters["logic_ms"] = logicMs / n;
  state.counters["draw_ms"] = drawMs / n;
  state.counters["draw_allocs_per_frame"] = double(drawAllocs) / n;
  state.counters["meshes_drawn"] = double(instances) / n;
  state.counters["screen_px"] = double(Screen::width * Screen::height);
}

// The same frame at each quality level of the settings (the argument is the quality ID):
// the level's rendering resolution of the window's native size, and the passes it keeps.
// On a software rasteriser set LP_NUM_THREADS to see a small machine's cost.
void BM_RunFrameAtQuality(benchmark::State& state) {
  Log::SetQuiet(true);
  WindowedDrive drive;
  if (!drive.Open()) {
    state.SkipWithError("no window or GL context (run under xvfb-run)");
    return;
  }
  SettingsManager::QualityCosts costs;
  const int id = int(state.range(0));
  int w = 0, h = 0;
  if (!SettingsManager::CostsFor(id, costs) ||
      !SettingsManager::ResolutionFor(id, Screen::nativeWidth, Screen::nativeHeight, w, h)) {
    state.SkipWithError("not a quality level");
    return;
  }
  Screen::SetResolution(w, h);
  RenderQuality::shadows = costs.shadows;
  RenderQuality::smoothEdges = costs.smoothEdges;
  drive.Restage();
  for (int i = 0; i < 60; ++i) {
    drive.scene.engine.Frame(kDt);
    drive.Draw();
  }
  double drawMs = 0.0;
  int frame = 0;
  for (auto _ : state) {
    if (++frame == kFramesPerScenario) {
      state.PauseTiming();
      drive.Restage();
      frame = 0;
      state.ResumeTiming();
    }
    drive.scene.engine.Frame(kDt);
    const Clock::time_point t1 = Clock::now();
    drive.Draw();
    drive.window->SwapBuffers();
    drawMs += std::chrono::duration<double, std::milli>(Clock::now() - t1).count();
  }
  state.counters["draw_ms"] = drawMs / double(state.iterations());
  state.counters["screen_px"] = double(Screen::width * Screen::height);
  state.counters["shadows"] = costs.shadows;
  state.counters["smooth_edges"] = costs.smoothEdges;
  Screen::SetResolution(Screen::nativeWidth, Screen::nativeHeight);
  RenderQuality::Reset();
}

}  // namespace

BENCHMARK(BM_RunFrameAtQuality)->Arg(0)->Arg(1)->Arg(2)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_WindowedRunFrame_DrivingWith40Chasers)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1200);
