/*
 * Advances the shared Time clocks, then steps input, the active scene, the registered services and
 * the draw hook in a fixed order, all working from those clocks. Freeing destroyed objects and a
 * requested scene switch come last, after drawing.
 */
#include "platform/core/Engine.h"

#include <algorithm>

#include "platform/core/Assert.h"
#include "platform/core/EngineServices.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace dh {

Engine::Engine(EngineDef def) : def_(def) {
  if (current_) Log::Warning("engine", "a second Engine replaces the current one");
  current_ = this;
  Time::Reset();
  Time::fixedDeltaTime = def_.fixedStepSec;
  Input::Reset();
  DH_ASSERT(EngineServices::Installed(), "engine",
            "engine made before EngineModules::Install(); tweens will not advance");
}

Engine::~Engine() {
  scenes_.UnloadAll();
  EngineServices::EngineEnded();
  // A newer engine may hold the slot by now, and the end of an older one must not clear it.
  if (current_ == this) current_ = nullptr;
}

void Engine::Frame(float realDt) {
  // A negative time counts as 0 and a stall as maxFrameSec: at the default 0.1, a 2 s hitch moves
  // unscaledTime by only 0.1 s.
  realDt = std::clamp(realDt, 0.0f, def_.maxFrameSec);
  Time::frameCount++;
  Time::unscaledDeltaTime = realDt;
  Time::deltaTime = realDt * Time::timeScale;
  Time::unscaledTime += realDt;
  Time::time += Time::deltaTime;

  scenes_.SetInFrame(true);
  scenes_.StepBackgroundLoad();
  Input::BeginFrame();  // 1
  if (Scene* scene = scenes_.ActiveScene()) {
    scene->RunPendingStarts();  // 2
    scene->DispatchInput();     // 2: UI input, once the new components have started

    // 3: fixed steps on scaled time.
    accumulator_ += Time::deltaTime;
    const float step = Time::fixedDeltaTime;
    const float frameDt = Time::deltaTime;
    int guard = 0;
    // The tolerance lets a step run when rounding leaves the sum a hair short. With a 0.02 s step,
    // a 0.05 s frame runs two steps and carries about 0.01 s over.
    while (accumulator_ >= step - 1e-7 && guard++ < 16) {
      accumulator_ -= step;
      Time::inFixedStep = true;
      Time::deltaTime = step;
      scene->RunPhysicsStep(step);
      Time::inFixedStep = false;
      // RunFrame and the tweens below need the frame's own delta back, not the fixed step.
      Time::deltaTime = frameDt;
    }
    // Drops the backlog after 16 steps, so slow physics cannot pile up ever more steps.
    if (guard >= 16) accumulator_ = 0.0;

    scene->RunFrame();                                                  // 4
    scene->Routines().Tick();                                           // 5
    EngineServices::Advance(Time::deltaTime, Time::unscaledDeltaTime);  // 6: tweens
    scene->AdvanceSystems(Time::deltaTime);                             // 7
  } else {
    EngineServices::Advance(Time::deltaTime, Time::unscaledDeltaTime);
  }
  if (draw_) draw_();  // 8
  if (Scene* scene = scenes_.ActiveScene()) scene->FlushDestroyed();
  scenes_.SetInFrame(false);
  scenes_.ApplyPendingSwitch();
}

void Engine::RunFrames(int frames, float realDt) {
  for (int i = 0; i < frames && !quit_; ++i) Frame(realDt);
}

// Counts scaled time: at timeScale 0 the end never comes nearer, and only maxFrames or a quit
// stops the loop.
void Engine::RunSeconds(float seconds, float realDt, long long maxFrames) {
  double end = Time::time + seconds;
  for (long long i = 0; i < maxFrames && Time::time < end - 1e-6 && !quit_; ++i) Frame(realDt);
}

}  // namespace dh
