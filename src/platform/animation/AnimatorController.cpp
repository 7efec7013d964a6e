/*
 * Collects states, parameters, transitions and events by name, then Compile checks them and turns
 * the names into indices, with transitions and events grouped by state for the Animator. Names may
 * refer to entries added later, since they are resolved in Compile and not in the Add calls.
 * FromJson feeds a JSON object through those same calls and ends with Compile, so both routes meet
 * the same checks. Errors are returned as text that starts with the place of the bad entry, such
 * as transitions[2].to.
 */
#include "platform/animation/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/Assert.h"

namespace dh {

// Once compiled, an added state is refused: byState_ and eventsByState_ have one slot per state
// and would be too short for it.
AnimatorController& AnimatorController::AddState(AnimatorStateDef def) {
  if (DH_ASSERT(!compiled_, "animator", "state added to a compiled controller"))
    states_.push_back(std::move(def));
  return *this;
}

// The position in the list becomes the parameter's index, which the Animator uses for its values.
AnimatorController& AnimatorController::AddBool(std::string name, bool defaultValue) {
  if (DH_ASSERT(!compiled_, "animator", "parameter added to a compiled controller"))
    parameters_.push_back({std::move(name), AnimatorParameterType::Bool, defaultValue});
  return *this;
}

// Bools and triggers share one list, so they share one set of names and indices.
AnimatorController& AnimatorController::AddTrigger(std::string name) {
  if (DH_ASSERT(!compiled_, "animator", "parameter added to a compiled controller"))
    parameters_.push_back({std::move(name), AnimatorParameterType::Trigger, false});
  return *this;
}

AnimatorController& AnimatorController::AddTransition(AnimatorTransitionDef def) {
  if (DH_ASSERT(!compiled_, "animator", "transition added to a compiled controller"))
    transitionDefs_.push_back(std::move(def));
  return *this;
}

AnimatorController& AnimatorController::AddEvent(AnimatorEventDef def) {
  if (DH_ASSERT(!compiled_, "animator", "event added to a compiled controller"))
    eventDefs_.push_back(std::move(def));
  return *this;
}

AnimatorController& AnimatorController::SetDefaultState(std::string name) {
  defaultStateName_ = std::move(name);
  return *this;
}

// Returns the first match; Compile depends on that to find duplicates.
int AnimatorController::StateIndex(std::string_view name) const {
  for (std::size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return int(i);
  return -1;
}

int AnimatorController::ParameterIndex(std::string_view name) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) return int(i);
  return -1;
}

// Empties the tables so that a failed Compile leaves none half filled. compiled_ is still false,
// so more entries can be added and Compile called again. The message is dropped when the caller
// passes no string.
bool AnimatorController::Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  anyTransitions_.clear();
  byState_.clear();
  eventsByState_.clear();
  return false;
}

bool AnimatorController::Compile(std::string* error) {
  // A second call succeeds without building the tables again.
  if (compiled_) return true;
  if (states_.empty()) return Fail(error, "states: a controller needs at least one state");
  // States and parameters are checked before transitions and events, which look up their indices.
  for (std::size_t i = 0; i < states_.size(); ++i) {
    const auto& s = states_[i];
    const std::string at = "states[" + std::to_string(i) + "]";
    if (s.name.empty()) return Fail(error, at + ".name: empty");
    if (s.name == kAnyState) return Fail(error, at + ".name: \"*\" is reserved for any state");
    // The lookup finds the earliest holder of a name: if states 1 and 3 share one, state 3 gets 1
    // back and is reported.
    if (StateIndex(s.name) != int(i))
      return Fail(error, at + ".name: duplicate \"" + s.name + "\"");
    // Written as a negation so NaN fails too. The Animator divides by this length.
    if (!(s.lengthSec > 0.0f) || !std::isfinite(s.lengthSec))
      return Fail(error, at + ".length: must be above 0");
    // Zero and negative speeds are accepted.
    if (!std::isfinite(s.speed)) return Fail(error, at + ".speed: not a number");
  }
  for (std::size_t i = 0; i < parameters_.size(); ++i) {
    const auto& p = parameters_[i];
    const std::string at = "parameters[" + std::to_string(i) + "]";
    if (p.name.empty()) return Fail(error, at + ".name: empty");
    if (ParameterIndex(p.name) != int(i))
      return Fail(error, at + ".name: duplicate \"" + p.name + "\"");
  }
  // Without a default name the first state is used.
  defaultState_ = 0;
  if (!defaultStateName_.empty()) {
    defaultState_ = StateIndex(defaultStateName_);
    if (defaultState_ < 0)
      return Fail(error, "defaultState: unknown state \"" + defaultStateName_ + "\"");
  }

  // One slot per state, empty ones included, so a valid state index is also valid in both tables.
  byState_.assign(states_.size(), {});
  eventsByState_.assign(states_.size(), {});
  anyTransitions_.clear();
  for (std::size_t i = 0; i < transitionDefs_.size(); ++i) {
    const auto& d = transitionDefs_[i];
    const std::string at = "transitions[" + std::to_string(i) + "]";
    Transition t{};
    // -1 stands for any state here, but it is also the lookup's miss, so the check below has to
    // look at the name again.
    t.from = d.from == kAnyState ? -1 : StateIndex(d.from);
    if (d.from != kAnyState && t.from < 0)
      return Fail(error, at + ".from: unknown state \"" + d.from + "\"");
    // The any-state name fails as a target, because no state may carry it.
    t.to = StateIndex(d.to);
    if (t.to < 0) return Fail(error, at + ".to: unknown state \"" + d.to + "\"");
    for (std::size_t c = 0; c < d.conditions.size(); ++c) {
      int p = ParameterIndex(d.conditions[c].parameter);
      if (p < 0)
        return Fail(error, at + ".conditions[" + std::to_string(c) +
                               "].parameter: unknown parameter \"" + d.conditions[c].parameter +
                               "\"");
      // Stores the parameter's index and whether it is a trigger, so testing a condition at run
      // time needs no name lookup.
      t.conditions.push_back(
          {p, parameters_[p].type == AnimatorParameterType::Trigger, d.conditions[c].value});
    }
    // Without either, the transition would be taken on every update.
    if (t.conditions.empty() && !d.exitTime)
      return Fail(error, at + ": needs a condition or an exit time");
    // Kept apart from the number, because 0 is a valid exit time and also the filler when none is
    // given.
    t.hasExitTime = d.exitTime.has_value();
    t.exitTime = d.exitTime.value_or(0.0f);
    // Numbers past a float's range arrive as infinities: a blend or an exit that never comes.
    if (t.hasExitTime && !(t.exitTime >= 0.0f && std::isfinite(t.exitTime)))
      return Fail(error, at + ".exitTime: must be a number, 0 or more");
    if (!(d.duration >= 0.0f && std::isfinite(d.duration)))
      return Fail(error, at + ".duration: must be a number, 0 or more");
    // Both comparisons are false for NaN, so it is rejected as well.
    if (!(d.offset >= 0.0f && d.offset <= 1.0f))
      return Fail(error, at + ".offset: must be in [0, 1]");
    t.duration = d.duration;
    t.offset = d.offset;
    t.canTransitionToSelf = d.canTransitionToSelf;
    (t.from < 0 ? anyTransitions_ : byState_[t.from]).push_back(std::move(t));
  }
  for (std::size_t i = 0; i < eventDefs_.size(); ++i) {
    const auto& d = eventDefs_[i];
    const std::string at = "events[" + std::to_string(i) + "]";
    int s = StateIndex(d.state);
    if (s < 0) return Fail(error, at + ".state: unknown state \"" + d.state + "\"");
    if (d.handler.empty()) return Fail(error, at + ".handler: empty");
    // Both ends are allowed: an event at 1 fires as the playhead reaches the end of a pass.
    if (!(d.normalizedTime >= 0.0f && d.normalizedTime <= 1.0f))
      return Fail(error, at + ".time: must be in [0, 1]");
    eventsByState_[s].push_back({s, d.normalizedTime, d.handler});
  }
  // Events of one loop fire in time order.
  for (auto& events : eventsByState_)
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
      // FireEvents stops at the first event past the playhead, so it needs this order. The stable
      // sort keeps events with equal times in the order they were added.
      return a.normalizedTime < b.normalizedTime;
    });
  // Set after the last check, so a controller that reports itself compiled has complete tables.
  compiled_ = true;
  return true;
}

namespace {

using Json = nlohmann::ordered_json;

// Reads an optional field of the expected kind; false (with the message) on a wrong kind.
template <class T>
bool Read(const Json& object, const char* key, const std::string& at, T& out, std::string& error) {
  auto it = object.find(key);
  // A missing key is not an error: out keeps the default its caller gave it.
  if (it == object.end()) return true;
  // The library throws when the value cannot be converted; that becomes a message with the field's
  // path.
  try {
    out = it->get<T>();
    return true;
  } catch (const nlohmann::json::exception&) {
    error = at + "." + key + ": wrong type";
    return false;
  }
}

// An absent list passes and is later read as empty.
bool RequireArray(const Json& json, const char* key, std::string& error) {
  auto it = json.find(key);
  if (it == json.end() || it->is_array()) return true;
  error = std::string(key) + ": must be a list";
  return false;
}

}  // namespace

std::optional<AnimatorController> AnimatorController::FromJson(const Json& json,
                                                               std::string* error) {
  // The helpers write here, so they work even when the caller passes no error string.
  std::string message;
  auto fail = [&](std::string m) -> std::optional<AnimatorController> {
    if (error) *error = std::move(m);
    return std::nullopt;
  };
  if (!json.is_object()) return fail("controller: must be an object");
  for (const char* key : {"states", "parameters", "transitions", "events"})
    if (!RequireArray(json, key, message)) return fail(message);

  AnimatorController c;
  std::string defaultState;
  if (!Read(json, "defaultState", "controller", defaultState, message)) return fail(message);
  // An absent name stays empty, which Compile takes as the first state.
  c.SetDefaultState(defaultState);

  const Json empty = Json::array();
  auto list = [&](const char* key) -> const Json& {
    auto it = json.find(key);
    return it == json.end() ? empty : *it;
  };
  // Counts entries for the error paths and is set back to 0 before each further list.
  std::size_t i = 0;
  for (const auto& s : list("states")) {
    const std::string at = "states[" + std::to_string(i++) + "]";
    if (!s.is_object()) return fail(at + ": must be an object");
    // Fields the JSON leaves out keep the defaults of the struct.
    AnimatorStateDef d;
    if (!Read(s, "name", at, d.name, message) || !Read(s, "length", at, d.lengthSec, message) ||
        !Read(s, "loop", at, d.loop, message) || !Read(s, "speed", at, d.speed, message))
      return fail(message);
    c.AddState(std::move(d));
  }
  i = 0;
  for (const auto& p : list("parameters")) {
    const std::string at = "parameters[" + std::to_string(i++) + "]";
    if (!p.is_object()) return fail(at + ": must be an object");
    std::string name, type = "bool";
    bool value = false;
    if (!Read(p, "name", at, name, message) || !Read(p, "type", at, type, message) ||
        !Read(p, "default", at, value, message))
      return fail(message);
    // A default given for a trigger is type-checked but not used; triggers start unset.
    if (type == "bool")
      c.AddBool(std::move(name), value);
    else if (type == "trigger")
      c.AddTrigger(std::move(name));
    else
      return fail(at + ".type: \"" + type + "\" is neither \"bool\" nor \"trigger\"");
  }
  i = 0;
  for (const auto& t : list("transitions")) {
    const std::string at = "transitions[" + std::to_string(i++) + "]";
    if (!t.is_object()) return fail(at + ": must be an object");
    AnimatorTransitionDef d;
    float exitTime = 0.0f;
    if (!Read(t, "from", at, d.from, message) || !Read(t, "to", at, d.to, message) ||
        !Read(t, "duration", at, d.duration, message) ||
        !Read(t, "offset", at, d.offset, message) ||
        !Read(t, "canTransitionToSelf", at, d.canTransitionToSelf, message) ||
        !Read(t, "exitTime", at, exitTime, message))
      return fail(message);
    // Asks for the key itself, since a local value of 0 could mean either an exit at 0 or none at
    // all.
    if (t.contains("exitTime")) d.exitTime = exitTime;
    // Conditions may be absent; Compile then insists on an exit time.
    if (auto conds = t.find("conditions"); conds != t.end()) {
      if (!conds->is_array()) return fail(at + ".conditions: must be a list");
      std::size_t k = 0;
      for (const auto& cond : *conds) {
        const std::string cat = at + ".conditions[" + std::to_string(k++) + "]";
        if (!cond.is_object()) return fail(cat + ": must be an object");
        AnimatorConditionDef cd;
        if (!Read(cond, "parameter", cat, cd.parameter, message) ||
            !Read(cond, "equals", cat, cd.value, message))
          return fail(message);
        d.conditions.push_back(std::move(cd));
      }
    }
    c.AddTransition(std::move(d));
  }
  i = 0;
  for (const auto& e : list("events")) {
    const std::string at = "events[" + std::to_string(i++) + "]";
    if (!e.is_object()) return fail(at + ": must be an object");
    AnimatorEventDef d;
    if (!Read(e, "state", at, d.state, message) ||
        !Read(e, "time", at, d.normalizedTime, message) ||
        !Read(e, "handler", at, d.handler, message))
      return fail(message);
    c.AddEvent(std::move(d));
  }
  // Unknown names, duplicates and ranges are caught here; the code above checks just the shape and
  // the types. The controller returned is therefore compiled and ready for an Animator.
  if (!c.Compile(&message)) return fail(message);
  return c;
}

}  // namespace dh
