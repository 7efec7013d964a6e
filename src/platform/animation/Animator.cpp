/*
 * Plays a state machine described by a compiled AnimatorController. Update moves the playheads,
 * fires the events they crossed and then tests the transitions, in that order. State changes from
 * Play, CrossFade, Rebind and Take all end in Enter, which bumps serial_; FireEvents compares that
 * number to notice that a handler changed the state, and Update then stops early. The overloads
 * taking names resolve them and forward to those taking indices.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/animation/internal/AnimatorSystem.h"
#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace dh {
namespace {
// CurrentStateName returns a reference, so the empty name needs storage that outlives the call.
const std::string kNoState;
// One update never fires an event more often than this, however long the frame.
constexpr int kMaxLoopsPerUpdate = 64;
}  // namespace

Animator::Animator(const AnimatorController* controller) : controller_(controller) {
  if (controller_ && !DH_ASSERT(controller_->Compiled(), "animator",
                                "controller handed over before Compile(); animator stays idle"))
    controller_ = nullptr;
  if (!controller_) return;
  // Sized before Rebind, which writes one value per parameter index.
  values_.resize(controller_->Parameters().size());
  Rebind();
}

Animator::~Animator() {
  // Without OnCreate there is no system to leave.
  if (system_) system_->Remove(*this);
}

void Animator::OnCreate() {
  system_ = &GetScene().System<AnimatorSystem>();
  system_->Add(*this);
}

// --- state changes ---

void Animator::Enter(int state, double time) {
  current_ = state;
  time_ = time;
  entered_ = true;
  // Counts even when the same state is entered again, a restart that comparing current_ would
  // miss.
  ++serial_;
}

int Animator::StateOrWarn(std::string_view state) const {
  const int s = controller_->StateIndex(state);
  if (s < 0)
    Log::Warning("animator",
                 std::string("no state \"") + std::string(state) + "\" on " + GetObject().Name());
  return s;
}

void Animator::Play(std::string_view state, float normalizedTime) {
  if (!controller_) return;
  const int s = StateOrWarn(state);
  if (s < 0) return;
  Play(s, normalizedTime);
}

void Animator::Play(int state, float normalizedTime) {
  // A bad index is ignored silently, while an unknown name has already logged a warning.
  if (!controller_ || state < 0 || state >= int(controller_->States().size())) return;
  previous_ = -1;
  Enter(state, normalizedTime);
}

void Animator::CrossFade(std::string_view state, float normalizedTransitionDuration,
                         float normalizedTimeOffset) {
  if (!controller_) return;
  const int s = StateOrWarn(state);
  if (s < 0) return;
  CrossFade(s, normalizedTransitionDuration, normalizedTimeOffset);
}

void Animator::CrossFade(int state, float normalizedTransitionDuration,
                         float normalizedTimeOffset) {
  if (!controller_ || state < 0 || state >= int(controller_->States().size())) return;
  // The fade is measured in the target's length: 0.25 into a 2 s state lasts 0.5 s.
  const float duration = normalizedTransitionDuration * StateDef(state).lengthSec;
  // Also catches NaN. Every fade that does start has a duration above 0, which StateWeight relies
  // on when it divides.
  if (!(duration > 0.0f)) {
    Play(state, normalizedTimeOffset);
    return;
  }
  // A fade started during a fade drops the older source: only two states ever blend.
  previous_ = current_;
  // The source must be copied before Enter overwrites current_ and time_.
  previousTime_ = time_;
  fadeElapsedSec_ = 0.0f;
  fadeDurationSec_ = duration;
  Enter(state, normalizedTimeOffset);
}

void Animator::Rebind() {
  if (!controller_) return;
  const auto& params = controller_->Parameters();
  for (std::size_t i = 0; i < params.size(); ++i)
    values_[i] = params[i].type == AnimatorParameterType::Bool && params[i].defaultValue;
  previous_ = -1;
  Enter(controller_->DefaultState(), 0.0);
}

// --- parameters ---

int Animator::Parameter(std::string_view name, AnimatorParameterType type) const {
  if (!controller_) return -1;
  int p = controller_->ParameterIndex(name);
  if (p >= 0 && controller_->Parameters()[p].type == type) return p;
  // One flag serves bools and triggers alike, so after the first miss this animator stays quiet
  // about later ones. A name of the wrong type counts as a miss.
  if (!warnedUnknown_) {
    warnedUnknown_ = true;
    Log::Warning("animator",
                 std::string(type == AnimatorParameterType::Bool ? "no bool \"" : "no trigger \"") +
                     std::string(name) + "\" on " + GetObject().Name());
  }
  return -1;
}

void Animator::SetBool(std::string_view name, bool value) {
  SetBool(Parameter(name, AnimatorParameterType::Bool), value);
}
bool Animator::GetBool(std::string_view name) const {
  return GetBool(Parameter(name, AnimatorParameterType::Bool));
}
void Animator::SetBool(int parameter, bool value) {
  // The -1 of a failed name lookup ends here as a no-op.
  if (parameter >= 0 && parameter < int(values_.size())) values_[parameter] = value;
}
bool Animator::GetBool(int parameter) const {
  return parameter >= 0 && parameter < int(values_.size()) && values_[parameter];
}
void Animator::SetTrigger(std::string_view name) {
  SetTrigger(Parameter(name, AnimatorParameterType::Trigger));
}
void Animator::ResetTrigger(std::string_view name) {
  ResetTrigger(Parameter(name, AnimatorParameterType::Trigger));
}
void Animator::SetTrigger(int parameter) { SetBool(parameter, true); }
void Animator::ResetTrigger(int parameter) { SetBool(parameter, false); }
bool Animator::IsTriggerSet(std::string_view name) const {
  return GetBool(Parameter(name, AnimatorParameterType::Trigger));
}

// --- queries ---

const std::string& Animator::CurrentStateName() const {
  return controller_ && current_ >= 0 ? StateDef(current_).name : kNoState;
}

bool Animator::IsInState(std::string_view name) const {
  return controller_ && CurrentStateName() == name;
}

float Animator::StateWeight() const {
  if (previous_ < 0) return 1.0f;
  return std::clamp(fadeElapsedSec_ / fadeDurationSec_, 0.0f, 1.0f);
}

// --- update ---

double Animator::Advanced(int state, double time, float dt) const {
  const auto& s = StateDef(state);
  // Time counts in state lengths: 0.5 s at speed 1 in a 2 s state adds 0.25.
  return time + double(dt) * s.speed / s.lengthSec;
}

void Animator::Update(float dt) {
  if (!controller_ || current_ < 0) return;
  // Zero, negative and NaN steps all land here; equal endpoints mean no loop crossing is seen.
  if (!(dt > 0.0f)) {
    EvaluateTransitions(time_, time_);
    return;
  }
  // Handlers may call Play or CrossFade, so the step is worked out from copies. entered_ is
  // cleared before any event fires, so a state entered by a handler keeps its own flag for the
  // next update.
  const int state = current_;
  const double from = time_;
  const bool inclusive = entered_;
  time_ = Advanced(state, from, dt);
  entered_ = false;

  const int previous = previous_;
  const double previousFrom = previousTime_;
  double previousTo = previousFrom;
  if (previous >= 0) {
    previousTime_ = Advanced(previous, previousFrom, dt);
    previousTo = previousTime_;
    fadeElapsedSec_ += dt;
    // The fade ends here, but the local copy still lets the old state fire the events of its last
    // step. Transitions can be taken again in this same update.
    if (fadeElapsedSec_ >= fadeDurationSec_) previous_ = -1;
  }

  // Both blended states still play, so both fire their events.
  if (!FireEvents(state, from, time_, inclusive)) return;
  // A handler that changed the state makes from and time_ meaningless for the new one, so the
  // transitions wait for the next update.
  if (previous >= 0 && !FireEvents(previous, previousFrom, previousTo, false)) return;
  EvaluateTransitions(from, time_);
}

bool Animator::FireEvents(int state, double from, double to, bool inclusive) {
  const auto& events = controller_->EventsOf(state);
  // Events only reach live components; an animator off the scene has nobody to tell.
  if (events.empty() || !(to > from) || !IsActiveAndEnabled()) return true;
  const bool loop = StateDef(state).loop;
  const unsigned serial = serial_;
  // Each k is one pass through the state. Going from 0.9 to 1.3 with an event at 0.2, pass 0 gives
  // 0.2, already behind, and pass 1 gives 1.2, which fires. A state that does not loop has just
  // pass 0.
  const double firstLoop = std::max(0.0, std::floor(from));
  const double lastLoop = loop ? std::min(std::floor(to), firstLoop + kMaxLoopsPerUpdate) : 0.0;
  for (double k = firstLoop; k <= lastLoop; k += 1.0) {
    for (const auto& e : events) {
      const double at = k + e.normalizedTime;
      // Relies on Compile having sorted the events by time.
      if (at > to) break;
      // The start is excluded and the end included, so an event exactly on the border of two
      // updates fires once; inclusive adds the entry moment.
      if (at < from || (at == from && !inclusive)) continue;
      GetObject().ForEachLive([&](Component& c) { c.OnAnimationEvent(e.handler); });
      if (serial_ != serial || !IsActiveAndEnabled()) return false;
    }
  }
  return true;
}

void Animator::EvaluateTransitions(double from, double to) {
  if (previous_ >= 0) return;
  // Any-state transitions outrank the state's own, and within a list the first match wins, so the
  // order they were added in is their priority.
  for (const auto& t : controller_->AnyStateTransitions()) {
    if (t.to == current_ && !t.canTransitionToSelf) continue;
    if ((!t.hasExitTime || ExitTimeMet(t, from, to)) && ConditionsMet(t)) return Take(t);
  }
  for (const auto& t : controller_->TransitionsFrom(current_))
    if ((!t.hasExitTime || ExitTimeMet(t, from, to)) && ConditionsMet(t)) return Take(t);
}

bool Animator::ConditionsMet(const AnimatorController::Transition& t) const {
  // All conditions must hold; an empty list passes, leaving the exit time to decide. For a trigger
  // the wanted value is ignored and it just has to be set.
  for (const auto& c : t.conditions) {
    const bool v = values_[c.parameter];
    if (c.trigger ? !v : v != c.value) return false;
  }
  return true;
}

bool Animator::ExitTimeMet(const AnimatorController::Transition& t, double from, double to) const {
  const double e = t.exitTime;
  // With e = 0.75, a step from 1.7 to 1.8 compares floor(1.05) = 1 with floor(0.95) = 0 and is
  // met; the next step is not, until 2.75.
  if (StateDef(current_).loop && e < 1.0) {
    // Once per loop: the playhead crossed k + e during this update.
    return to > from && to >= e && std::floor(to - e) > std::floor(from - e);
  }
  // For a state that does not loop, or an exit at 1 or later, the test stays met once the playhead
  // has passed e.
  return to >= e;
}

void Animator::Take(const AnimatorController::Transition& t) {
  // Uses up just the triggers this transition tests; others stay set for later.
  for (const auto& c : t.conditions)
    if (c.trigger) values_[c.parameter] = false;
  CrossFade(t.to, t.duration, t.offset);
}

}  // namespace dh
