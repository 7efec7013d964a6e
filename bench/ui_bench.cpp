// UI walk, tap routing and damage pop-ups: the per-frame costs of a menu-sized UI and a wave
// of hits, with the allocations each makes once warm (expected: none).
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DamagePopupSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIDrawList.h"
#include "support/AllocCounter.h"

using namespace dh;

namespace {

// A menu-like canvas: `panels` panels of a background, a title and eight buttons with labels.
struct MenuScene {
  Engine engine;
  int clicks = 0;
  // Each panel makes 18 objects: itself, a title, and eight buttons with a label each. With the
  // canvas that is 19 objects for one panel and 73 for four. All panels get the same rectangle, so
  // they lie on top of one another and a point inside one is inside all.
  explicit MenuScene(int panels) {
    engine.Scenes().Register(0, "bench", [](SceneBuild&) {});
    engine.Scenes().LoadScene(0);
    Scene& s = *engine.ActiveScene();
    auto& canvas = s.CreateObject("canvas");
    canvas.Add<Canvas>();
    for (int p = 0; p < panels; ++p) {
      auto& panel = s.CreateObject("panel", &canvas);
      panel.Add<RectTransform>(RectTransformDef{.sizeDelta = {1000, 1600}});
      panel.Add<Image>();
      auto& title = s.CreateObject("title", &panel);
      title.Add<RectTransform>(
          RectTransformDef{.anchoredPosition = {0, 700}, .sizeDelta = {800, 120}});
      title.Add<Text>(TextDef{.text = "Garage"});
      for (int b = 0; b < 8; ++b) {
        auto& o = s.CreateObject("button", &panel);
        // Rows step down by 150 from 500 to -550; at a height of 120 that leaves a gap of 30
        // between buttons.
        o.Add<RectTransform>(RectTransformDef{.anchoredPosition = {0, 500.0f - 150.0f * b},
                                              .sizeDelta = {600, 120}});
        o.Add<Image>();
        // The listener holds this, so a MenuScene must stay at its address while its engine lives;
        // the benchmarks keep it as a local.
        o.Add<Button>().AddListener([this] { ++clicks; });
        auto& label = s.CreateObject("label", &o);
        label.Add<RectTransform>(RectTransformDef{.sizeDelta = {500, 100}});
        label.Add<Text>(TextDef{.text = "Buy"});
      }
    }
    // One frame runs here so that the first frame of the new objects is not measured.
    engine.Frame(1.0f / 60.0f);
  }
};

void BM_UIDrawListBuild(benchmark::State& state) {
  MenuScene menu(int(state.range(0)));
  UIDrawList list;
  // The same list is built once before counting, so growth needed for the first build is not
  // charged to the loop.
  list.Build(*menu.engine.ActiveScene());
  std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    list.Build(*menu.engine.ActiveScene());
    // The raycast is timed together with the build; DoNotOptimize keeps its unused result from
    // being optimized away.
    benchmark::DoNotOptimize(list.Raycast({540, 960}));
  }
  state.counters["items"] = double(list.Items().size());
  state.counters["allocs/iter"] =
      double(bench::AllocationCount() - before) / double(state.iterations());
}
BENCHMARK(BM_UIDrawListBuild)->Arg(1)->Arg(4);

// A tap is two frames: the press and the release.
void BM_UITapFrames(benchmark::State& state) {
  MenuScene menu(4);
  // Four untimed taps warm up the input and click path before allocations are counted. Their
  // clicks stay in menu.clicks, so if every tap lands on a button, 1000 iterations report 1004.
  for (int i = 0; i < 4; ++i) {
    Input::PointerDown({540, 960});
    menu.engine.Frame(1.0f / 60.0f);
    Input::PointerUp({540, 960});
    menu.engine.Frame(1.0f / 60.0f);
  }
  std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    Input::PointerDown({540, 960});
    // The frame between press and release lets the engine see them as two separate steps;
    // allocs/iter therefore covers two frames.
    menu.engine.Frame(1.0f / 60.0f);
    Input::PointerUp({540, 960});
    menu.engine.Frame(1.0f / 60.0f);
  }
  state.counters["clicks"] = double(menu.clicks);
  state.counters["allocs/iter"] =
      double(bench::AllocationCount() - before) / double(state.iterations());
}
BENCHMARK(BM_UITapFrames);

// Ten hits a frame into a pool that is kept full, then the frame's advance.
void BM_PopupSpawnAndAdvance(benchmark::State& state) {
  Engine engine;
  engine.Scenes().Register(0, "bench", [](SceneBuild&) {});
  engine.Scenes().LoadScene(0);
  auto& popups = engine.ActiveScene()->System<DamagePopupSystem>();
  const DamagePopupTemplate ordinary = DamagePopupTemplate::Ordinary(),
                            critical = DamagePopupTemplate::Critical();
  int value = 0;
  std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    // The value runs on across frames, and each multiple of 7 takes the critical template: 0 and 7
    // in the first frame, 14 in the second. About one hit in seven is critical.
    for (int i = 0; i < 10; ++i, ++value)
      popups.Spawn(value % 7 ? ordinary : critical, {float(i), 0, 0}, value);
    // The pop-up system is advanced directly and Engine::Frame is not called, so no other system's
    // work is in the time.
    popups.Advance(1.0f / 60.0f);
  }
  state.counters["active"] = double(popups.ActiveCount());
  state.counters["allocs/iter"] =
      double(bench::AllocationCount() - before) / double(state.iterations());
}
BENCHMARK(BM_PopupSpawnAndAdvance);

}  // namespace
