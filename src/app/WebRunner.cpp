#include "app/WebRunner.h"

#include <emscripten.h>

#include <cstdio>
#include <exception>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "run/TimeScaleManager.h"

namespace {

// A frame due this close to its time is drawn now rather than one animation frame late.
constexpr double kFrameSlackMs = 2.0;

struct WebLoop {
  dh::Engine* engine = nullptr;
  AppOptions options;
  WebLoopDef def;
  std::function<void()> beforeFrame;
  std::function<bool()> afterFrame;
  void (*failed)(const char*) = nullptr;
  bool running = false;
  std::unique_ptr<dh::Window> window;
  dh::Renderer renderer;
  WebFrameTotals totals;
  double lastFrameMs = 0.0;
  double drawnMs = 0.0;
};

WebLoop* loop = nullptr;

void Stop() {
  if (!loop->running) return;
  loop->running = false;
  emscripten_cancel_main_loop();
  loop->engine->SetDrawHook(nullptr);
}

void Frame() {
  WebLoop& l = *loop;
  const double now = emscripten_get_now();
  // The frame-rate setting: a 30 cap on a 60 Hz display takes every other animation frame.
  const int fps = dh::Screen::targetFrameRate;
  if (fps > 0 && l.lastFrameMs > 0.0 && now - l.lastFrameMs < 1000.0 / fps - kFrameSlackMs) return;
  if (l.lastFrameMs > 0.0) l.totals.intervalMs += now - l.lastFrameMs;
  l.lastFrameMs = now;

  l.window->PumpEvents();  // a page is not closed from inside; its tab just goes
  // A tab turned away got no frames: the run comes back paused, as on a lost focus.
  if (l.window->TakeFocusLoss()) TimeScaleManager::PauseForFocusLoss();
  if (l.beforeFrame) l.beforeFrame();
  const float dt = l.def.fixedStep ? l.options.dt : l.window->FrameSeconds();
  l.drawnMs = 0.0;
  const double start = emscripten_get_now();
  try {
    l.engine->Frame(dt);
  } catch (const std::exception& e) {
    dh::Log::Error("web", e.what());
    Stop();
    if (l.failed) l.failed(e.what());
    return;
  }
  const double frameMs = emscripten_get_now() - start;
  ++l.totals.frames;
  l.totals.logicMs += frameMs - l.drawnMs;
  l.totals.drawMs += l.drawnMs;
  if ((l.afterFrame && !l.afterFrame()) || l.engine->QuitRequested()) {
    Stop();
    return;
  }
  l.window->SwapBuffers();
}

}  // namespace

bool StartWebLoop(dh::Engine& engine, const AppOptions& options, const WebLoopDef& def,
                  std::function<void()> beforeFrame, std::function<bool()> afterFrame,
                  void (*failed)(const char* what)) {
  auto l = std::make_unique<WebLoop>();
  l->engine = &engine;
  l->options = options;
  l->def = def;
  l->beforeFrame = std::move(beforeFrame);
  l->afterFrame = std::move(afterFrame);
  l->failed = failed;
  // The page sizes the canvas to its window; the game keeps its 9:16 picture inside it.
  l->window = dh::Window::Open(dh::WindowDef{.title = "Deadhaul",
                                             .width = options.windowWidth,
                                             .height = options.windowHeight,
                                             .resizable = true,
                                             .vsync = true});
  if (!l->window) return false;
  if (!l->renderer.Init()) {
    dh::Log::Error("web", "the renderer could not start");
    return false;
  }
  loop = l.release();
  engine.SetDrawHook([] {
    WebLoop& w = *loop;
    const double start = emscripten_get_now();
    w.renderer.SetOutput(w.window->GameViewport());
    if (dh::Scene* scene = w.engine->ActiveScene())
      w.renderer.Draw(*scene);
    else
      w.renderer.DrawBlank();
    if (w.def.timing) w.renderer.Finish();
    w.drawnMs = emscripten_get_now() - start;
  });
  loop->window->FrameSeconds();
  loop->running = true;
  // 0: the browser's own pace (requestAnimationFrame); false: return to the caller now.
  emscripten_set_main_loop(Frame, 0, false);
  return true;
}

void StopWebLoop() {
  if (loop) Stop();
}

const dh::Window* WebWindow() { return loop ? loop->window.get() : nullptr; }

const WebFrameTotals& WebFrames() {
  static const WebFrameTotals none;
  return loop ? loop->totals : none;
}
