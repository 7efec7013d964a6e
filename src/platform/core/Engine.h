#pragma once
#include <functional>

#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

namespace dh {

struct EngineDef {
  bool headless = true;
  float fixedStepSec = Time::kDefaultFixedStepSec;
  // Longest frame the simulation accepts (a stall is not replayed as dozens of steps).
  float maxFrameSec = 0.1f;
};

// Owns the scene manager and runs the frame in its fixed order:
//  1 input, 2 pending starts, 3 fixed steps (OnPhysicsStep, physics, events), 4 OnFrame,
//  5 routines and timed calls, 6 tweens, 7 navigation and animators, 8 drawing;
// then destroyed objects are freed and a requested scene switch happens.
class Engine {
 public:
  explicit Engine(EngineDef def = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* Current() { return current_; }

  SceneManager& Scenes() { return scenes_; }
  Scene* ActiveScene() const { return scenes_.ActiveScene(); }
  bool Headless() const { return def_.headless; }

  // One frame of `realDt` real seconds.
  void Frame(float realDt);
  void RunFrames(int frames, float realDt);
  // Runs until `seconds` of scaled game time have passed (or `maxFrames`).
  void RunSeconds(float seconds, float realDt, long long maxFrames = 100000000);

  // Step 8; the windowed backend sets it.
  void SetDrawHook(std::function<void()> draw) { draw_ = std::move(draw); }
  // Ends the frame loop; a non-zero `exitCode` tells the program why (0 keeps an earlier one).
  void RequestQuit(int exitCode = 0) {
    quit_ = true;
    if (exitCode != 0) exitCode_ = exitCode;
  }
  bool QuitRequested() const { return quit_; }
  int ExitCode() const { return exitCode_; }

 private:
  static inline Engine* current_ = nullptr;
  EngineDef def_;
  SceneManager scenes_;
  std::function<void()> draw_;
  double accumulator_ = 0.0;
  bool quit_ = false;
  int exitCode_ = 0;
};

}  // namespace dh
