#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "puzzle/BoardFixture.h"

#include "platform/physics/Collider2D.h"
#include "platform/ui/WorldText.h"
#include "progress/SaveDataManager.h"

namespace {

dh::Collider2D& ColliderOf(BallHolder& ball) { return *ball.GetObject().Get<dh::Collider2D>(); }

// A ball taken from the pool and switched on at a board-local point, at rest.
BallHolder& Place(BoardFixture& f, glm::vec2 local) {
  // Needs a ball left in the pool, as a dry pool gives null. Unlike the fixture's Drop, this
  // neither lists the ball in ActiveBalls nor pushes it down.
  BallHolder& ball = *f.Gm().GetPooledBall();
  ball.ResetMe();
  const glm::vec2 o = f.Content().boardOrigin;
  ball.GetTransform().SetPosition({o.x + local.x, o.y + local.y, 0.0f});
  ball.GetObject().SetActive(true);
  return ball;
}

}  // namespace

// Every layout must lead every ball into the bucket: single balls dropped across the whole
// sweep, each followed (with every ball its gates make) until the bucket has swallowed it.
TEST(PuzzleBoard, EveryLayoutLeadsEveryDroppedBallIntoTheBucket) {
  // Gates multiply balls, so the pool is larger than the default 300; a dry pool would hide balls
  // that a gate should have made.
  BoardFixture f(7, 1000);
  const PuzzleContent& c = f.Content();
  constexpr int kDrops = 50;
  for (std::size_t layout = 0; layout < c.layouts.size(); ++layout) {
    f.UseLayout(layout);
    for (int k = 0; k < kDrops; ++k) {
      // Both ends are included: k = 0 gives minusX and k = 49 gives plusX.
      const float x = c.minusX + (c.plusX - c.minusX) * float(k) / float(kDrops - 1);
      const int before = f.Bucket().count;
      const int madeBefore = f.Gm().ballsMultiplied;
      f.Drop(x);
      int frames = 0;
      // The cap is 1,200 frames, 20 seconds of play, so a stuck ball fails the test instead of
      // hanging it.
      while (f.ActiveBalls() > 0 && frames < 20 * 60) {
        f.Frames(1);
        ++frames;
      }
      const int made = f.Gm().ballsMultiplied - madeBefore;
      EXPECT_EQ(f.ActiveBalls(), 0) << c.layouts[layout].name << " x " << x;
      // The counters run on across drops, hence the differences. If the gates made 3 balls, the
      // bucket must have gained 4.
      EXPECT_EQ(f.Bucket().count - before, 1 + made) << c.layouts[layout].name << " x " << x;
      // Gates remember the balls they have seen and the pool hands the same balls out again, so
      // without this a reused ball could pass a gate without multiplying.
      f.Gm().ResetMultipliers();
    }
  }
}

// n new balls per pass, once per ball and gate; balls a gate made never multiply in it.
TEST(PuzzleGates, ValueMakesThatManyNewBallsOncePerBallAndGate) {
  struct Case {
    int value;
    int afterFirstPass;
  };
  // The passing ball stays in play, so a value of 2 leaves 3 active.
  for (Case k : {Case{1, 2}, Case{2, 3}, Case{4, 5}}) {
    BoardFixture f;
    f.UseLayout(0);
    Multiplier& gate = *f.Gm().AllMultipliers[0];
    gate.myValue = k.value;
    BallHolder& ball = Place(f, {0.0f, 6.0f});
    gate.OnTriggerEnter2D(ColliderOf(ball));
    EXPECT_EQ(f.ActiveBalls(), k.afterFirstPass) << k.value;
    gate.OnTriggerEnter2D(ColliderOf(ball));  // bounced back into the same gate
    EXPECT_EQ(f.ActiveBalls(), k.afterFirstPass) << k.value;
    // myBalls holds the passing ball as well as those made. The loop relies on the handler adding
    // nothing for balls already listed, as growing the list would upset the iteration.
    for (dh::SceneObject* made : gate.myBalls) {
      BallHolder* m = made->Get<BallHolder>();
      gate.OnTriggerEnter2D(ColliderOf(*m));
    }
    EXPECT_EQ(f.ActiveBalls(), k.afterFirstPass) << k.value;
    // Counts balls made, not passes, and the repeated passes must not have raised it.
    EXPECT_EQ(f.Gm().ballsMultiplied, k.value);
  }
}

TEST(PuzzleGates, ABallMadeByAThreeBecomesThreeBallsInATwo) {
  BoardFixture f;
  f.UseLayout(0);
  Multiplier& three = *f.Gm().AllMultipliers[0];
  Multiplier& two = *f.Gm().AllMultipliers[1];
  three.myValue = 3;
  two.myValue = 2;
  BallHolder& ball = Place(f, {0.0f, 6.0f});
  three.OnTriggerEnter2D(ColliderOf(ball));
  // The first ball and three made ones. The check also guards the use of myBalls below.
  ASSERT_EQ(f.ActiveBalls(), 4);
  BallHolder& made = *three.myBalls.back()->Get<BallHolder>();
  two.OnTriggerEnter2D(ColliderOf(made));
  EXPECT_EQ(f.ActiveBalls(), 6);  // the made ball and two more
  // Made balls grow from nothing to the ball's size.
  f.Frames(12);
  // Twelve frames are 0.2 seconds, by which time the growth must be complete.
  EXPECT_NEAR(made.GetTransform().LocalScale().x, 0.4f, 1e-4f);
}

TEST(PuzzleGates, ADryPoolLimitsTheGateButThePassCounts) {
  // Three balls in all: one is placed, so a gate worth five can make just two.
  BoardFixture f(1, 3);
  f.UseLayout(0);
  Multiplier& gate = *f.Gm().AllMultipliers[0];
  gate.myValue = 5;
  BallHolder& ball = Place(f, {0.0f, 6.0f});
  gate.OnTriggerEnter2D(ColliderOf(ball));
  EXPECT_EQ(f.ActiveBalls(), 3);
  // The passing ball and the two made.
  EXPECT_EQ(gate.myBalls.size(), 3u);
  EXPECT_EQ(f.Gm().GetPooledBall(), nullptr);
}

namespace {

// The gate's local x frame by frame from where it stands: it leaves one end and moves
// (plusX - minusX) / moveDuration a second, turning back only once it has reached an end (the
// frame it arrives may be short of a full step).
void ExpectSweepsAtItsPace(BoardFixture& f, Multiplier& gate, int frames, const char* what) {
  const float step = (gate.plusX - gate.minusX) / gate.moveDuration * BoardFixture::kDt;
  float x = gate.GetTransform().LocalPosition().x;
  ASSERT_TRUE(x == gate.minusX || x == gate.plusX) << what << ": starts at " << x;
  float dir = x == gate.minusX ? 1.0f : -1.0f;
  EXPECT_EQ(gate.dir, int(dir)) << what;
  for (int i = 1; i <= frames; ++i) {
    f.Frames(1);
    const float now = gate.GetTransform().LocalPosition().x;
    const float end = dir > 0.0f ? gate.plusX : gate.minusX;
    if (x == end) dir = -dir;  // it stood at the end: the next leg begins
    const float moved = (now - x) * dir;
    const bool fullStep = std::abs(moved - step) < 1e-4f;
    const bool arrives =
        now == (dir > 0.0f ? gate.plusX : gate.minusX) && moved >= 0.0f && moved <= step + 1e-4f;
    ASSERT_TRUE(fullStep || arrives)
        << what << ", frame " << i << ": " << x << " -> " << now << ", a step is " << step;
    x = now;
  }
}

// Picks layouts as the run does between puzzles until `wanted` is (or is not) the one on.
void PickUntil(BoardFixture& f, std::size_t wanted, bool on) {
  for (int tries = 0; tries < 100; ++tries) {
    f.Gm().ResetMultipliers();
    f.Gm().PickRandomMap();
    if (f.Gm().AllMaps[wanted]->GetObject().ActiveSelf() == on) return;
  }
  FAIL() << "layout " << wanted << " never " << (on ? "picked" : "left");
}

}  // namespace

// A moving gate sweeps at its pace from an end, stops where its first ball meets it, and
// each time its layout is picked again sweeps afresh at the same pace, whether or not a ball
// stopped it before (a sweep left running under the hidden layout made it jump and turn
// mid-board).
TEST(PuzzleGates, SweepingGateKeepsItsPaceEachTimeItsLayoutComesBack) {
  for (bool touched : {false, true}) {
    BoardFixture f(3);
    std::size_t sweeping = 0;
    for (; sweeping < f.Content().layouts.size(); ++sweeping)
      if (f.Content().layouts[sweeping].gates[0].moveable) break;
    ASSERT_LT(sweeping, f.Content().layouts.size()) << "no layout with a sweeping first gate";
    PickUntil(f, sweeping, true);
    Multiplier& gate = *f.Gm().AllMultipliers[0];
    ExpectSweepsAtItsPace(f, gate, 80, "first pick");
    if (touched) {
      gate.OnTriggerEnter2D(ColliderOf(Place(f, {0.0f, 6.0f})));
      const float stopped = gate.GetTransform().LocalPosition().x;
      f.Frames(150);
      EXPECT_EQ(gate.GetTransform().LocalPosition().x, stopped);
    }
    // Other puzzles come and go while the layout is hidden, a leg and a bit of a sweep.
    PickUntil(f, sweeping, false);
    f.Frames(170);
    PickUntil(f, sweeping, true);
    ExpectSweepsAtItsPace(f, gate, 260, touched ? "back after a ball" : "back untouched");
  }
}

TEST(PuzzleGates, LabelShowsXAndTheValue) {
  BoardFixture f;
  f.UseLayout(0);
  f.Frames(1);
  for (Multiplier* m : f.Gm().AllMultipliers)
    EXPECT_EQ(m->ValueText->GetText(), "x" + std::to_string(m->myValue));
}

// A ball leaves the board through no wall, but one knocked out is recycled uncounted.
TEST(PuzzleBalls, ABallOffTheBoardIsSwitchedOffAtTheEndTest) {
  struct Case {
    glm::vec2 world;
    bool kept;
  };
  // World points: the first four each lie beyond one side (right, left, top, bottom), and the last
  // is inside.
  for (Case k :
       {Case{{-150.0f, 0.0f}, false}, Case{{-176.0f, 0.0f}, false}, Case{{-165.0f, 21.0f}, false},
        Case{{-165.0f, -21.0f}, false}, Case{{-165.0f, 2.0f}, true}}) {
    BoardFixture f;
    BallHolder& ball = *f.Gm().GetPooledBall();
    ball.ResetMe();
    ball.GetTransform().SetPosition({k.world, 0.0f});
    ball.GetObject().SetActive(true);
    f.Frames(2);
    // Asked before ActiveSelf is read, so that any switching off done by this call is part of the
    // result.
    const bool moving = ball.AmIMoving();
    EXPECT_EQ(ball.GetObject().ActiveSelf(), k.kept) << k.world.x << ", " << k.world.y;
    EXPECT_EQ(moving, k.kept) << k.world.x << ", " << k.world.y;
  }
}

TEST(PuzzleBucket, CountsEachBallOnceAndFreesItATenthLater) {
  BoardFixture f;
  f.UseLayout(0);
  const PuzzleContent& c = f.Content();
  // Starts one unit above the bucket's rim and falls in by itself.
  BallHolder& ball = Place(f, {0.0f, c.bottom + c.bucketHeight + 1.0f});
  int frames = 0;
  while (f.Bucket().count == 0 && frames++ < 120) f.Frames(1);
  ASSERT_EQ(f.Bucket().count, 1);
  // At the count just the visual is hidden; the ball object stays on for the delay, during which
  // it must not be counted again.
  EXPECT_TRUE(ball.GetObject().ActiveSelf());
  EXPECT_FALSE(ball.Visual01->ActiveSelf());
  // Seven frames are about 0.117 seconds. Six would be 0.1 exactly and leave the result to
  // rounding.
  f.Frames(7);
  EXPECT_FALSE(ball.GetObject().ActiveSelf());
  // The visual has to be back on, or the ball would be invisible when the pool hands it out again.
  EXPECT_TRUE(ball.Visual01->ActiveSelf());
  EXPECT_EQ(f.Bucket().count, 1);
  EXPECT_EQ(f.Bucket().CountText->GetText(), "1");
}

// The arm takes one tap per puzzle, and only once it sweeps.
TEST(PuzzleArm, TapDuringEntryIgnoredThenOneSeriesForTwoQuickTaps) {
  BoardFixture f;
  RoboArmController& arm = f.Arm();
  arm.GetObject().SetActive(true);
  arm.StartRoutine(arm.ActivateMe());
  f.Frames(20);
  f.Tap();  // still coming down
  EXPECT_FALSE(arm.alreadyStopped);
  f.Frames(60);
  ASSERT_TRUE(arm.isActive);
  // Sweeping its first leg, away from the end it entered at, at (plusX - minusX) /
  // moveDuration a second.
  const float x = arm.GetTransform().LocalPosition().x;
  f.Frames(10);
  const float step = (arm.plusX - arm.minusX) / arm.moveDuration * BoardFixture::kDt;
  EXPECT_NEAR((arm.GetTransform().LocalPosition().x - x) * float(arm.dir), 10.0f * step, 1e-4f);

  f.Tap();
  f.Tap();
  EXPECT_TRUE(arm.alreadyStopped);
  const float stoppedAt = arm.GetTransform().LocalPosition().x;
  f.Frames(60);
  EXPECT_EQ(arm.GetTransform().LocalPosition().x, stoppedAt);
  EXPECT_EQ(f.Gm().ballsDropped, arm.StartBallsCount);
  EXPECT_EQ(arm.ballsCount, 0);
  EXPECT_EQ(arm.ArmText->GetText(), "0");
}

TEST(PuzzleArm, ADryPoolEndsTheDrops) {
  BoardFixture f(1, 2);
  RoboArmController& arm = f.Arm();
  arm.GetObject().SetActive(true);
  arm.StartRoutine(arm.ActivateMe());
  // 1.25 seconds, enough for the entry, so the tap is accepted.
  f.Frames(75);
  f.Tap();
  f.Frames(60);
  EXPECT_EQ(f.Gm().ballsDropped, 2);
  // Each dropped ball is either still listed or already swallowed. This holds only if a ball
  // leaves ActiveBalls when the bucket counts it.
  EXPECT_EQ(f.Gm().ActiveBalls.size() + std::size_t(f.Bucket().count), 2u);
}

// With fewer than four layouts (content the loader refuses) the pick still returns, avoiding
// as many of the last picks as it can.
TEST(PuzzleLayouts, APickNeverRepeatsOneOfTheThreeBefore) {
  for (std::size_t layouts : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{4},
                              std::size_t{5}, std::size_t{6}}) {
    // One layout gives a window of 0, three give 2, and from four up it stays at 3.
    const std::size_t window = std::min<std::size_t>(3, layouts - 1);
    BoardFixture f(static_cast<unsigned>(layouts));
    // Shrinks the list to the wanted number. The shipped content must have at least six layouts,
    // since growing it would add null entries.
    f.Gm().AllMaps.resize(layouts);
    std::vector<int> picks;
    for (int i = 0; i < 200; ++i) {
      f.Gm().PickRandomMap();
      int on = -1, count = 0;
      for (std::size_t m = 0; m < layouts; ++m)
        if (f.Gm().AllMaps[m]->GetObject().ActiveSelf()) on = int(m), ++count;
      // Exactly one layout may be on, which also ensures that the index used next is not -1.
      ASSERT_EQ(count, 1);
      EXPECT_EQ(f.Gm().AllMultipliers, f.Gm().AllMaps[std::size_t(on)]->AllMapMultipliers);
      for (std::size_t back = 1; back <= window && back <= picks.size(); ++back)
        EXPECT_NE(on, picks[picks.size() - back]) << layouts << " layouts, pick " << i;
      picks.push_back(on);
    }
  }
}

// A pass pulses once, the gate reopens 0.03 s later, and vibration off keeps it still.
TEST(PuzzleGates, HapticPulsePerPassGatedAndOnlyWithVibrationOn) {
  struct Case {
    bool vibration;
    std::uint64_t pulsesAfterTwoQuickPasses, pulsesAfterALaterPass;
  };
  for (Case k : {Case{true, 1, 2}, Case{false, 0, 0}}) {
    // This flag is static and outlives the fixture, so it is set for each case and put back at the
    // end.
    SaveDataManager::isVibrationOn = k.vibration;
    BoardFixture f;
    f.UseLayout(0);
    Multiplier& gate = *f.Gm().AllMultipliers[0];
    gate.OnTriggerEnter2D(ColliderOf(Place(f, {0.0f, 6.0f})));
    // A different ball, so the gate does multiply it; the pulse is held back because no frame has
    // run since the last one.
    gate.OnTriggerEnter2D(ColliderOf(Place(f, {1.0f, 6.0f})));
    EXPECT_EQ(dh::Haptics::TotalPulses(), k.pulsesAfterTwoQuickPasses) << k.vibration;
    // Three frames are 0.05 seconds, past the 0.03 second hold.
    f.Frames(3);
    gate.OnTriggerEnter2D(ColliderOf(Place(f, {-1.0f, 6.0f})));
    EXPECT_EQ(dh::Haptics::TotalPulses(), k.pulsesAfterALaterPass) << k.vibration;
  }
  SaveDataManager::isVibrationOn = true;
}
