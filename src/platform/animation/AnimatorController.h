#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace dh {

// One state of the base layer: a clip of `lengthSec` seconds played at `speed`.
struct AnimatorStateDef {
  std::string name{};
  float lengthSec = 1.0f;
  bool loop = true;
  float speed = 1.0f;
};

enum class AnimatorParameterType { Bool, Trigger };

struct AnimatorParameterDef {
  std::string name{};
  AnimatorParameterType type = AnimatorParameterType::Bool;
  bool defaultValue = false;  // bools only; a trigger always starts unset
};

// A trigger parameter is met while set (and is consumed by the transition taking it); a bool
// parameter is met when it equals `value`.
struct AnimatorConditionDef {
  std::string parameter{};
  bool value = true;
};

struct AnimatorTransitionDef {
  std::string from{};  // a state name, or AnimatorController::kAnyState
  std::string to{};
  std::vector<AnimatorConditionDef> conditions{};
  // Normalised time of the source state at which the transition may leave. Below 1 on a
  // looping state it is met once per loop; otherwise once the state has played that far.
  std::optional<float> exitTime{};
  float duration = 0.25f;            // cross-fade length as a fraction of the target state's length
  float offset = 0.0f;               // normalised time at which the target state is entered
  bool canTransitionToSelf = false;  // any-state transitions only
};

// Calls OnAnimationEvent(handler) on the object's components when the state's normalised
// time crosses `normalizedTime` (once per loop on a looping state).
struct AnimatorEventDef {
  std::string state{};
  float normalizedTime = 0.0f;
  std::string handler{};
};

// The state machine shared by every animator that plays it: states, parameters, transitions
// and events as data. Build it in code or from JSON, then Compile() once before handing it to
// an Animator; a compiled controller is immutable and may be shared by any number of them.
class AnimatorController {
 public:
  static constexpr std::string_view kAnyState = "*";

  struct Condition {
    int parameter;
    bool trigger;
    bool value;
  };
  struct Transition {
    int from;  // -1: any state
    int to;
    std::vector<Condition> conditions;
    bool hasExitTime;
    float exitTime;
    float duration;
    float offset;
    bool canTransitionToSelf;
  };
  struct Event {
    int state;
    float normalizedTime;
    std::string handler;
  };

  AnimatorController& AddState(AnimatorStateDef def);
  AnimatorController& AddBool(std::string name, bool defaultValue = false);
  AnimatorController& AddTrigger(std::string name);
  AnimatorController& AddTransition(AnimatorTransitionDef def);
  AnimatorController& AddEvent(AnimatorEventDef def);
  // The state an animator starts in and returns to on Rebind; the first state if never set.
  AnimatorController& SetDefaultState(std::string name);

  // Resolves names and checks the data; the message names the offending field. Adding to a
  // compiled controller is refused.
  bool Compile(std::string* error = nullptr);
  bool Compiled() const { return compiled_; }

  // {"defaultState": "IDLE",
  //  "states": [{"name": "IDLE", "length": 1.0, "loop": true, "speed": 1.0}],
  //  "parameters": [{"name": "attacking", "type": "bool", "default": false},
  //                 {"name": "walk", "type": "trigger"}],
  //  "transitions": [{"from": "IDLE", "to": "WALK", "conditions": [{"parameter": "walk"}],
  //                   "exitTime": 0.9, "duration": 0.25, "offset": 0}],
  //  "events": [{"state": "attack", "time": 0.5, "handler": "AttackEvent"}]}
  // "from" is required ("*" for any state); a condition on a bool takes "equals" (true by
  // default), one on a trigger takes nothing else. Absent numbers keep the Def defaults.
  // Returns a compiled controller, or nothing with `error` naming the field.
  static std::optional<AnimatorController> FromJson(const nlohmann::ordered_json& json,
                                                    std::string* error = nullptr);

  int StateIndex(std::string_view name) const;  // -1 when absent
  int ParameterIndex(std::string_view name) const;
  int DefaultState() const { return defaultState_; }

  const std::vector<AnimatorStateDef>& States() const { return states_; }
  const std::vector<AnimatorParameterDef>& Parameters() const { return parameters_; }
  // Compiled data, valid once Compiled().
  const std::vector<Transition>& AnyStateTransitions() const { return anyTransitions_; }
  const std::vector<Transition>& TransitionsFrom(int state) const { return byState_[state]; }
  const std::vector<Event>& EventsOf(int state) const { return eventsByState_[state]; }

 private:
  bool Fail(std::string* error, std::string message);

  std::vector<AnimatorStateDef> states_;
  std::vector<AnimatorParameterDef> parameters_;
  std::vector<AnimatorTransitionDef> transitionDefs_;
  std::vector<AnimatorEventDef> eventDefs_;
  std::string defaultStateName_;

  bool compiled_ = false;
  int defaultState_ = 0;
  std::vector<Transition> anyTransitions_;
  std::vector<std::vector<Transition>> byState_;
  std::vector<std::vector<Event>> eventsByState_;
};

}  // namespace dh
