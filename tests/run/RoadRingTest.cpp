// The endless road through a whole level-1 run played by the bot, at the frame paces a player's
// machine gives: steady ones up to the frame cap, a stalling one with frames far beyond it, and
// fast-forward. After every frame the laid road is checked where the player sees it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RunSceneFixture.h"
#include "autoplay/AutoPlayer.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "run/MapOffsetHolder.h"
#include "run/RunOutcome.h"
#include "run/TimeScaleManager.h"

namespace {

struct Pace {
  const char* name;
  std::vector<float> frames;  // real frame seconds, repeated
  bool fastForward = false;
};

struct Stretch {
  float from = 0.0f, to = 0.0f;
};

// The live map's segments as one stretch of road; empty with the reason when they do not lie
// end to end, or one is off.
std::string LaidRoad(const GameController& gc, float segmentLength, Stretch& road) {
  std::vector<float> starts;
  for (const MapOffsetHolder* part : gc.MapParts) {
    if (!part->GetObject().ActiveInHierarchy()) return "a segment of the ring is switched off";
    starts.push_back(part->GetTransform().Position().x);
  }
  std::sort(starts.begin(), starts.end());
  for (std::size_t i = 1; i < starts.size(); ++i)
    if (std::abs(starts[i] - starts[i - 1] - segmentLength) > 1e-3f)
      return "segments at " + std::to_string(starts[i - 1]) + " and " + std::to_string(starts[i]) +
             " do not meet";
  road = {starts.front(), starts.back() + segmentLength};
  return "";
}

}  // namespace

TEST(RoadRing, AtEveryFramePaceTheCarDrivesTheWholeRunOnRoadWithTheRingLaidAhead) {
  const std::vector<Pace> paces = {
      {"1/60 s", {1.0f / 60.0f}},
      {"0.05 s", {0.05f}},
      {"0.08 s", {0.08f}},
      {"the frame cap, 0.1 s", {0.1f}},
      // A busy machine: short frames, then stalls of a third of a second and of seconds.
      {"stalling", {1.0f / 60.0f, 1.0f / 60.0f, 0.35f, 1.0f / 60.0f, 0.004f, 1.5f, 0.1f, 0.033f}},
      {"fast-forward at the frame cap", {0.1f}, true},
  };
  for (const Pace& pace : paces) {
    RunSceneFixture f;
    const RunContent::Map& map = f.content->maps[0];
    const float length = map.segments[0].length;
    for (const RunContent::Segment& seg : map.segments)
      ASSERT_EQ(seg.length, length) << "the check below takes one segment length";
    // The ring is laid from two segments behind the car: once the car has entered a
    // segment's trigger, all but those two lie ahead of that segment's start.
    const float ahead = map.RingLength() - 2.0f * length;
    AutoPlayer bot(7);
    dh::Input::Reset();
    double fed = 0.0;  // game seconds the frames could give at speed 1
    long long frame = 0;
    for (; !RunOutcome::result && fed < 600.0; ++frame) {
      bot.BeforeFrame(&f.Scene());
      const float dt = pace.frames[static_cast<std::size_t>(frame) % pace.frames.size()];
      f.engine->Frame(dt);
      fed += std::min(dt, dh::EngineDef{}.maxFrameSec);
      if (frame == 0 && pace.fastForward) TimeScaleManager::Current->SetForwardSpeed();
      Stretch road;
      const std::string broken = LaidRoad(f.Gc(), length, road);
      ASSERT_EQ(broken, "") << pace.name << ", frame " << frame;
      const float x = f.Car().GetTransform().Position().x;
      ASSERT_GT(x, road.from) << pace.name << ", frame " << frame << ": no road under the car";
      ASSERT_GE(road.to - x, ahead - 1e-3f)
          << pace.name << ", frame " << frame << ": the road ends " << road.to - x
          << " m ahead of the car at " << x;
    }
    ASSERT_STREQ(RunOutcome::result, "win") << pace.name << ": the run did not end in time";
    // Five drives: the ring went round several times.
    const float driven = f.Car().distanceDriven;
    EXPECT_GT(driven, 3.0f * map.RingLength()) << pace.name;
    // One re-lay per segment start the car has reached, the one it starts on included; the
    // car's trigger reaches a little ahead of it, perhaps onto the next start.
    const int reached = static_cast<int>(driven / length) + 1;
    EXPECT_GE(f.Gc().segmentsRelaid, reached) << pace.name;
    EXPECT_LE(f.Gc().segmentsRelaid, reached + 1) << pace.name;
  }
}
