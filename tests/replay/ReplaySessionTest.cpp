// A recording keeps the mouse wheel with the pointer, so a window session that scrolled a list
// replays the same scroll on the same frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/RunLimits.h"
#include "platform/core/Input.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "replay/ReplayFile.h"
#include "replay/ReplaySession.h"

// Records a pointer move and a wheel turn on frame 4, then replays the file and looks at frames 3
// and 4. No game loop runs: the test sets the frame count by hand.
TEST(ReplaySession, WheelTurnsAreRecordedAndPlayedBackOnTheirFrame) {
  dh::ResetProcessState();
  dh::Screen::width = 540;
  dh::Screen::height = 960;
  const std::string path = ::testing::TempDir() + "/wheel.jsonl";
  {
    // The recorder lives only in this block, so it is gone before the file is loaded and replayed.
    ReplaySession rec;
    std::string error;
    ASSERT_TRUE(rec.StartRecording(path, 7, 1.0f / 60.0f, "menu", error)) << error;
    // Both inputs fall on frame 4 and are stored in the order they came: the move as events[0],
    // the wheel as events[1].
    dh::Time::frameCount = 4;
    dh::Input::PointerMove({270.0f, 480.0f});
    dh::Input::Wheel(-2.5f);
    dh::Time::frameCount = 9;
    ASSERT_TRUE(rec.Finish(nullptr, error)) << error;
  }
  // Clears the pointer and wheel state left by the recording, so the values checked below can only
  // come from the replay.
  dh::Input::Reset();

  ReplayFile file;
  std::string error;
  ASSERT_TRUE(ReplayFile::Load(path, file, error)) << error;
  ASSERT_EQ(file.events.size(), 2u);
  EXPECT_EQ(file.events[1].kind, ReplayFile::kWheel);
  EXPECT_EQ(file.events[1].frame, 4);
  EXPECT_FLOAT_EQ(file.events[1].notches, -2.5f);

  ReplaySession play;
  play.StartReplay(file);
  // One frame early nothing may scroll yet. BeforeFrame comes ahead of BeginFrame here, as the
  // replayed input has to be in place when the frame begins.
  dh::Time::frameCount = 3;
  play.BeforeFrame();
  dh::Input::BeginFrame();
  EXPECT_EQ(dh::Input::ScrollWheel(), 0.0f);
  dh::Time::frameCount = 4;
  play.BeforeFrame();
  dh::Input::BeginFrame();
  EXPECT_FLOAT_EQ(dh::Input::ScrollWheel(), -2.5f);
  EXPECT_EQ(dh::Input::MousePosition(), glm::vec2(270.0f, 480.0f));
  std::filesystem::remove(path);
  dh::ResetProcessState();
}

// Setting the frame count directly reaches the limit without running ten million frames. The two
// cases sit on either side of it: kMaxFrames finishes and loads, kMaxFrames + 1 fails in both
// Finish and Load.
TEST(ReplaySession, ARecordingLongerThanAReplayMayBeIsReportedAtItsEnd) {
  struct Case {
    long long endFrame;
    bool ok;
  };
  for (Case c : {Case{RunLimits::kMaxFrames, true}, Case{RunLimits::kMaxFrames + 1, false}}) {
    dh::ResetProcessState();
    const std::string path = ::testing::TempDir() + "/long.jsonl";
    ReplaySession rec;
    std::string error;
    ASSERT_TRUE(rec.StartRecording(path, 7, 1.0f / 60.0f, "run", error)) << error;
    dh::Time::frameCount = c.endFrame;
    EXPECT_EQ(rec.Finish(nullptr, error), c.ok) << c.endFrame;
    // Refused at the end, in the words --replay would use, instead of at the replay.
    ReplayFile file;
    std::string loadError;
    EXPECT_EQ(ReplayFile::Load(path, file, loadError), c.ok) << loadError;
    if (!c.ok) {
      EXPECT_NE(error.find("more than a replay may have (10000000 frames"), std::string::npos)
          << error;
    }
    std::filesystem::remove(path);
  }
  // The frame count is process-wide, so the huge value must not leak into the tests that run after
  // this one.
  dh::ResetProcessState();
}
