#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "puzzle/BallHolder.h"
#include "puzzle/DisableBall.h"
#include "puzzle/GameManager.h"
#include "puzzle/MapMultipliersHolder.h"
#include "puzzle/Multiplier.h"
#include "puzzle/RoboArmController.h"
#include "run/RunSceneFixture.h"
#include "weapons/WeaponController.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/RigidBody2D.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIGroup.h"
#include "platform/ui/WorldText.h"

namespace {

// Press and release are given a frame each, so the scene gets to see the pointer down before it
// goes up. A tap therefore costs two frames of scene time.
void Tap(RunSceneFixture& f) {
  dh::Input::PointerDown({540.0f, 960.0f});
  f.Frames(1);
  dh::Input::PointerUp({540.0f, 960.0f});
  f.Frames(1);
}

int ActiveLayouts() {
  int n = 0;
  for (MapMultipliersHolder* m : GameManager::Instance->AllMaps)
    n += m->GetObject().ActiveSelf() ? 1 : 0;
  return n;
}

}  // namespace

// Drive, refuel, puzzle in, tap, balls counted, puzzle out: the board's and the HUD's moves,
// the cameras and the sounds at each step.
TEST(PuzzlePhase, RefuelBringsTheBoardInAndTheBucketSendsItAway) {
  dh::Input::Reset();
  RunSceneFixture f;
  GameController& gc = f.Gc();
  ASSERT_TRUE(f.FramesUntil([&] { return gc.gasCanHandovers == 1; }));
  const double refuelAt = dh::Time::time;
  dh::SceneObject& can = gc.GasCan->GetObject();
  EXPECT_TRUE(can.ActiveSelf());
  EXPECT_FALSE(gc.CG_TOP_UI->Interactable());

  ASSERT_TRUE(f.FramesUntil([&] { return gc.puzzlesPlayed == 1; }));
  EXPECT_NEAR(dh::Time::time - refuelAt, 0.5, 1e-3);
  EXPECT_TRUE(gc.CameraObject2D->ActiveSelf());
  EXPECT_EQ(ActiveLayouts(), 1);
  EXPECT_NEAR(gc.MapObject2D->GetTransform().LocalPosition().y, -50.0f, 1e-3f);
  // The weapons shoot on through the refuel and stop 1 second into the puzzle.
  auto weaponsOn = [&] {
    const CarMovement& car = f.Car();
    bool on = car.MainWeapon->Enabled();
    for (const WeaponController* w : car.AssignedWeapons) on = on && w->Enabled();
    return on;
  };
  EXPECT_TRUE(weaponsOn());
  f.Seconds(0.95f);
  EXPECT_TRUE(weaponsOn()) << "0.95 s into the puzzle";
  f.Seconds(0.1f);
  EXPECT_FALSE(f.Car().MainWeapon->Enabled()) << "1.05 s into the puzzle";

  RoboArmController& arm = *gc.RoboArm;
  ASSERT_TRUE(f.FramesUntil([&] { return arm.isActive; }));
  // The board arrived 1 + 1 seconds in, and the arm swept 1 second after that.
  EXPECT_NEAR(dh::Time::time - refuelAt, 0.5 + 1.0 + 1.0 + 1.0, 1e-3);
  EXPECT_FALSE(gc.Cam3D->Enabled());
  EXPECT_NEAR(gc.MapObject2D->GetTransform().LocalPosition().y, gc.YPosPuzzleGame, 1e-4f);
  struct Row {
    const char* what;
    float value, expected;
  };
  for (Row r : {Row{"MetalAS volume", gc.MetalAS->Volume(), 0.06f},
                Row{"EngineAS volume", gc.EngineAS->Volume(), 0.06f},
                Row{"CGWaveText alpha", gc.CGWaveText->Alpha(), 0.0f},
                Row{"CG_TOP_UI alpha", gc.CG_TOP_UI->Alpha(), 0.0f},
                Row{"HUD_ITEMS y", gc.HUD_ITEMS->AnchoredPosition().y, -400.0f},
                Row{"HUD_STATS x", gc.HUD_STATS->AnchoredPosition().x, -300.0f},
                Row{"GasCan volume", gc.GasCan->Volume(), 0.0f}})
    EXPECT_NEAR(r.value, r.expected, 1e-3f) << r.what;
  EXPECT_FALSE(gc.CG_TOP_UI->GetObject().ActiveSelf());
  EXPECT_FALSE(gc.HUD_STATS->GetObject().ActiveSelf());
  EXPECT_FALSE(gc.HUD_ITEMS->GetObject().ActiveSelf());
  EXPECT_TRUE(can.ActiveSelf());
  f.Seconds(0.6f);
  EXPECT_FALSE(can.ActiveSelf()) << "the can goes 4 seconds after the refuel began";

  Tap(f);
  EXPECT_TRUE(arm.alreadyStopped);
  bool onWhileBallsFell = false;
  ASSERT_TRUE(f.FramesUntil([&] {
    onWhileBallsFell |= f.Car().MainWeapon->Enabled();
    return gc.isAnimatedOut;
  }));
  EXPECT_FALSE(onWhileBallsFell);
  const GameManager& gm = *GameManager::Instance;
  EXPECT_EQ(gm.ballsDropped, gc.waveValue + 5);
  EXPECT_EQ(gc.ballsCount, gc.BucketHolder->ballsInBucket);
  EXPECT_EQ(gc.ballsCount, gm.ballsDropped + gm.ballsMultiplied);
  EXPECT_TRUE(gc.Cam3D->Enabled());
  ASSERT_EQ(gc.puzzleSeconds.size(), 1u);

  f.Seconds(0.75f);
  EXPECT_FALSE(f.Car().MainWeapon->Enabled()) << "off until the board has left";
  f.Seconds(0.1f);
  EXPECT_TRUE(weaponsOn()) << "on again with the card offer";
  EXPECT_FALSE(gc.CameraObject2D->ActiveSelf());
  EXPECT_FALSE(arm.GetObject().ActiveSelf());
  EXPECT_EQ(gc.BucketHolder->count, 0);
  EXPECT_TRUE(gc.CG_TOP_UI->GetObject().ActiveSelf());
  EXPECT_TRUE(gc.CG_TOP_UI->Interactable());
  EXPECT_EQ(gc.BallsText->GetText(), std::to_string(gc.ballsCount));
  f.Seconds(0.35f);
  EXPECT_NEAR(gc.CG_TOP_UI->Alpha(), 1.0f, 1e-3f);
  for (const BallHolder* b : gm.Balls) EXPECT_FALSE(b->GetObject().ActiveSelf());
}

// Wave 2: the arm shows 7 and counts down one ball every tenth of a second.
TEST(PuzzlePhase, SevenBallsAtWaveTwoCountDownATenthApart) {
  dh::Input::Reset();
  RunSceneFixture f;
  GameController& gc = f.Gc();
  gc.waveValue = 2;
  RoboArmController& arm = *gc.RoboArm;
  ASSERT_TRUE(f.FramesUntil([&] { return arm.isActive; }));
  EXPECT_EQ(arm.ArmText->GetText(), "7");
  EXPECT_EQ(arm.StartBallsCount, 7);
  dh::Input::PointerDown({100.0f, 300.0f});
  std::vector<std::string> shown;
  std::vector<double> at;
  for (int i = 0; i < 60; ++i) {
    f.Frames(1);
    if (i == 0) dh::Input::PointerUp({100.0f, 300.0f});
    if (shown.empty() || shown.back() != arm.ArmText->GetText()) {
      shown.push_back(arm.ArmText->GetText());
      at.push_back(dh::Time::time);
    }
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"6", "5", "4", "3", "2", "1", "0"}));
  for (std::size_t i = 1; i < at.size(); ++i) EXPECT_NEAR(at[i] - at[i - 1], 0.1, 1e-3) << i;
  EXPECT_EQ(GameManager::Instance->ballsDropped, 7);
}

// With no way into the bucket the quiet timer never starts: the bounded wait ends the
// puzzle with the balls counted so far, instead of holding the run for ever.
TEST(PuzzlePhase, APuzzleWhoseBallsMissTheBucketEndsAfterTheBoundedWait) {
  dh::Input::Reset();
  RunSceneFixture f;
  GameController& gc = f.Gc();
  ASSERT_TRUE(f.FramesUntil([&] { return gc.RoboArm->isActive; }));
  gc.BucketHolder->GetObject().Get<dh::Collider2D>()->SetEnabled(false);
  const int before = gc.ballsCount;
  Tap(f);
  const double releasedAt = dh::Time::time;
  ASSERT_TRUE(f.FramesUntil([&] { return gc.isAnimatedOut; }, 40.0f));
  // Counted from the press, a frame before the release.
  EXPECT_NEAR(dh::Time::time - releasedAt, gc.BucketHolder->puzzleTimeoutSec - RunSceneFixture::kDt,
              1e-3);
  EXPECT_EQ(gc.BucketHolder->puzzlesTimedOut, 1);
  EXPECT_EQ(gc.ballsCount, before);
  for (const BallHolder* b : GameManager::Instance->Balls)
    EXPECT_FALSE(b->GetObject().ActiveSelf());
}

// Every puzzle starts clean: bucket count, arm, a layout other than the last, and the memory of
// every gate of every layout empty, including a ball the last puzzle left resting in a gate
// (switched off at its end without a reset, so only the new puzzle's reset forgets it). The
// run's ball count grows by exactly the balls each puzzle's bucket swallowed.
TEST(PuzzlePhase, EachPuzzleStartsFromACleanBoard) {
  dh::Input::Reset();
  RunSceneFixture f;
  GameController& gc = f.Gc();
  GameManager& gm = *GameManager::Instance;
  std::vector<int> layouts;
  auto activeLayout = [&] {
    for (std::size_t i = 0; i < gm.AllMaps.size(); ++i)
      if (gm.AllMaps[i]->GetObject().ActiveSelf()) return int(i);
    return -1;
  };
  const glm::vec2 o = f.content->puzzle.boardOrigin;
  for (int puzzle = 1; puzzle <= 3; ++puzzle) {
    if (puzzle > 1) gc.AnimateGasCan();  // as the car does when it next runs dry
    ASSERT_TRUE(f.FramesUntil([&] { return gc.puzzlesPlayed == puzzle; })) << puzzle;
    layouts.push_back(activeLayout());
    ASSERT_GE(layouts.back(), 0) << puzzle;
    for (std::size_t m = 0; m < gm.AllMaps.size(); ++m)
      for (const Multiplier* gate : gm.AllMaps[m]->AllMapMultipliers)
        EXPECT_TRUE(gate->myBalls.empty()) << "puzzle " << puzzle << ", layout " << m;
    if (puzzle > 1) EXPECT_NE(layouts[std::size_t(puzzle - 1)], layouts[std::size_t(puzzle - 2)]);

    ASSERT_TRUE(f.FramesUntil([&] { return gc.RoboArm->isActive; })) << puzzle;
    EXPECT_EQ(gc.BucketHolder->count, 0) << puzzle;
    EXPECT_EQ(gc.RoboArm->ballsCount, gc.waveValue + 5) << puzzle;
    const int countBefore = gc.ballsCount, bucketBefore = gc.BucketHolder->ballsInBucket;
    const int droppedBefore = gm.ballsDropped, madeBefore = gm.ballsMultiplied;
    // A ball that went through the first gate and came to rest above the board's gates.
    Multiplier& gate = *gm.AllMultipliers[0];
    BallHolder& resting = *gm.GetPooledBall();
    resting.ResetMe();
    resting.GetTransform().SetPosition({o.x - 2.0f, o.y + 7.5f, 0.0f});
    resting.GetObject().SetActive(true);
    resting.rb->SetGravityScale(0.0f);
    gate.OnTriggerEnter2D(*resting.GetObject().Get<dh::Collider2D>());

    Tap(f);
    ASSERT_TRUE(f.FramesUntil([&] { return gc.isAnimatedOut; })) << puzzle;
    EXPECT_EQ(gm.ballsDropped - droppedBefore, gc.waveValue + 5) << puzzle;
    EXPECT_EQ(gc.ballsCount - countBefore, gc.BucketHolder->ballsInBucket - bucketBefore) << puzzle;
    EXPECT_EQ(gc.ballsCount - countBefore,
              gm.ballsDropped - droppedBefore + gm.ballsMultiplied - madeBefore)
        << puzzle;
    EXPECT_EQ(gc.puzzleBalls.back(), gc.ballsCount - countBefore) << puzzle;
    EXPECT_FALSE(resting.GetObject().ActiveSelf()) << puzzle;
    ASSERT_EQ(std::count(gate.myBalls.begin(), gate.myBalls.end(), &resting.GetObject()), 1)
        << "the resting ball is still remembered until the next puzzle";
    resting.rb->SetGravityScale(1.0f);
    f.Seconds(1.2f);
    // The offer closes as a purchase closes it; the wave fight between is left out.
    gc.CG_Upgrades_Panels->GetObject().SetActive(false);
  }
  EXPECT_EQ(gc.puzzleSeconds.size(), 3u);
}

// Arrivals half a second apart keep the puzzle open; it ends one quiet second after the last,
// in that frame when no ball is left on the board.
TEST(PuzzlePhase, TheQuietSecondAfterTheLastArrivalEndsThePuzzle) {
  dh::Input::Reset();
  RunSceneFixture f;
  GameController& gc = f.Gc();
  ASSERT_TRUE(f.FramesUntil([&] { return gc.RoboArm->isActive; }));
  GameManager& gm = *GameManager::Instance;
  const glm::vec3 bucket = gc.BucketHolder->GetTransform().Position();
  double lastArrival = 0.0;
  for (int i = 0; i < 3; ++i) {
    BallHolder& ball = *gm.GetPooledBall();
    ball.ResetMe();
    gm.ActiveBalls.push_back(&ball);
    ball.GetTransform().SetPosition(bucket + glm::vec3(0.0f, 0.0f, -bucket.z));
    ball.GetObject().SetActive(true);
    const int before = gc.BucketHolder->count;
    ASSERT_TRUE(f.FramesUntil([&] { return gc.BucketHolder->count > before; }, 1.0f));
    lastArrival = dh::Time::time;
    f.Seconds(0.5f);
    EXPECT_FALSE(gc.isAnimatedOut) << i;
  }
  ASSERT_TRUE(f.FramesUntil([&] { return gc.isAnimatedOut; }, 2.0f));
  EXPECT_NEAR(dh::Time::time - lastArrival, 1.0, 1e-3);
  EXPECT_EQ(gc.BucketHolder->ballsInBucket, 3);
  EXPECT_TRUE(gm.ActiveBalls.empty());
}

// After the quiet second the end test waits for every ball on the board: one still rolling
// faster than 0.1 holds the puzzle open until it rests or leaves the board; one slower counts
// as at rest. The rolling ball is never counted and is switched off when the puzzle ends.
TEST(PuzzlePhase, ABallStillRollingHoldsTheEndUntilItRestsOrLeaves) {
  enum class Then { Nothing, Stops, Leaves };
  struct Case {
    const char* what;
    float speed;
    Then then;
    int endFrame;  // frames from the last arrival to the end
  };
  constexpr int kThenAt = 150;  // frames after the arrival: the rolling ball stops or leaves
  for (Case c : {Case{"creeping at 0.05", 0.05f, Then::Nothing, 60},
                 Case{"rolling at 0.15, then still", 0.15f, Then::Stops, kThenAt + 1},
                 Case{"rolling at 0.15, then off the board", 0.15f, Then::Leaves, kThenAt + 1}}) {
    dh::Input::Reset();
    RunSceneFixture f;
    GameController& gc = f.Gc();
    ASSERT_TRUE(f.FramesUntil([&] { return gc.RoboArm->isActive; })) << c.what;
    GameManager& gm = *GameManager::Instance;
    // Above the gates, clear of the pegs, drifting sideways without weight.
    const glm::vec2 o = f.content->puzzle.boardOrigin;
    BallHolder& rolling = *gm.GetPooledBall();
    rolling.ResetMe();
    rolling.GetTransform().SetPosition({o.x - 2.0f, o.y + 7.5f, 0.0f});
    rolling.GetObject().SetActive(true);
    rolling.rb->SetGravityScale(0.0f);
    rolling.rb->SetVelocity({c.speed, 0.0f});
    gm.ActiveBalls.push_back(&rolling);

    BallHolder& ball = *gm.GetPooledBall();
    ball.ResetMe();
    gm.ActiveBalls.push_back(&ball);
    const glm::vec3 bucket = gc.BucketHolder->GetTransform().Position();
    ball.GetTransform().SetPosition(bucket + glm::vec3(0.0f, 0.0f, -bucket.z));
    ball.GetObject().SetActive(true);
    const int before = gc.ballsCount;
    ASSERT_TRUE(f.FramesUntil([&] { return gc.BucketHolder->count == 1; }, 1.0f)) << c.what;

    int frames = 0;
    while (!gc.isAnimatedOut && frames < 600) {
      if (frames == kThenAt && c.then == Then::Stops) rolling.rb->SetVelocity({0.0f, 0.0f});
      if (frames == kThenAt && c.then == Then::Leaves)
        rolling.GetTransform().SetPosition({BallHolder::kMaxX + 0.5f, o.y + 7.5f, 0.0f});
      f.Frames(1);
      ++frames;
    }
    EXPECT_EQ(frames, c.endFrame) << c.what;
    EXPECT_EQ(gc.ballsCount, before + 1) << c.what;
    EXPECT_EQ(gc.BucketHolder->count, 1) << c.what;
    EXPECT_FALSE(rolling.GetObject().ActiveSelf()) << c.what;
    EXPECT_TRUE(gm.ActiveBalls.empty()) << c.what;
    rolling.rb->SetGravityScale(1.0f);
  }
}
