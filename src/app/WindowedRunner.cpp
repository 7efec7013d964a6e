#include "app/WindowedRunner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "game/GameSceneIndex.h"
#include "platform/WindowBackends.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "run/TimeScaleManager.h"
#include "run/WaveFightTotals.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Wall time split between the game (everything in a frame but drawing) and drawing, over all
// frames and over those of wave fights (the heaviest, which the web build is measured against).
// Drawing is averaged over the frames drawn (a picture taken at a moment draws only a few).
struct FrameTimes {
  double logicMs = 0.0;
  double drawMs = 0.0;
  long long frames = 0;
  long long drawnFrames = 0;
  double fightLogicMs = 0.0;
  double fightDrawMs = 0.0;
  long long fightFrames = 0;
  long long fightDrawnFrames = 0;

  void Add(double logic, double draw, bool drawn, bool fight) {
    logicMs += logic;
    ++frames;
    if (drawn) drawMs += draw, ++drawnFrames;
    if (!fight) return;
    fightLogicMs += logic;
    ++fightFrames;
    if (drawn) fightDrawMs += draw, ++fightDrawnFrames;
  }

  static double Per(double ms, long long n) { return n > 0 ? ms / double(n) : 0.0; }

  void Report(const std::string& driver) const {
    if (frames == 0) return;
    char line[320];
    int n =
        std::snprintf(line, sizeof line,
                      "window: %lld frames on %s, game logic %.2f ms, drawing %.2f ms per frame",
                      frames, driver.c_str(), Per(logicMs, frames), Per(drawMs, drawnFrames));
    if (drawnFrames < frames && n > 0 && std::size_t(n) < sizeof line)
      n += std::snprintf(line + n, sizeof line - std::size_t(n), " (%lld drawn)", drawnFrames);
    if (fightFrames > 0 && n > 0 && std::size_t(n) < sizeof line)
      std::snprintf(line + n, sizeof line - std::size_t(n),
                    "; %lld in wave fights: logic %.2f ms, drawing %.2f ms", fightFrames,
                    Per(fightLogicMs, fightFrames), Per(fightDrawMs, fightDrawnFrames));
    dh::Log::Info(line);
  }
};

// Which frames of a picture run are drawn: the last --draw-frames up to the picture's frame,
// which is --frames or, with --screenshot-at, the first frame of the moment plus its seconds
// (and never fewer frames after it than are drawn: nothing is drawn before the moment is
// known). The others run the very same frame and only lay out their texts instead of drawing
// (the glyph atlas then fills in the same order), so the picture is, to the byte, the one a
// run drawn from its first frame would give.
class PictureSchedule {
 public:
  explicit PictureSchedule(const AppOptions& o)
      : moment_(o.screenshotAt),
        afterFrames_(o.screenshotAt ? std::llround(o.screenshotAt->afterSec / double(o.dt)) : 0),
        drawFrames_(o.drawFrames     ? *o.drawFrames
                    : o.screenshotAt ? kMomentDrawFrames
                                     : -1),
        pictureFrame_(!o.screenshotAt && o.drawFrames && o.frames ? *o.frames : -1) {}

  // At step 8 of frame `frame` (counted from 1), with the scene as it is about to be drawn.
  bool DrawNow(long long frame, const dh::Scene* scene) {
    if (moment_ && momentFrame_ < 0 && moment_->Reached(scene)) {
      momentFrame_ = frame;
      pictureFrame_ = frame + std::max(afterFrames_, drawFrames_ - 1);
      dh::Log::Info("screenshot: " + moment_->Text() + " came at frame " + std::to_string(frame) +
                    "; the picture is frame " + std::to_string(pictureFrame_));
    }
    if (drawFrames_ < 0) return true;  // every frame, as before pictures had moments
    if (pictureFrame_ < 0) return false;
    return frame > pictureFrame_ - drawFrames_;
  }
  bool MomentCame() const { return !moment_ || momentFrame_ >= 0; }
  // The picture's frame is done: stop.
  bool Done(long long frame) const { return pictureFrame_ >= 0 && frame >= pictureFrame_; }
  long long PictureFrame() const { return pictureFrame_; }
  bool Scheduled() const { return drawFrames_ >= 0; }

 private:
  // A few frames drawn for a moment's picture, should a drawing ever come to keep something of
  // the frame before it.
  static constexpr long long kMomentDrawFrames = 3;
  std::optional<ShotMoment> moment_;
  long long afterFrames_ = 0;
  long long drawFrames_ = -1;
  long long pictureFrame_ = -1;
  long long momentFrame_ = -1;
};

bool InWaveFight(const dh::Engine& engine) {
  const dh::Scene* scene = engine.ActiveScene();
  return scene && scene->BuildIndex() == kRunSceneIndex && WaveFightTotals::zombiesToKill > 0;
}

}  // namespace

bool OpenWindowFace() {
  dh::UseWindowBackends();
  return true;
}

int RunWindowed(dh::Engine& engine, const AppOptions& o, const std::function<void()>& beforeFrame,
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
  PictureSchedule schedule(o);
  long long frames = 0;
  bool drewThisFrame = false;
  engine.SetDrawHook([&] {
    drewThisFrame = !screenshot || schedule.DrawNow(frames + 1, engine.ActiveScene());
    if (!drewThisFrame) {
      // The texts still take their glyphs, as a drawn frame's would.
      if (dh::Scene* scene = engine.ActiveScene()) renderer.Prepare(*scene);
      return;
    }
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
  window->FrameSeconds();
  while (!engine.QuitRequested() && window->PumpEvents()) {
    // What players of mobile games expect: leaving the game pauses it.
    if (window->TakeFocusLoss() && !screenshot) TimeScaleManager::PauseForFocusLoss();
    // Once a picture's moment has come the bot's hands only finish a tap under way: the
    // moment's screen stays as it came (a result panel unpressed, an offer unbought). A
    // recording's touches play on.
    const bool handsOff = o.screenshotAt && schedule.MomentCame() && o.replay.empty() &&
                          !dh::Input::GetMouseButton(0);
    if (beforeFrame && !handsOff) beforeFrame();
    const bool fixedStep = screenshot || !o.record.empty() || !o.replay.empty();
    const float dt = fixedStep ? o.dt : window->FrameSeconds();
    drawn = {};
    const Clock::time_point start = Clock::now();
    engine.Frame(dt);
    const Clock::duration frame = Clock::now() - start;
    ++frames;
    const bool last = (frameLimit >= 0 && frames >= frameLimit) ||
                      (endTime >= 0.0 && dh::Time::time >= endTime - 1e-6) ||
                      (afterFrame && !afterFrame()) || (screenshot && schedule.Done(frames));
    const Clock::time_point swapStart = Clock::now();
    if (drewThisFrame && (!last || !screenshot)) window->SwapBuffers();
    times.Add(Ms(frame - drawn), Ms(drawn + (Clock::now() - swapStart)), drewThisFrame,
              InWaveFight(engine));
    if (last) break;
    if (!screenshot) window->ThrottleTo(dh::Screen::targetFrameRate);
  }
  engine.SetDrawHook(nullptr);

  if (!screenshot) return 0;
  times.Report(window->DriverName());
  if (!schedule.MomentCame()) {
    std::fprintf(stderr, "deadhaul: --screenshot-at %s: the moment did not come in %lld frames\n",
                 o.screenshotAt->Text().c_str(), frames);
    return 1;
  }
  if (schedule.Scheduled() && !schedule.Done(frames)) {
    std::fprintf(stderr,
                 "deadhaul: --screenshot: the game stopped at frame %lld, before the picture's "
                 "frame %lld\n",
                 frames, schedule.PictureFrame());
    return 1;
  }
  return renderer.SaveScreenshot(o.screenshot) ? 0 : 1;
}
