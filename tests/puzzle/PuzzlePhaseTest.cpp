#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "puzzle/BallHolder.h"
#include "puzzle/DisableBall.h"
#include "puzzle/GameManager.h"
#include "puzzle/MapMultipliersHolder.h"
#include "puzzle/RoboArmController.h"
#include "run/RunSceneFixture.h"
#include "weapons/WeaponController.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIGroup.h"
#include "platform/ui/WorldText.h"

namespace {

void Tap(RunSceneFixture& f) {
  dh::Input::PointerDown({540.0f, 960.0f});
  f.Frames(1);
  dh::Input::PointerUp({540.0f, 960.0f});
  f.Frames(1);
}

// Runs until `done` holds, at most `seconds`; false if it never did.
template <class Done>
bool RunUntil(RunSceneFixture& f, Done done, float seconds = 40.0f) {
  for (int i = 0; i < int(seconds * 60.0f); ++i) {
    if (done()) return true;
    f.Frames(1);
  }
  return done();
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
  ASSERT_TRUE(RunUntil(f, [&] { return gc.gasCanHandovers == 1; }));
  const double refuelAt = dh::Time::time;
  dh::SceneObject& can = gc.GasCan->GetObject();
  EXPECT_TRUE(can.ActiveSelf());
  EXPECT_FALSE(gc.CG_TOP_UI->Interactable());

  ASSERT_TRUE(RunUntil(f, [&] { return gc.puzzlesPlayed == 1; }));
  EXPECT_NEAR(dh::Time::time - refuelAt, 0.5, 0.03);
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
  ASSERT_TRUE(RunUntil(f, [&] { return arm.isActive; }));
  // The board arrived 1 + 1 seconds in, and the arm swept 1 second after that.
  EXPECT_NEAR(dh::Time::time - refuelAt, 0.5 + 1.0 + 1.0 + 1.0, 0.05);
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
  ASSERT_TRUE(RunUntil(f, [&] {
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
  ASSERT_TRUE(RunUntil(f, [&] { return arm.isActive; }));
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
  for (std::size_t i = 1; i < at.size(); ++i) EXPECT_NEAR(at[i] - at[i - 1], 0.1, 0.02) << i;
  EXPECT_EQ(GameManager::Instance->ballsDropped, 7);
}

// With no way into the bucket the quiet timer never starts: the bounded wait ends the
// puzzle with the balls counted so far, instead of holding the run for ever.
TEST(PuzzlePhase, APuzzleWhoseBallsMissTheBucketEndsAfterTheBoundedWait) {
  dh::Input::Reset();
  RunSceneFixture f;
  GameController& gc = f.Gc();
  ASSERT_TRUE(RunUntil(f, [&] { return gc.RoboArm->isActive; }));
  gc.BucketHolder->GetObject().Get<dh::Collider2D>()->SetEnabled(false);
  const int before = gc.ballsCount;
  Tap(f);
  const double tapAt = dh::Time::time;
  ASSERT_TRUE(RunUntil(
      f, [&] { return gc.isAnimatedOut; }, 40.0f));
  EXPECT_NEAR(dh::Time::time - tapAt, gc.BucketHolder->puzzleTimeoutSec, 0.1);
  EXPECT_EQ(gc.BucketHolder->puzzlesTimedOut, 1);
  EXPECT_EQ(gc.ballsCount, before);
  for (const BallHolder* b : GameManager::Instance->Balls)
    EXPECT_FALSE(b->GetObject().ActiveSelf());
}

// The next puzzle starts clean: bucket count, arm, gate memories, and a different layout.
TEST(PuzzlePhase, ASecondPuzzleStartsFromACleanBoard) {
  dh::Input::Reset();
  RunSceneFixture f;
  GameController& gc = f.Gc();
  std::vector<int> layouts;
  auto activeLayout = [] {
    const auto& maps = GameManager::Instance->AllMaps;
    for (std::size_t i = 0; i < maps.size(); ++i)
      if (maps[i]->GetObject().ActiveSelf()) return int(i);
    return -1;
  };
  for (int puzzle = 1; puzzle <= 2; ++puzzle) {
    if (puzzle == 2) gc.AnimateGasCan();  // as the car does when it next runs dry
    ASSERT_TRUE(RunUntil(f, [&] { return gc.RoboArm->isActive; })) << puzzle;
    EXPECT_EQ(gc.BucketHolder->count, 0) << puzzle;
    EXPECT_EQ(gc.RoboArm->ballsCount, gc.waveValue + 5) << puzzle;
    layouts.push_back(activeLayout());
    const int before = gc.ballsCount;
    Tap(f);
    ASSERT_TRUE(RunUntil(f, [&] { return gc.isAnimatedOut; })) << puzzle;
    EXPECT_GT(gc.ballsCount, before) << puzzle;
    f.Seconds(1.2f);
  }
  EXPECT_NE(layouts[0], layouts[1]);
  EXPECT_EQ(gc.puzzlesPlayed, 2);
  EXPECT_EQ(gc.puzzleSeconds.size(), 2u);
  EXPECT_EQ(gc.ballsCount, gc.BucketHolder->ballsInBucket);
}

// Arrivals half a second apart keep the puzzle open; it ends one quiet second after the last,
// in that frame when no ball is left on the board.
TEST(PuzzlePhase, TheQuietSecondAfterTheLastArrivalEndsThePuzzle) {
  dh::Input::Reset();
  RunSceneFixture f;
  GameController& gc = f.Gc();
  ASSERT_TRUE(RunUntil(f, [&] { return gc.RoboArm->isActive; }));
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
    ASSERT_TRUE(RunUntil(
        f, [&] { return gc.BucketHolder->count > before; }, 1.0f));
    lastArrival = dh::Time::time;
    f.Seconds(0.5f);
    EXPECT_FALSE(gc.isAnimatedOut) << i;
  }
  ASSERT_TRUE(RunUntil(
      f, [&] { return gc.isAnimatedOut; }, 2.0f));
  EXPECT_NEAR(dh::Time::time - lastArrival, 1.0, 0.04);
  EXPECT_EQ(gc.BucketHolder->ballsInBucket, 3);
  EXPECT_TRUE(gm.ActiveBalls.empty());
}
