#include "app/HeadlessRunner.h"

#include "autoplay/AutoPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

long long RunHeadless(dh::Engine& engine, const AppOptions& o, AutoPlayer* bot) {
  const double seconds = o.seconds ? *o.seconds : (o.frames ? 1e30 : 60.0);
  // A paused game stops game time; the frame cap keeps a headless run finite anyway.
  const long long frames = o.frames ? *o.frames : static_cast<long long>(seconds / o.dt * 20.0) + 1000;
  const double end = dh::Time::time + seconds;
  long long n = 0;
  // Compare with a small margin so that S seconds at dt steps runs exactly S/dt frames.
  while (n < frames && dh::Time::time < end - 1e-6 && !engine.QuitRequested()) {
    if (bot) {
      if (bot->RunOver()) break;
      bot->BeforeFrame(engine.ActiveScene());
    }
    engine.Frame(o.dt);
    ++n;
  }
  return n;
}
