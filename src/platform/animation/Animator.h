#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/core/Component.h"

namespace dh {

class AnimatorSystem;

// Plays one AnimatorController on the base layer of its object. The AnimatorSystem advances
// every live animator once a frame (frame step 7, creation order); a disabled animator, or
// one on an inactive object, stands still. Play, CrossFade and Rebind take effect at once:
// CurrentStateName() reports the new state before the next update.
//
// Normalised time is unwrapped: 2.3 means the third loop is 30% through. During a cross-fade
// the current state is the target; the previous state keeps playing with weight
// 1 - StateWeight() until the fade ends. Transitions given as data are not taken while a
// cross-fade runs (a running fade is never interrupted), and at most one is taken per update.
class Animator : public Component {
 public:
  // The controller must be compiled and outlive the animator; nullptr gives an animator
  // that does nothing.
  explicit Animator(const AnimatorController* controller);
  ~Animator() override;

  const AnimatorController* Controller() const { return controller_; }

  // Jumps to `state` at `normalizedTime`, ending any cross-fade. Unknown names log a warning.
  void Play(std::string_view state, float normalizedTime = 0.0f);
  void Play(int state, float normalizedTime = 0.0f);
  // Fades from the current state into `state` over `normalizedTransitionDuration` of the
  // target's length, entering it at `normalizedTimeOffset`. The current state may be the target.
  void CrossFade(std::string_view state, float normalizedTransitionDuration,
                 float normalizedTimeOffset = 0.0f);
  void CrossFade(int state, float normalizedTransitionDuration, float normalizedTimeOffset = 0.0f);

  // Parameters by name (a warning on the first unknown name) or by the controller's index.
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetBool(int parameter, bool value);
  bool GetBool(int parameter) const;
  // A set trigger stays set until a transition that tests it is taken, or it is reset.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetTrigger(int parameter);
  void ResetTrigger(int parameter);
  bool IsTriggerSet(std::string_view name) const;

  // The current base-layer state (the target while cross-fading); empty without a controller.
  const std::string& CurrentStateName() const;
  int CurrentState() const { return current_; }
  bool IsInState(std::string_view name) const;
  float NormalizedTime() const { return float(time_); }
  bool InTransition() const { return previous_ >= 0; }
  // Weight of the current state: 1, or the fade's progress while cross-fading.
  float StateWeight() const;
  // The state being faded out (-1 when not cross-fading) and its normalised time.
  int PreviousState() const { return previous_; }
  float PreviousNormalizedTime() const { return float(previousTime_); }

  // Advances by `dt` seconds, fires the events crossed, then takes at most one transition.
  // Update(0) advances nothing and fires nothing but still evaluates transitions.
  void Update(float dt);
  // Back to the default state at time 0 with every parameter at its default.
  void Rebind();

  void OnCreate() override;

 private:
  // The state's index, or -1 after a warning naming the state and the object.
  int StateOrWarn(std::string_view state) const;
  const AnimatorStateDef& StateDef(int state) const { return controller_->States()[state]; }
  double Advanced(int state, double time, float dt) const;
  // False when a handler moved this state machine or switched its object off.
  bool FireEvents(int state, double from, double to, bool inclusive);
  void EvaluateTransitions(double from, double to);
  bool ConditionsMet(const AnimatorController::Transition& t) const;
  bool ExitTimeMet(const AnimatorController::Transition& t, double from, double to) const;
  void Take(const AnimatorController::Transition& t);
  int Parameter(std::string_view name, AnimatorParameterType type) const;
  void Enter(int state, double time);

  const AnimatorController* controller_ = nullptr;
  AnimatorSystem* system_ = nullptr;
  std::vector<char> values_;  // bool value or trigger set, by parameter index
  int current_ = -1;
  double time_ = 0.0;
  bool entered_ = false;  // the next advance fires events lying exactly at the entry time
  int previous_ = -1;
  double previousTime_ = 0.0;
  float fadeElapsedSec_ = 0.0f;
  float fadeDurationSec_ = 0.0f;
  unsigned serial_ = 0;  // bumped whenever the state changes from outside Update's own flow
  mutable bool warnedUnknown_ = false;
};

}  // namespace dh
