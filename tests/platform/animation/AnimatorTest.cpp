/*
 * Plays small state machines through an Animator and checks the current state, its normalized
 * time, the fades, the events sent and the calls refused. ZombieController builds and compiles the
 * machine that most tests use, and the fixture puts an Animator for it on one object beside an
 * EventLog that hears the events. Time moves in two ways: Update steps the animator alone by an
 * exact amount, while Frame and RunSeconds go through the engine, where enabled flags and the time
 * scale count too. Other tests build a controller from JSON, or check that bad names only warn and
 * that a compiled machine can't be changed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

using namespace dh;

namespace {

// The zombie's machine, shaped as the game uses it: IDLE -> WALK on the trigger "walk",
// attack -> WALK once "attacking" drops, a blow event in the attack clip, and a one-time
// "down" clip that returns to IDLE at its end.
AnimatorController ZombieController() {
  // WALK has two ways to RUN: the trigger "walk" takes the first at once, while the second needs
  // "fast" and waits for the exit point at 0.75 of the clip. "down" leaves on its exit time alone,
  // without a condition.
  AnimatorController c;
  c.AddState({.name = "IDLE", .lengthSec = 2.0f})
      .AddState({.name = "WALK", .lengthSec = 1.0f})
      .AddState({.name = "RUN", .lengthSec = 0.8f})
      .AddState({.name = "attack", .lengthSec = 1.0f})
      .AddState({.name = "down", .lengthSec = 1.0f, .loop = false})
      .AddBool("attacking")
      .AddBool("fast")
      .AddTrigger("walk")
      .AddTransition(
          {.from = "IDLE", .to = "WALK", .conditions = {{.parameter = "walk"}}, .duration = 0.25f})
      .AddTransition(
          {.from = "WALK", .to = "RUN", .conditions = {{.parameter = "walk"}}, .duration = 0.25f})
      .AddTransition({.from = "WALK",
                      .to = "RUN",
                      .conditions = {{.parameter = "fast"}},
                      .exitTime = 0.75f,
                      .duration = 0.0f})
      .AddTransition({.from = "attack",
                      .to = "WALK",
                      .conditions = {{.parameter = "attacking", .value = false}},
                      .duration = 0.2f})
      .AddTransition({.from = "down", .to = "IDLE", .exitTime = 1.0f, .duration = 0.0f})
      .AddEvent({.state = "attack", .normalizedTime = 0.5f, .handler = "AttackEvent"})
      .SetDefaultState("IDLE");
  std::string error;
  // Compile comes after the last Add call, because a compiled controller refuses further changes
  // and an Animator refuses a controller that was never compiled.
  EXPECT_TRUE(c.Compile(&error)) << error;
  return c;
}

// Keeps the handler names in the order they arrive, duplicates included, so tests can count them.
// Each view is copied into a string and stays readable after the call. It has to sit on the same
// object as the Animator.
struct EventLog : Component {
  std::vector<std::string> heard;
  void OnAnimationEvent(std::string_view handler) override { heard.emplace_back(handler); }
};

class AnimatorTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  void SetUp() override {
    // The machine has to be compiled before the scene is built, since the slice below hands its
    // address to the Animator.
    controller_ = ZombieController();
    engine_.Scenes().Register(0, "anim", [this](SceneBuild& b) {
      b.AddSlice([this](Scene& s) {
        SceneObject& o = s.CreateObject("zombie");
        animator_ = &o.Add<Animator>(&controller_);
        events_ = &o.Add<EventLog>();
      });
    });
    engine_.Scenes().LoadScene(0);
    engine_.Frame(0.0f);  // starts the components; zero time moves nothing
  }

  Engine engine_;
  AnimatorController controller_;
  Animator* animator_ = nullptr;
  EventLog* events_ = nullptr;
};

TEST_F(AnimatorTest, CrossFadeEntersTargetAtOffsetOverTargetLength) {
  animator_->Play("WALK", 0.3f);
  // The arguments are the target, the fade length as a share of the target's length, and the
  // normalized time at which the target starts.
  animator_->CrossFade("RUN", 0.2f, 0.5f);
  EXPECT_EQ(animator_->CurrentStateName(), "RUN");
  EXPECT_FLOAT_EQ(animator_->NormalizedTime(), 0.5f);
  ASSERT_TRUE(animator_->InTransition());
  EXPECT_EQ(controller_.States()[animator_->PreviousState()].name, "WALK");
  // A fade starts with the new state at weight 0 and the old one still fully in charge; the weight
  // climbs to 1 as the fade runs.
  EXPECT_FLOAT_EQ(animator_->StateWeight(), 0.0f);

  // The fade lasts 0.2 of RUN's 0.8 s, not of WALK's 1 s: half-way after 0.08 s.
  animator_->Update(0.08f);
  EXPECT_NEAR(animator_->StateWeight(), 0.5f, 1e-5f);
  EXPECT_NEAR(animator_->NormalizedTime(), 0.5f + 0.08f / 0.8f, 1e-5f);
  // Both states move during the fade, each by its own length. In 0.08 s RUN gains 0.08 / 0.8 = 0.1
  // and reaches 0.6, while WALK gains 0.08 / 1 and reaches 0.38.
  EXPECT_NEAR(animator_->PreviousNormalizedTime(), 0.3f + 0.08f, 1e-5f);
  // Together 0.161 s, just past the 0.16 s fade, so the end does not hang on float rounding.
  animator_->Update(0.081f);
  EXPECT_FALSE(animator_->InTransition());
  // -1 stands for no previous state, so PreviousState() may index States() only while a transition
  // runs.
  EXPECT_EQ(animator_->PreviousState(), -1);
  EXPECT_FLOAT_EQ(animator_->StateWeight(), 1.0f);
  EXPECT_EQ(animator_->CurrentStateName(), "RUN");
}

TEST_F(AnimatorTest, CrossFadeIntoTheCurrentStateRestartsItAtTheOffset) {
  animator_->Play("WALK", 0.9f);
  // Source and target are the same state here, so the animator must keep two separate times for
  // it: 0.25 for the new pass and 0.9 for the one fading out.
  animator_->CrossFade("WALK", 0.2f, 0.25f);
  EXPECT_TRUE(animator_->IsInState("WALK"));
  EXPECT_FLOAT_EQ(animator_->NormalizedTime(), 0.25f);
  EXPECT_TRUE(animator_->InTransition());
  EXPECT_FLOAT_EQ(animator_->PreviousNormalizedTime(), 0.9f);
}

TEST_F(AnimatorTest, TriggerIsConsumedByTheOneTransitionThatTakesIt) {
  // IDLE -> WALK and WALK -> RUN both test "walk": one SetTrigger must move one step only.
  animator_->SetTrigger("walk");
  // An update of zero length still tests the transitions, so the trigger is taken without any clip
  // moving.
  animator_->Update(0.0f);
  EXPECT_EQ(animator_->CurrentStateName(), "WALK");
  EXPECT_FALSE(animator_->IsTriggerSet("walk"));
  // A trigger left set would take WALK to RUN on the next update. The second also runs past WALK's
  // exit point at 0.75, but "fast" is false, so that way stays shut too.
  engine_.RunSeconds(1.0f, kDt);
  EXPECT_EQ(animator_->CurrentStateName(), "WALK");
}

TEST_F(AnimatorTest, TriggerWaitsUntilATransitionCanTakeIt) {
  animator_->Play("attack");
  // Holds the animator in "attack". With the bool at false, the transition back to WALK would be
  // taken on the first update.
  animator_->SetBool("attacking", true);
  animator_->SetTrigger("walk");
  engine_.RunSeconds(0.5f, kDt);
  EXPECT_EQ(animator_->CurrentStateName(), "attack");
  // No transition out of "attack" tests "walk", so nothing consumes the trigger and it stays set.
  EXPECT_TRUE(animator_->IsTriggerSet("walk"));

  // Play changes the state but leaves the trigger set, so IDLE's transition finds it on the next
  // frame.
  animator_->Play("IDLE");
  engine_.Frame(kDt);
  EXPECT_EQ(animator_->CurrentStateName(), "WALK");
  EXPECT_FALSE(animator_->IsTriggerSet("walk"));
}

TEST_F(AnimatorTest, EventsFireOncePerLoopCrossed) {
  struct Case {
    const char* state;
    float seconds;
    float stepSec;
    int expected;
  };
  for (auto [state, seconds, stepSec, expected] : {
           Case{"attack", 2.9f, kDt, 3},   // 0.5, 1.5, 2.5
           Case{"attack", 0.45f, kDt, 0},  // not reached yet
           Case{"attack", 2.6f, 2.6f, 3},  // one long update still fires each loop once
           Case{"attack", 3.0f, 0.5f, 3},  // steps landing exactly on the event time
       }) {
    events_->heard.clear();
    // Without this, "attack" would leave for WALK at the first update and no event would be
    // reached.
    animator_->SetBool("attacking", true);
    animator_->Play(state);
    // The small slack keeps rounding in t from adding one step too many. For 3.0 s by 0.5 it gives
    // six updates, which land on 0.5, 1.5 and 2.5, and each of these must count once, not at both
    // the end of one step and the start of the next.
    for (float t = 0.0f; t < seconds - 1e-4f; t += stepSec) animator_->Update(stepSec);
    EXPECT_EQ(int(events_->heard.size()), expected) << state << " " << seconds << " by " << stepSec;
    for (const auto& h : events_->heard) EXPECT_EQ(h, "AttackEvent");
  }
}

TEST_F(AnimatorTest, EventsRunThroughTheEngineFrameAndReachOnlyLiveComponents) {
  animator_->SetBool("attacking", true);
  animator_->Play("attack");
  // 1.6 s passes the event at 0.5 and again at 1.5, which makes two.
  engine_.RunSeconds(1.6f, kDt);
  EXPECT_EQ(events_->heard.size(), 2u);
  // Normalized time counts whole loops too: 1.6 means 0.6 into the second loop. The tolerance is a
  // little more than one frame, 1/60 s.
  EXPECT_NEAR(animator_->NormalizedTime(), 1.6f, 0.02f);  // unwrapped

  events_->heard.clear();
  events_->SetEnabled(false);
  // The animator itself runs on from 1.6 to about 2.6 and so crosses the event at 2.5. Only the
  // delivery to the disabled component is left out.
  engine_.RunSeconds(1.0f, kDt);
  EXPECT_TRUE(events_->heard.empty());
}

TEST(AnimatorEvents, NonLoopingStateFiresItsEventOnceAndEventsAtZeroFireOnEntry) {
  AnimatorController c;
  // No default state is set and the test doesn't call Play for "once": the animator starts in the
  // first state added.
  c.AddState({.name = "once", .lengthSec = 1.0f, .loop = false})
      .AddState({.name = "cycle", .lengthSec = 1.0f})
      .AddEvent({.state = "once", .normalizedTime = 0.5f, .handler = "Half"})
      .AddEvent({.state = "cycle", .normalizedTime = 0.0f, .handler = "Start"});
  ASSERT_TRUE(c.Compile());
  Engine engine;
  EventLog* log = nullptr;
  Animator* a = nullptr;
  engine.Scenes().Register(0, "e", [&](SceneBuild& b) {
    b.AddSlice([&](Scene& s) {
      auto& o = s.CreateObject("o");
      a = &o.Add<Animator>(&c);
      log = &o.Add<EventLog>();
    });
  });
  engine.Scenes().LoadScene(0);
  engine.Frame(0.0f);
  engine.RunSeconds(3.0f, 0.1f);
  // After 3 s the one-second clip has long ended, and its event at 0.5 was not repeated.
  EXPECT_EQ(log->heard, std::vector<std::string>{"Half"});

  // Cleared before Play, so an event sent on entry is counted whether it comes from Play or from
  // the next update.
  log->heard.clear();
  a->Play("cycle");
  engine.RunSeconds(2.45f, 0.1f);  // entry, then the wraps at 1 and 2
  EXPECT_EQ(log->heard, (std::vector<std::string>{"Start", "Start", "Start"}));
}

TEST_F(AnimatorTest, ExitTimeTransitions) {
  // A one-time clip leaves at its end.
  animator_->Play("down");
  // 0.9 s is short of the exit time 1.0. The further 0.15 s brings it to 1.05, past the end by
  // more than a frame.
  engine_.RunSeconds(0.9f, kDt);
  EXPECT_EQ(animator_->CurrentStateName(), "down");
  engine_.RunSeconds(0.15f, kDt);
  EXPECT_EQ(animator_->CurrentStateName(), "IDLE");

  // On a loop, an exit time below 1 is met once per loop: a condition that turns true just
  // after the exit point waits for the next loop.
  animator_->Play("WALK");
  // Passes the first exit point at 0.75 while "fast" is still false, so this chance is gone before
  // the bool turns true.
  engine_.RunSeconds(0.8f, kDt);
  animator_->SetBool("fast", true);
  engine_.RunSeconds(0.8f, kDt);  // now at 1.6
  EXPECT_EQ(animator_->CurrentStateName(), "WALK");
  engine_.RunSeconds(0.2f, kDt);  // crosses 1.75
  EXPECT_EQ(animator_->CurrentStateName(), "RUN");
}

TEST_F(AnimatorTest, ZeroTimeUpdateTakesTransitionsWithoutMovingTime) {
  // Starts at 0.4, short of the event at 0.5, so an update that wrongly moved time could also show
  // up as an event heard at the end.
  animator_->Play("attack", 0.4f);
  animator_->SetBool("attacking", true);
  animator_->Update(0.0f);
  EXPECT_EQ(animator_->CurrentStateName(), "attack");
  EXPECT_FLOAT_EQ(animator_->NormalizedTime(), 0.4f);

  animator_->SetBool("attacking", false);
  // The condition is met now, so a zero update enters WALK at its start and opens the 0.2 fade
  // without advancing either.
  animator_->Update(0.0f);
  EXPECT_EQ(animator_->CurrentStateName(), "WALK");
  EXPECT_FLOAT_EQ(animator_->NormalizedTime(), 0.0f);
  EXPECT_FLOAT_EQ(animator_->StateWeight(), 0.0f);  // the fade has not moved either
  EXPECT_TRUE(events_->heard.empty());
}

TEST_F(AnimatorTest, RebindReturnsToTheDefaultStateWithDefaultParameters) {
  animator_->Play("RUN", 0.7f);
  animator_->SetBool("attacking", true);
  animator_->SetTrigger("walk");
  // Rebind has three things to undo here: the state and its time, a bool, and a trigger still
  // waiting.
  animator_->Rebind();
  // This update is a test in itself: had the trigger survived, it would take IDLE to WALK at once.
  animator_->Update(0.0f);
  EXPECT_EQ(animator_->CurrentStateName(), "IDLE");
  EXPECT_FLOAT_EQ(animator_->NormalizedTime(), 0.0f);
  EXPECT_FALSE(animator_->GetBool("attacking"));
  EXPECT_FALSE(animator_->IsTriggerSet("walk"));
}

TEST_F(AnimatorTest, DisabledOrInactiveAnimatorStandsStill) {
  animator_->Play("WALK");
  animator_->SetEnabled(false);
  engine_.RunSeconds(0.5f, kDt);
  EXPECT_FLOAT_EQ(animator_->NormalizedTime(), 0.0f);

  // The component is switched on again before the object is switched off, so the object's flag
  // alone has to stop the animator in the second half.
  animator_->SetEnabled(true);
  animator_->GetObject().SetActive(false);
  engine_.RunSeconds(0.5f, kDt);
  EXPECT_FLOAT_EQ(animator_->NormalizedTime(), 0.0f);

  animator_->GetObject().SetActive(true);
  engine_.RunSeconds(0.5f, kDt);
  // Only the last 0.5 s counts; the time spent switched off is not made up. The value also shows
  // that WALK was kept, as the same time in IDLE, which lasts 2 s, would give 0.25.
  EXPECT_NEAR(animator_->NormalizedTime(), 0.5f, 0.02f);
}

TEST_F(AnimatorTest, TimeScaleStretchesAnimation) {
  animator_->Play("WALK");
  // The scale is a static shared by the whole process, so it must be back at 1 before the test
  // ends. The checks are EXPECTs, which carry on after a failure, so the last line is still
  // reached.
  Time::timeScale = 0.0f;
  engine_.RunFrames(30, kDt);
  EXPECT_FLOAT_EQ(animator_->NormalizedTime(), 0.0f);
  Time::timeScale = 1.6f;
  engine_.RunFrames(30, kDt);
  // 30 frames of 1/60 s are 0.5 s, and scaled by 1.6 that is 0.8 s of a 1 s clip. The exit point
  // at 0.75 is passed, but "fast" is false, so WALK goes on.
  EXPECT_NEAR(animator_->NormalizedTime(), 0.8f, 1e-3f);
  Time::timeScale = 1.0f;
}

TEST(AnimatorControllerJson, BuildsTheSameMachineAsCode) {
  // A "from" of "*" makes the transition leave from any state. It is kept in a list of its own,
  // apart from those of each state.
  auto json = nlohmann::ordered_json::parse(R"({
    "defaultState": "IDLE",
    "states": [{"name": "IDLE", "length": 2.0}, {"name": "WALK", "length": 1.0},
               {"name": "attack", "length": 1.0, "loop": true, "speed": 2.0}],
    "parameters": [{"name": "attacking", "type": "bool", "default": true}, {"name": "walk", "type": "trigger"}],
    "transitions": [{"from": "IDLE", "to": "WALK", "conditions": [{"parameter": "walk"}], "duration": 0.25},
                    {"from": "*", "to": "attack", "conditions": [{"parameter": "attacking", "equals": true}],
                     "duration": 0}],
    "events": [{"state": "attack", "time": 0.5, "handler": "AttackEvent"}]
  })");
  std::string error;
  auto c = AnimatorController::FromJson(json, &error);
  ASSERT_TRUE(c) << error;
  // States are numbered in the order of the JSON array: IDLE is 0 and "attack" is 2.
  EXPECT_EQ(c->DefaultState(), 0);
  EXPECT_EQ(c->AnyStateTransitions().size(), 1u);
  ASSERT_EQ(c->EventsOf(2).size(), 1u);
  EXPECT_EQ(c->EventsOf(2)[0].handler, "AttackEvent");

  // The bool defaults to true, so the any-state transition fires at once; speed 2 doubles time.
  Animator a(&*c);
  // This Animator belongs to no scene object and is stepped by hand; states and time work without
  // an engine.
  a.Update(0.0f);
  EXPECT_EQ(a.CurrentStateName(), "attack");
  a.Update(0.1f);
  // 0.1 s at speed 2 over a length of 1 s gives 0.2.
  EXPECT_NEAR(a.NormalizedTime(), 0.2f, 1e-6f);
}

TEST(AnimatorControllerJson, ErrorsNameTheField) {
  struct Case {
    const char* json;
    const char* field;
  };
  for (
      auto [text, field] : {
          // Indexes in the reported paths count from 0. Two kinds of case are easy to misread. A
          // transition with neither an exit time nor a condition is refused as a whole, so its
          // path ends at "transitions[0]". And 1e39 is a valid JSON number that fits a double but
          // lies beyond the range of a float, about 3.4e38, so it must be caught and not turned
          // into infinity.
          Case{R"({"states": [{"name": "A", "length": 0}]})", "states[0].length"},
          Case{R"({"states": [{"name": "A"}, {"name": "A"}]})", "states[1].name"},
          Case{R"({"states": [{"name": "A", "length": "long"}]})", "states[0].length"},
          Case{R"({"states": [{"name": "A"}], "defaultState": "B"})", "defaultState"},
          Case{
              R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})",
              "transitions[0].to"},
          Case{R"({"states": [{"name": "A"}], "transitions": [{"to": "A", "exitTime": 1}]})",
               "transitions[0].from"},
          Case{R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})",
               "transitions[0]"},
          Case{R"({"states": [{"name": "A"}], "transitions": [{"from": "*", "to": "A",
                 "conditions": [{"parameter": "go"}]}]})",
               "transitions[0].conditions[0].parameter"},
          Case{R"({"states": [{"name": "A"}], "parameters": [{"name": "p", "type": "float"}]})",
               "parameters[0].type"},
          Case{
              R"({"states": [{"name": "A"}], "events": [{"state": "A", "time": 1.5, "handler": "H"}]})",
              "events[0].time"},
          Case{R"({"states": {}})", "states"},
          Case{R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A",
                 "exitTime": 1e39}]})",
               "transitions[0].exitTime"},
          Case{R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A",
                 "exitTime": 1, "duration": 1e39}]})",
               "transitions[0].duration"},
          Case{R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A",
                 "exitTime": 1, "offset": 1.5}]})",
               "transitions[0].offset"},
          Case{R"({"states": [{"name": "A", "speed": -1e39}]})", "states[0].speed"},
      }) {
    std::string error;
    auto c = AnimatorController::FromJson(nlohmann::ordered_json::parse(text), &error);
    EXPECT_FALSE(c) << text;
    // Searching backwards from position 0 can match only at the very start, so this reads as
    // "starts with". The wording after the field path is left free.
    EXPECT_EQ(error.rfind(field, 0), 0u) << "error \"" << error << "\" should start with " << field;
  }
}

TEST(AnimatorNames, UnknownStateOrParameterWarnsAndChangesNothing) {
  AnimatorController c = ZombieController();
  Engine engine;
  Animator* a = nullptr;
  engine.Scenes().Register(0, "n", [&](SceneBuild& b) {
    b.AddSlice([&](Scene& s) { a = &s.CreateObject("z").Add<Animator>(&c); });
  });
  engine.Scenes().LoadScene(0);
  LogCapture log;
  // A valid Play first, so that the failed calls below have a known state to leave alone.
  a->Play("WALK");
  a->Play("FLY");
  a->CrossFade("SWIM", 0.2f);
  a->SetBool("attack", true);  // a state's name, not a parameter
  a->SetTrigger("attacking");  // a bool, not a trigger
  EXPECT_EQ(a->CurrentStateName(), "WALK");
  EXPECT_FALSE(a->InTransition());
  EXPECT_TRUE(log.Contains("FLY"));
  EXPECT_TRUE(log.Contains("SWIM"));
  EXPECT_TRUE(log.Contains("attack"));
  // SetTrigger on a bool must not set it by way of the shared name.
  EXPECT_FALSE(a->GetBool("attacking"));
}

// A compiled machine is shared by every animator playing it, so changing it, or handing over
// one never compiled, breaks the controller's contract: a debug build stops there, a release
// build logs the bug and leaves the machine as it was (and the animator idle).
TEST(AnimatorContracts, ChangingACompiledMachineOrPlayingAnUncompiledOneIsRefused) {
  struct Case {
    // The text the release log must contain, also printed when a check fails so that the case can
    // be told apart.
    const char* line;
    std::function<void(AnimatorController&)> change;
  };
  const Case cases[] = {
      {"state added to a compiled controller",
       [](AnimatorController& m) { m.AddState({.name = "FLY"}); }},
      {"parameter added to a compiled controller",
       [](AnimatorController& m) { m.AddBool("flying"); }},
      {"parameter added to a compiled controller",
       [](AnimatorController& m) { m.AddTrigger("fly"); }},
      {"transition added to a compiled controller",
       [](AnimatorController& m) { m.AddTransition({.from = "IDLE", .to = "RUN"}); }},
      {"event added to a compiled controller",
       [](AnimatorController& m) { m.AddEvent({.state = "IDLE", .handler = "Fly"}); }},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh machine, so a change that slipped through in one could not alter the
    // counts of the next.
    AnimatorController machine = ZombieController();
    const std::size_t states = machine.States().size(), parameters = machine.Parameters().size();
    // Counted from IDLE because that is where the refused transition would start.
    const std::size_t fromIdle = machine.TransitionsFrom(machine.StateIndex("IDLE")).size();
    LogCapture log;
    // In a debug build the call runs in a child process that is expected to die, so the parent's
    // machine is never touched. In a release build it runs right here, and the counts below then
    // show that it changed nothing.
    EXPECT_DEBUG_DEATH(c.change(machine), "broken contract in animator") << c.line;
    EXPECT_EQ(machine.States().size(), states) << c.line;
    EXPECT_EQ(machine.Parameters().size(), parameters) << c.line;
    EXPECT_EQ(machine.TransitionsFrom(machine.StateIndex("IDLE")).size(), fromIdle) << c.line;
    // The log can be checked only where the call ran in this process; what a dying child logs
    // never reaches this capture.
    if (!kContractsAbort) {
      EXPECT_TRUE(log.Contains(std::string(c.line) + " (this is a bug)")) << c.line;
      EXPECT_EQ(log.Count(LogLevel::Error), 1) << c.line;
    }
  }

  AnimatorController raw;
  raw.AddState({.name = "IDLE"});
  Engine engine;
  engine.Scenes().Register(0, "raw", [&](SceneBuild& b) {
    b.AddSlice([&](Scene& s) {
      auto& o = s.CreateObject("z");
      LogCapture log;
      // The controller is checked when the Animator is added, so the death test has to stand
      // inside the slice that builds the object.
      EXPECT_DEBUG_DEATH(o.Add<Animator>(&raw), "broken contract in animator");
      if (!kContractsAbort) {
        EXPECT_TRUE(
            log.Contains("handed over before Compile(); animator stays idle (this is a bug)"));
        const Animator* a = o.Get<Animator>();
        ASSERT_NE(a, nullptr);
        // In a release build the component still exists, but it drops the controller and has no
        // current state, hence the empty name.
        EXPECT_EQ(a->Controller(), nullptr);
        EXPECT_EQ(a->CurrentStateName(), "");
      }
    });
  });
  engine.Scenes().LoadScene(0);
}

}  // namespace
