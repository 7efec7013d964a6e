#include "app/HeadlessRunner.h"

#include "game/GameSceneIndex.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

long long RunHeadless(dh::Engine& engine, const AppOptions& o,
                      const std::function<void()>& beforeFrame,
                      const std::function<bool()>& afterFrame) {
  // The bot plays to the run's end: an hour of game time per run is only a backstop.
  const double seconds = o.seconds ? *o.seconds
                                   : (o.frames     ? 1e30
                                      : o.autoplay ? 3600.0 * o.runs.value_or(1)
                                                   : 60.0);
  // A paused game stops game time; the frame cap keeps a headless run finite anyway.
  const long long frames =
      o.frames ? *o.frames : static_cast<long long>(seconds / o.dt * 20.0) + 1000;
  const double end = dh::Time::time + seconds;
  long long n = 0;
  bool leftMenu = false;
  // Compare with a small margin so that S seconds at dt steps runs exactly S/dt frames.
  while (n < frames && dh::Time::time < end - 1e-6 && !engine.QuitRequested()) {
    if (beforeFrame) beforeFrame();
    engine.Frame(o.dt);
    ++n;
    if (afterFrame && !afterFrame()) break;
    // Back in the menu after a run: the run is over.
    const dh::Scene* scene = engine.ActiveScene();
    const bool inMenu = scene && scene->BuildIndex() == kMenuSceneIndex;
    if (!inMenu) leftMenu = true;
    // With --runs the menu bot plays on and quits when it is done.
    if (inMenu && leftMenu && !o.runs) break;
  }
  return n;
}
