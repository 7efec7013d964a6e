/*
 * Checks that queued pointer events become touches, mouse position and button states that change
 * once a frame. The first test plays tables of events: each frame queues its events, calls
 * Input::BeginFrame to take them in, then reads the state back. The second runs a whole Engine and
 * lets a component record what it hears. Input is static state shared by the process, so the table
 * test resets it before each scenario and once at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"

using namespace dh;

namespace {

struct Event {
  char kind;  // 'd'own, 'm'ove, 'u'p
  glm::vec2 pos;
};

// What the game sees in one frame after the events queued before it.
struct FrameSeen {
  std::vector<Event> queued;
  // With 0 touches the phase and delta below are not compared, and the tables fill them with B and
  // zeros.
  int touches;
  TouchPhase phase;  // of touch 0, when there is one
  // Compared with the mouse position in every frame, so it must be right even with no touch. After
  // a release it stays where the pointer last was.
  glm::vec2 position;
  glm::vec2 delta;
  bool held, pressed, released;
};

struct Scenario {
  const char* name;
  std::vector<FrameSeen> frames;
};

constexpr auto B = TouchPhase::Began;
constexpr auto M = TouchPhase::Moved;
constexpr auto S = TouchPhase::Stationary;
constexpr auto E = TouchPhase::Ended;

// Turns a phase into text for failure messages. The "?" is reached only by a value outside the
// enum.
const char* PhaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began:
      return "Began";
    case TouchPhase::Moved:
      return "Moved";
    case TouchPhase::Stationary:
      return "Stationary";
    case TouchPhase::Ended:
      return "Ended";
    case TouchPhase::Canceled:
      return "Canceled";
  }
  return "?";
}

// Sends one table entry to Input. A kind other than the three letters queues nothing.
void Queue(const Event& e) {
  if (e.kind == 'd') Input::PointerDown(e.pos);
  if (e.kind == 'm') Input::PointerMove(e.pos);
  if (e.kind == 'u') Input::PointerUp(e.pos);
}

}  // namespace

// At most one press or release shows per frame, and the rest of the queue waits. In the double tap
// all four events are queued before frame 1, yet frames 1 to 4 read Began, Ended, Began, Ended.
// Moves do fold together: (5, 0) and (8, 2) in one frame give a single delta of (8, 2).
TEST(CoreInput, TouchPhasesAndButtonsChangeOnceAFrame) {
  // Each row: events queued before the frame, then touches, phase, position, delta, and the
  // button's held / pressed / released state as the game sees them in that frame.
  // clang-format off
  const Scenario scenarios[] = {
      {"tap queued in one frame",
       {{{{'d', {10, 20}}, {'u', {10, 20}}}, 1, B, {10, 20}, {0, 0}, true, true, false},
        {{}, 1, E, {10, 20}, {0, 0}, false, false, true},
        {{}, 0, B, {10, 20}, {0, 0}, false, false, false}}},
      {"drag",
       {{{{'d', {0, 0}}}, 1, B, {0, 0}, {0, 0}, true, true, false},
        {{{'m', {5, 0}}, {'m', {8, 2}}}, 1, M, {8, 2}, {8, 2}, true, false, false},
        {{}, 1, S, {8, 2}, {0, 0}, true, false, false},
        {{{'m', {9, 2}}}, 1, M, {9, 2}, {1, 0}, true, false, false},
        {{{'u', {9, 2}}}, 1, E, {9, 2}, {0, 0}, false, false, true},
        {{}, 0, B, {9, 2}, {0, 0}, false, false, false}}},
      {"moved in the press frame",
       {{{{'d', {0, 0}}, {'m', {3, 4}}}, 1, B, {3, 4}, {3, 4}, true, true, false},
        {{}, 1, S, {3, 4}, {0, 0}, true, false, false}}},
      {"release and a new press in one frame",
       {{{{'d', {1, 1}}}, 1, B, {1, 1}, {0, 0}, true, true, false},
        {{{'u', {1, 1}}, {'d', {50, 60}}}, 1, E, {1, 1}, {0, 0}, false, false, true},
        {{}, 1, B, {50, 60}, {0, 0}, true, true, false},
        {{}, 1, S, {50, 60}, {0, 0}, true, false, false}}},
      {"double tap queued in one frame",
       {{{{'d', {1, 1}}, {'u', {1, 1}}, {'d', {2, 2}}, {'u', {2, 2}}}, 1, B, {1, 1}, {0, 0}, true, true, false},
        {{}, 1, E, {1, 1}, {0, 0}, false, false, true},
        {{}, 1, B, {2, 2}, {0, 0}, true, true, false},
        {{}, 1, E, {2, 2}, {0, 0}, false, false, true},
        {{}, 0, B, {2, 2}, {0, 0}, false, false, false}}},
      {"hover and a stray release",
       {{{{'m', {7, 7}}}, 0, B, {7, 7}, {0, 0}, false, false, false},
        {{{'u', {7, 7}}}, 0, B, {7, 7}, {0, 0}, false, false, false}}},
  };
  // clang-format on
  for (const Scenario& sc : scenarios) {
    // Drops the position and any queued event left by the scenario before.
    Input::Reset();
    int frame = 0;
    for (const FrameSeen& f : sc.frames) {
      ++frame;
      // The whole queue has to be filled before BeginFrame, since that call decides what this
      // frame sees.
      for (const Event& e : f.queued) Queue(e);
      Input::BeginFrame();
      SCOPED_TRACE(std::string(sc.name) + ", frame " + std::to_string(frame));
      // An assert and not an expect, because GetTouch(0) below needs a touch to be there.
      ASSERT_EQ(Input::TouchCount(), f.touches);
      if (f.touches > 0) {
        const Touch& t = Input::GetTouch(0);
        EXPECT_EQ(t.phase, f.phase) << PhaseName(t.phase) << " instead of " << PhaseName(f.phase);
        EXPECT_EQ(t.position, f.position);
        EXPECT_EQ(t.deltaPosition, f.delta);
        EXPECT_EQ(t.fingerId, 0);
      }
      EXPECT_EQ(Input::MousePosition(), f.position);
      EXPECT_EQ(Input::GetMouseButton(0), f.held);
      EXPECT_EQ(Input::GetMouseButtonDown(0), f.pressed);
      EXPECT_EQ(Input::GetMouseButtonUp(0), f.released);
      // The pointer drives button 0 alone, so the other two must stay quiet throughout.
      for (int other : {1, 2}) {
        EXPECT_FALSE(Input::GetMouseButton(other));
        EXPECT_FALSE(Input::GetMouseButtonDown(other));
        EXPECT_FALSE(Input::GetMouseButtonUp(other));
      }
    }
  }
  // Leaves no pointer state behind for later tests in the same process.
  Input::Reset();
}

namespace {

// Notes presses and releases in the order the frames show them. A frame showing both would add
// "down" and "up" together, which the test below would notice.
struct TapReader : Component {
  std::vector<std::string> seen;
  void OnFrame() override {
    if (Input::GetMouseButtonDown(0)) seen.push_back("down");
    if (Input::GetMouseButtonUp(0)) seen.push_back("up");
  }
};

}  // namespace

TEST(CoreInput, EventsQueuedDuringAFrameAreSeenFromTheNextOne) {
  Engine engine;
  TapReader* reader = nullptr;
  engine.Scenes().Register(0, "input", [&](SceneBuild& b) {
    b.AddSlice([&](Scene& s) { reader = &s.CreateObject("r").Add<TapReader>(); });
  });
  engine.Scenes().LoadScene(0);
  // One frame with no input first, so the reader is already running when the tap arrives.
  engine.Frame(1.0f / 60.0f);
  // A bot taps from inside a frame; the game hears the press and the release on the two
  // frames that follow, never both in one.
  Input::PointerDown({5, 5});
  Input::PointerUp({5, 5});
  // Queuing alone calls no component; the events wait for the next Engine::Frame.
  EXPECT_TRUE(reader->seen.empty());
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(reader->seen, (std::vector<std::string>{"down"}));
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(reader->seen, (std::vector<std::string>{"down", "up"}));
  engine.Frame(1.0f / 60.0f);
  // A third frame adds nothing, so neither edge is reported twice.
  EXPECT_EQ(reader->seen.size(), 2u);
  EXPECT_EQ(Input::TouchCount(), 0);
}
