// Drawing time per frame in the window, as a player's machine spends it: a fight of the
// largest wave, the drive with zombies chasing, the idle menu and the garage with its turning
// models, each at every quality
// level of the settings (low, medium, high, ultra: IDs 0, 1, 2, 5), applied by the scene's
// own settings component. A frame's drawing is the renderer's frame with OpenGL finished and
// the window swapped, so software GL's deferred work is counted. After the timed frames a
// slower pass over more frames times each render pass on its own. A table of all cells side
// by side closes the output. RENDER_BENCH_SHOTS=DIR writes a picture of each cell there.
// Needs a display: `LP_NUM_THREADS=2 xvfb-run -a build/bench/render_bench` (software GL uses
// every core unless told otherwise; two threads are a small machine's share).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "game/GameSettingIds.h"
#include "platform/core/DataDir.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/Button.h"
#include "progress/SaveDataManager.h"
#include "scenes/GameScenes.h"
#include "settings/SettingsManager.h"
#include "support/AllocCounter.h"
#include "support/DrivingScene.h"
#include "support/FightScene.h"

using namespace dh;

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kDt = 1.0f / 60.0f;
constexpr int kTimedFrames = 300;
constexpr int kProfiledFrames = 90;
constexpr int kWarmFrames = 120;  // software GL compiles its shader variants on first use
constexpr int kFramesPerDrive = 240;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// CPU time of the whole process (the software rasteriser's threads included), in ms: steadier
// than wall time on a shared machine, for comparing two builds.
double ProcessCpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return (double(u.ru_utime.tv_sec) + double(u.ru_stime.tv_sec)) * 1e3 +
         (double(u.ru_utime.tv_usec) + double(u.ru_stime.tv_usec)) * 1e-3;
}

enum View { kFight, kDrive, kMenu, kGarage, kViews };
constexpr const char* kViewNames[kViews] = {"fight", "drive", "menu", "garage"};
struct Level {
  int id;
  const char* name;
};
constexpr Level kLevels[] = {{GameSettingIds::kQualityLow, "low"},
                             {GameSettingIds::kQualityMedium, "medium"},
                             {GameSettingIds::kQualityHigh, "high"},
                             {GameSettingIds::kQualityVeryHigh, "ultra"}};
constexpr int kLevelCount = 4;

// What one view at one level measured, for the closing table.
struct Cell {
  bool done = false;
  double drawMs = 0.0, drawP90Ms = 0.0, logicMs = 0.0, swapMs = 0.0;
  int width = 0, height = 0;
  RenderPassTimes passes;
};
Cell gCells[kViews][kLevelCount];
// The run scene started directly keeps a save: never the player's own, and each cell starts
// from none, so the level it sets is the level its scene applies.
std::filesystem::path gDataDir;

double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, std::size_t(q * double(v.size())))];
}

// A view staged in its scene, drawn into a hidden window.
class Stage {
 public:
  virtual ~Stage() = default;
  virtual void Load(int qualityId) = 0;
  virtual Engine& GetEngine() = 0;
  // Called every frame before the logic: a view that changes over time puts itself back.
  virtual void Keep(int /*frame*/) {}
  // Empty when the view is staged as it should be; otherwise why not.
  virtual std::string Problem() const { return {}; }
};

class FightStage : public Stage {
 public:
  void Load(int qualityId) override {
    fight_.qualityId = qualityId;
    fight_.Load();
    fight_.StartLargestWave();
  }
  Engine& GetEngine() override { return fight_.engine; }
  std::string Problem() const override {
    // The wave's ordinary zombies (the scene's spawn count plus the wave) and its boss.
    const int wanted = fight_.gc->zombieSpawnCount + bench::FightScene::kLargestWave + 1;
    if (fight_.WaveSize() == wanted) return {};
    return "the wave has " + std::to_string(fight_.WaveSize()) + " zombies, not " +
           std::to_string(wanted);
  }

 private:
  bench::FightScene fight_;
};

class DriveStage : public Stage {
 public:
  void Load(int qualityId) override {
    drive_.qualityId = qualityId;
    drive_.chaserCount = 40;
    drive_.bootedDirectly = true;
    drive_.Load();
    drive_.Restage();
  }
  Engine& GetEngine() override { return drive_.engine; }
  void Keep(int frame) override {
    if (frame % kFramesPerDrive == kFramesPerDrive - 1) drive_.Restage();
  }

 private:
  bench::DrivingScene drive_;
};

// The idle menu of a first start, or the garage of a player past the first run, whose car
// and weapon turn in their showroom pictures, drawn every frame.
class MenuStage : public Stage {
 public:
  explicit MenuStage(bool garage) : garage_(garage) {}
  void Load(int qualityId) override {
    SaveDataManager::ResetToDefaults();
    SaveDataManager::Quality_ID = qualityId;
    if (garage_) {
      SaveDataManager::TutorialCompleted = true;
      SaveDataManager::PlayerLevel = 3;
    }
    RegisterGameScenes(engine_.Scenes(), kMenuSceneIndex);
    engine_.Scenes().LoadScene(kMenuSceneIndex);
    // Past the start routine, the tab replay and the transition's opening.
    engine_.RunFrames(120, kDt);
    if (garage_)
      if (SceneObject* tab = engine_.Scenes().ActiveScene()->Find("GARAGE"))
        if (auto* button = tab->Get<Button>()) button->InvokeClick();
    engine_.RunFrames(30, kDt);
  }
  Engine& GetEngine() override { return engine_; }
  std::string Problem() const override {
    if (!garage_) return {};
    const SceneObject* garage = engine_.Scenes().ActiveScene()->Find("GaragePanel");
    return garage && garage->ActiveInHierarchy() ? std::string{} : "the garage is not open";
  }

 private:
  bool garage_;
  mutable Engine engine_;  // Problem() looks into its scene
};

std::unique_ptr<Stage> MakeStage(int view) {
  switch (view) {
    case kFight:
      return std::make_unique<FightStage>();
    case kDrive:
      return std::make_unique<DriveStage>();
    case kGarage:
      return std::make_unique<MenuStage>(true);
    default:
      return std::make_unique<MenuStage>(false);
  }
}

struct Windowed {
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
  bool Open() {
    window = Window::Open(WindowDef{.vsync = false, .hidden = true});
    if (!window) return false;
    renderer = std::make_unique<Renderer>();
    if (!renderer->Init()) return false;
    renderer->SetOutput(window->GameViewport());
    return true;
  }
  void Draw(Scene& scene) {
    renderer->Draw(scene);
    renderer->Finish();
  }
};

RenderPassTimes MedianPasses(const std::vector<RenderPassTimes>& frames) {
  std::vector<double> v(frames.size());
  auto median = [&](double RenderPassTimes::*field) {
    for (std::size_t i = 0; i < frames.size(); ++i) v[i] = frames[i].*field;
    return Percentile(v, 0.5);
  };
  RenderPassTimes m;
  for (double RenderPassTimes::*f :
       {&RenderPassTimes::prepare, &RenderPassTimes::shadows, &RenderPassTimes::meshes,
        &RenderPassTimes::sky, &RenderPassTimes::transparent, &RenderPassTimes::effects,
        &RenderPassTimes::smoothing, &RenderPassTimes::overlay, &RenderPassTimes::present})
    m.*f = median(f);
  return m;
}

void BM_Draw(benchmark::State& state, int view, int level) {
  Log::SetQuiet(true);
  const Level& q = kLevels[level];
  Windowed w;
  if (!w.Open()) {
    state.SkipWithError("no window or GL context (run under xvfb-run)");
    return;
  }
  int wantW = 0, wantH = 0;
  SettingsManager::ResolutionFor(q.id, Screen::nativeWidth, Screen::nativeHeight, wantW, wantH);
  std::filesystem::remove_all(gDataDir);
  DataDir::SetOverride(gDataDir);
  std::unique_ptr<Stage> stage = MakeStage(view);
  stage->Load(q.id);
  Engine& engine = stage->GetEngine();
  int frame = 0;
  auto step = [&] {
    stage->Keep(frame++);
    engine.Frame(kDt);
  };
  for (int i = 0; i < kWarmFrames; ++i) {
    step();
    w.Draw(*engine.ActiveScene());
  }
  if (Screen::width != wantW || Screen::height != wantH) {
    const std::string why =
        "the level's resolution was not applied: " + std::to_string(Screen::width) + "x" +
        std::to_string(Screen::height) + " instead of " + std::to_string(wantW) + "x" +
        std::to_string(wantH);
    state.SkipWithError(why.c_str());
    return;
  }
  if (const std::string problem = stage->Problem(); !problem.empty()) {
    state.SkipWithError(problem.c_str());
    return;
  }
  // A picture of each cell to look at, when asked for.
  if (const char* shots = std::getenv("RENDER_BENCH_SHOTS"))
    w.renderer->SaveScreenshot(std::string(shots) + "/" + kViewNames[view] + "-" + q.name + ".png");

  std::vector<double> draws, logic;
  draws.reserve(kTimedFrames);
  logic.reserve(kTimedFrames);
  std::uint64_t drawAllocs = 0;
  const double cpuBefore = ProcessCpuMs();
  long long instances = 0, drawCalls = 0, triangles = 0, lamps = 0, uiQuads = 0;
  for (auto _ : state) {
    const Clock::time_point t0 = Clock::now();
    step();
    const Clock::time_point t1 = Clock::now();
    const std::uint64_t before = bench::AllocationCount();
    w.Draw(*engine.ActiveScene());
    w.window->SwapBuffers();
    const Clock::time_point t2 = Clock::now();
    drawAllocs += bench::AllocationCount() - before;
    logic.push_back(Ms(t1 - t0));
    draws.push_back(Ms(t2 - t1));
    instances += w.renderer->Stats().meshInstances;
    drawCalls += w.renderer->Stats().drawCalls;
    triangles += w.renderer->Stats().triangles;
    lamps += w.renderer->Stats().pointLights;
    uiQuads += w.renderer->Stats().uiQuads;
  }

  const double cpuMs = (ProcessCpuMs() - cpuBefore) / double(state.iterations());
  // Each pass on its own, the swap beside them (after the timed loop).
  std::vector<RenderPassTimes> passes;
  std::vector<double> swaps;
  passes.reserve(kProfiledFrames);
  swaps.reserve(kProfiledFrames);
  w.renderer->SetPassTiming(true);
  for (int i = 0; i < kProfiledFrames; ++i) {
    step();
    w.Draw(*engine.ActiveScene());
    passes.push_back(w.renderer->Stats().passMs);
    const Clock::time_point s0 = Clock::now();
    w.window->SwapBuffers();
    swaps.push_back(Ms(Clock::now() - s0));
  }
  w.renderer->SetPassTiming(false);

  const double n = double(state.iterations());
  Cell& cell = gCells[view][level];
  cell.done = true;
  cell.drawMs = Percentile(draws, 0.5);
  cell.drawP90Ms = Percentile(draws, 0.9);
  cell.logicMs = Percentile(logic, 0.5);
  cell.swapMs = Percentile(swaps, 0.5);
  cell.passes = MedianPasses(passes);
  cell.width = Screen::width, cell.height = Screen::height;
  state.counters["draw_ms"] = cell.drawMs;
  state.counters["draw_p90_ms"] = cell.drawP90Ms;
  state.counters["cpu_ms"] = cpuMs;
  state.counters["logic_ms"] = cell.logicMs;
  state.counters["draw_allocs_per_frame"] = double(drawAllocs) / n;
  state.counters["meshes_drawn"] = double(instances) / n;
  state.counters["draw_calls"] = double(drawCalls) / n;
  state.counters["triangles"] = double(triangles) / n;
  state.counters["lamps_lighting"] = double(lamps) / n;
  state.counters["ui_quads"] = double(uiQuads) / n;
  state.counters["screen_px"] = double(Screen::width * Screen::height);
  Screen::SetResolution(Screen::nativeWidth, Screen::nativeHeight);
  RenderQuality::Reset();
}

void PrintLevels() {
  std::printf("\nWhat each level draws (the settings' quality levels)\n");
  std::printf("%-12s %-16s %-8s %-9s %-6s %-6s %-4s\n", "", "resolution", "shadows", "smoothing",
              "lamps", "grain", "rim");
  char shadow[16];
  for (const Level& q : kLevels) {
    SettingsManager::QualityCosts c;
    int w = 0, h = 0;
    if (!SettingsManager::CostsFor(q.id, c) ||
        !SettingsManager::ResolutionFor(q.id, Screen::nativeWidth, Screen::nativeHeight, w, h))
      continue;
    char res[32];
    std::snprintf(res, sizeof res, "1/%.1f %dx%d", c.factor, w, h);
    std::printf(
        "%-12s %-16s %-8s %-9s %-6d %-6d %-4s\n",
        (std::string(q.name) + " (" + std::to_string(q.id) + ")").c_str(), res,
        c.shadows ? (std::snprintf(shadow, sizeof shadow, "%d", c.shadowMapSize), shadow) : "no",
        c.smoothEdges ? "yes" : "no", c.pointLights, c.groundGrain, c.rimLight ? "yes" : "no");
  }
}

void PrintTables() {
  PrintLevels();
  const char* threads = std::getenv("LP_NUM_THREADS");
  std::printf(
      "\nDrawing per frame, ms (median of %d frames; p90 in brackets), window %dx%d, "
      "LP_NUM_THREADS=%s\n",
      kTimedFrames, Screen::nativeWidth, Screen::nativeHeight, threads ? threads : "unset");
  std::printf("%-8s", "");
  for (const Level& q : kLevels)
    std::printf(" %18s", (std::string(q.name) + " (" + std::to_string(q.id) + ")").c_str());
  std::printf("\n");
  for (int v = 0; v < kViews; ++v) {
    std::printf("%-8s", kViewNames[v]);
    for (int l = 0; l < kLevelCount; ++l) {
      const Cell& c = gCells[v][l];
      if (!c.done) {
        std::printf(" %18s", "-");
        continue;
      }
      char buf[64];
      std::snprintf(buf, sizeof buf, "%.1f (%.1f)", c.drawMs, c.drawP90Ms);
      std::printf(" %18s", buf);
    }
    std::printf("\n");
  }
  std::printf("%-8s", "pixels");
  for (int l = 0; l < kLevelCount; ++l) {
    const Cell& c = gCells[kDrive][l].done ? gCells[kDrive][l] : gCells[kFight][l];
    std::printf(" %18s", (std::to_string(c.width) + "x" + std::to_string(c.height)).c_str());
  }
  std::printf("\n\nPasses, ms (median of %d frames, each pass finished before the next)\n",
              kProfiledFrames);
  std::printf("%-15s %7s %7s %7s %7s %7s %7s %7s %7s %7s %7s\n", "", "prepare", "shadows", "meshes",
              "sky", "seethru", "effects", "smooth", "overlay", "present", "swap");
  for (int v = 0; v < kViews; ++v)
    for (int l = 0; l < kLevelCount; ++l) {
      const Cell& c = gCells[v][l];
      if (!c.done) continue;
      const RenderPassTimes& p = c.passes;
      std::printf("%-15s %7.2f %7.2f %7.2f %7.2f %7.2f %7.2f %7.2f %7.2f %7.2f %7.2f\n",
                  (std::string(kViewNames[v]) + "/" + kLevels[l].name).c_str(), p.prepare,
                  p.shadows, p.meshes, p.sky, p.transparent, p.effects, p.smoothing, p.overlay,
                  p.present, c.swapMs);
    }
}

}  // namespace

// Set up and reported around the run by the shared main (support/BenchMain.cpp).
void BenchBeforeRun() {
  gDataDir = std::filesystem::temp_directory_path() /
             ("deadhaul-render-bench-" + std::to_string(::getpid()));
  for (int v = 0; v < kViews; ++v)
    for (int l = 0; l < kLevelCount; ++l)
      benchmark::RegisterBenchmark(
          (std::string("Draw/") + kViewNames[v] + "/" + kLevels[l].name).c_str(),
          [v, l](benchmark::State& s) { BM_Draw(s, v, l); })
          ->Unit(benchmark::kMillisecond)
          ->Iterations(kTimedFrames);
}

void BenchAfterRun() {
  PrintTables();
  std::filesystem::remove_all(gDataDir);
}
