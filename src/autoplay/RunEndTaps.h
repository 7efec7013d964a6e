#pragma once
#include <optional>

#include "autoplay/BotHands.h"
#include "platform/core/MathUtil.h"

namespace dh {
class Engine;
class Scene;
class SceneObject;
}  // namespace dh

// The bot's hands at the end of a run, through the touch path only: at a set game time it
// presses the HUD's pause button and then the pause panel's give-up button (or, for a pause
// alone, only the pause button), and once the result panel takes its button it presses that. Call
// Step before every engine frame; a tap is a press in one frame and the release in the next. It
// shares the one pointer with the player bot: it never presses while the pointer is down, and while
// it acts (Step returned true) the other hands keep off. Every new run starts its stages afresh
// (--runs).
class RunEndTaps {
 public:
  struct Options {
    std::optional<double> giveUpAt = std::nullopt;  // game seconds
    bool pressResultButton = false;
    std::optional<double> pauseAt = std::nullopt;  // game seconds; the game then stays paused
  };

  explicit RunEndTaps(Options options) : options_(options) {}
  // True when it pressed or released this frame.
  bool Step(dh::Engine& engine);

  // Of the current (or last) run.
  bool GaveUp() const { return stage_ == Stage::GiveUpPressed; }
  // Whether the current run's result button was pressed; cleared while a run is still going.
  bool PressedResult() const { return pressedResult_; }

 private:
  enum class Stage { Waiting, PausePressed, GiveUpPressed, Paused };

  enum class PauseStep { NotYet, Pressed, Paused };
  // Presses pause once game time reaches `at`, again should the press not take; Paused once
  // the game stands still after it.
  PauseStep PauseAt(dh::Scene& scene, double at);

  // Presses at the centre of an active button object; false when it is not there or hidden.
  bool TapAt(dh::Scene& scene, const char* objectName);

  Options options_;
  Stage stage_ = Stage::Waiting;
  bool pressedResult_ = false;
  BotHands hands_;
};
