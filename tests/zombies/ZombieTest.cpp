/*
 * Runs zombies through a whole run scene: picking from pools, hit points, attacks, going down,
 * health bars and the barrier. A typical test takes a free zombie, places it relative to the car,
 * starts its chase, then steps frames or seconds and reads the state. The chase has to be started
 * before a knock-down, which is otherwise ignored. Picking reserves nothing, since a zombie counts
 * as taken once its object is active. Time, haptic pulses and coins are read through statics, so
 * tests compare them with an earlier reading.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/haptics/Haptics.h"
#include "platform/navigation/NavAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "run/RunSceneFixture.h"
#include "weapons/ObstacleHolder.h"
#include "weapons/WeaponController.h"
#include "zombies/CanvasHPBARS_Manager.h"
#include "zombies/HPBAR.h"
#include "zombies/RestoreTransforms.h"
#include "zombies/ZombieBody.h"
#include "zombies/ZombieController.h"

namespace {

// Places a pool zombie on the ground `ahead` of the car, standing and switched on.
ZombieController& Place(RunSceneFixture& f, ZombieController& z, glm::vec3 offset) {
  // Leaves the zombie standing with its agent on but not chasing; a test that needs the chase
  // calls ActivatePlayerFollow itself. The offset is added to the car's present position, with +x
  // ahead.
  z.ResetMaterial();
  z.GetTransform().SetPosition(f.Car().GetTransform().Position() + offset);
  z.GetObject().SetActive(true);
  z.DisableRagdoll();
  z.ActivateAgent();
  return z;
}

// Takes the first free zombie of the ordinary pool. Place switches it on, so the next call gets a
// different one; at(0) throws if none is free.
ZombieController& PlaceOrdinary(RunSceneFixture& f, glm::vec3 offset) {
  return Place(f, *f.Zm().GetZombie(1).at(0), offset);
}

}  // namespace

TEST(ZombiePools, PicksTakeTheLowestFreeMembersInListOrder) {
  RunSceneFixture f;
  ZombieManager& zm = f.Zm();
  // A count of zero gives an empty list from all four pickers tested here.
  EXPECT_TRUE(zm.GetZombie(0).empty());
  EXPECT_TRUE(zm.GetBomb(0).empty());
  EXPECT_TRUE(zm.GetZombieRandomPositions(0).empty());
  EXPECT_TRUE(zm.GetMiniBossZombie(0).empty());

  // All but three ordinary zombies taken.
  for (std::size_t i = 0; i < zm.PooledZombies.size(); ++i)
    if (i != 4 && i != 9 && i != 20) zm.PooledZombies[i]->GetObject().SetActive(true);
  // Asking for more than are free gives a shorter list: five wanted, three returned.
  std::vector<ZombieController*> first = zm.GetZombie(5);
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first[0], zm.PooledZombies[4]);
  EXPECT_EQ(first[1], zm.PooledZombies[9]);
  EXPECT_EQ(first[2], zm.PooledZombies[20]);
  EXPECT_EQ(zm.GetZombie(5), first) << "nothing was switched on in between";

  // No boss is active yet, so the whole list comes back in its own order.
  std::vector<ZombieController*> bosses = zm.GetBossZombie(5);
  ASSERT_EQ(bosses.size(), zm.BossZombies.size());
  EXPECT_EQ(bosses[0], zm.BossZombies[0]);

  // With the first bomb in use, the pick begins at index 1.
  zm.PooledBombObstacles[0]->GetObject().SetActive(true);
  std::vector<ObstacleHolder*> bombs = zm.GetBomb(2);
  ASSERT_EQ(bombs.size(), 2u);
  EXPECT_EQ(bombs[0], zm.PooledBombObstacles[1]);
  EXPECT_EQ(bombs[1], zm.PooledBombObstacles[2]);
  EXPECT_TRUE(bombs[0]->myMesh->Enabled());
}

TEST(ZombiePools, MiniBossPicksMixBothKindsAtRandom) {
  RunSceneFixture f;
  ZombieManager& zm = f.Zm();
  std::set<ZombieTypes> kinds;
  // Nothing is switched on between draws, so all twenty choose from the same full pools. One draw
  // of three could hold a single kind; the set gathers what turns up over all of them.
  for (int i = 0; i < 20; ++i)
    for (ZombieController* z : zm.GetMiniBossZombie(3)) kinds.insert(z->MyType);
  EXPECT_EQ(kinds, (std::set<ZombieTypes>{ZombieTypes::MiniBoss, ZombieTypes::Chubby}));
  // 100 is more than both pools hold together, so the result must be their union. The set below
  // has the same size only if no zombie was returned twice.
  std::vector<ZombieController*> all = zm.GetMiniBossZombie(100);
  EXPECT_EQ(all.size(), zm.MiniBossZombies.size() + zm.ChubbyZombies.size()) << "each once";
  EXPECT_EQ(std::set<ZombieController*>(all.begin(), all.end()).size(), all.size());

  // With one kind used up, the pick falls back on the other.
  for (ZombieController* z : zm.MiniBossZombies) z->GetObject().SetActive(true);
  for (ZombieController* z : zm.GetMiniBossZombie(3)) EXPECT_EQ(z->MyType, ZombieTypes::Chubby);
}

TEST(ZombiePools, TooManySpawnPointsWarnsOnceAndGivesEachPointOnce) {
  RunSceneFixture f;
  // Has to exist before the call, so that the warning is among the captured lines.
  dh::LogCapture log;
  ZombieManager& zm = f.Zm();
  std::vector<dh::SceneObject*> points = zm.GetZombieRandomPositions(100);
  EXPECT_EQ(points.size(), zm.ZombiePositionsAlternatives.size());
  EXPECT_EQ(std::set<dh::SceneObject*>(points.begin(), points.end()).size(), points.size());
  int warnings = 0;
  for (const dh::LogLine& l : log.Lines())
    warnings +=
        l.message == "Count exceeds the number of available positions. Returning all positions.";
  EXPECT_EQ(warnings, 1);
  EXPECT_NE(points, zm.ZombiePositionsAlternatives) << "in random order";
}

TEST(ZombieHitPoints, PlayerLevelBonusIsFlatAndStartLevelsFollowIt) {
  struct Case {
    int level;
    int ordinary, boss, mini, chubby, startLevel;
  };
  // Level 1 has no bonus. Levels 2 and 9 share the same one: ordinary zombies go from 250 to 283
  // (+33), bosses from 2500 to 2550 (+50). What differs between those two levels is the ordinary
  // start level.
  for (auto c : {Case{1, 250, 2500, 900, 1200, 1}, Case{2, 283, 2550, 938, 1242, 2},
                 Case{9, 283, 2550, 938, 1242, 9}}) {
    RunSceneFixture f(RunSceneFixture::Setup{.playerLevel = c.level});
    f.Frames(1);
    ZombieManager& zm = f.Zm();
    EXPECT_EQ(zm.ZombieLevel, c.level);
    EXPECT_EQ(zm.PooledZombies[0]->myHpBeforeInGameIncrease, c.ordinary) << c.level;
    EXPECT_EQ(zm.PooledZombies[0]->myStartLevel, c.startLevel);
    EXPECT_EQ(zm.BossZombies[0]->myHpBeforeInGameIncrease, c.boss);
    EXPECT_EQ(zm.BossZombies[0]->myStartLevel, 1) << "other kinds keep their own levels";
    EXPECT_EQ(zm.MiniBossZombies[0]->myHpBeforeInGameIncrease, c.mini);
    EXPECT_EQ(zm.ChubbyZombies[0]->myHpBeforeInGameIncrease, c.chubby);
  }
}

TEST(ZombieHitPoints, WaveGrowthCompoundsAndTheLevelBonusDoesNot) {
  struct Case {
    int level;
    int waves;
    int base, hp;
  };
  // From the worked table: level 1 wave 2 and 3, level 3 wave 4, level 10 wave 2 and 6.
  for (auto c : {Case{1, 2, 257, 257}, Case{1, 3, 265, 265}, Case{3, 4, 326, 352},
                 Case{10, 2, 308, 419}, Case{10, 6, 515, 700}}) {
    RunSceneFixture f(RunSceneFixture::Setup{.playerLevel = c.level});
    f.Frames(1);
    // Growth builds on the previous result, so the waves are stepped one at a time from 2, with
    // waveValue set before each call. Jumping straight to wave 6 would apply the growth once.
    for (int w = 2; w <= c.waves; ++w) {
      f.Gc().waveValue = w;
      f.Zm().IncreaseZombiesHpBasedOnWave();
    }
    ZombieController& z = *f.Zm().PooledZombies[3];
    EXPECT_EQ(z.myHpBeforeInGameIncrease, c.base) << c.level << "/" << c.waves;
    z.ResetZombieHpToStartLevel();
    // The maximum is the grown base plus 4% of it for each start level above 1. Level 10 in wave
    // 2: 308 + 0.04 * 308 * 9 = 418.88, rounded to 419.
    EXPECT_EQ(z.myMaxHp, c.hp) << c.level << "/" << c.waves;
    EXPECT_EQ(z.myHP, c.hp);
    // The reset works from the base, not from the current maximum, so a second call gives the same
    // number.
    z.ResetZombieHpToStartLevel();
    EXPECT_EQ(z.myMaxHp, c.hp) << "repeating does not compound";
  }
}

TEST(ZombieHitPoints, BoostRaisesLevelsGlowsAndGrows) {
  RunSceneFixture f;
  f.Frames(1);
  ZombieController& z = *f.Zm().PooledZombies[0];
  z.myStartLevel = 4;
  for (int i = 0; i < 30; ++i) {
    // Clears the look left by the pass before, so the glow and size checked below belong to this
    // draw.
    z.ResetMaterial();
    z.RandomizeMyLevelDifficulty(true);
    EXPECT_GE(z.myLevel, 10);
    EXPECT_LE(z.myLevel, 16);
    // The scale is the same after thirty boosts, so growth is set and not multiplied on.
    EXPECT_EQ(z.GetTransform().LocalScale(), glm::vec3(1.8f));
    EXPECT_TRUE(z.myMesh->GetMaterial().emission);
    // With a base of 250, level 10 gives 250 + 90 = 340 and level 16 gives 250 + 150 = 400.
    EXPECT_EQ(z.myMaxHp, 250 + dh::RoundToInt(0.04f * 250.0f * float(z.myLevel - 1)));
  }
  // Not a boost and not the last wave: level start..start+5, no growth.
  z.myStartLevel = 1;
  std::set<int> levels;
  for (int i = 0; i < 60; ++i) {
    z.ResetMaterial();
    z.RandomizeMyLevelDifficulty(false);
    levels.insert(z.myLevel);
    EXPECT_EQ(z.GetTransform().LocalScale(), glm::vec3(1.3f));
    // A draw that lands on level 1 must leave the zombie without a glow; the levels above it glow.
    EXPECT_EQ(z.myMesh->GetMaterial().emission, z.myLevel != 1);
  }
  // Both ends of the range have to turn up within the sixty draws.
  EXPECT_EQ(*levels.begin(), 1);
  EXPECT_EQ(*levels.rbegin(), 6);
}

TEST(ZombieDamage, DealDmgClampsToZeroAndTheMaximum) {
  RunSceneFixture f;
  ZombieController& z = *f.Zm().PooledZombies[0];
  z.myMaxHp = 250;
  z.myHP = 250;
  z.DealDMG(1000);
  EXPECT_EQ(z.myHP, 0);
  z.myHP = 240;
  // Negative damage heals: 240 + 50 would be 290, but the maximum of 250 holds it.
  z.DealDMG(-50);
  EXPECT_EQ(z.myHP, 250);
}

TEST(ZombieDamage, AttackHurtsAtOnceThenOnlyAfterEachBlow) {
  RunSceneFixture f;
  f.Seconds(14.0f);                // stopped
  f.Gc().StopAllRoutines();        // the puzzle board would clear the zombies away
  f.Zm().HardDisableAllObjects();  // the ride zombies still about
  // HardDisableAllObjects switches ordinary zombies off after a short delay (between 0.15 and 0.25
  // s, as a later test checks). Waiting 0.3 s lets that finish before a zombie is picked and
  // placed.
  f.Seconds(0.3f);
  f.Gc().isDrive = false;
  CarMovement& car = f.Car();
  car.SetRigidbodyToKinematic(true);
  // The spot wanted is 2 units from the object the agents head for. Place adds the car's position,
  // so it is subtracted here first.
  ZombieController& z =
      PlaceOrdinary(f, car.CarObjectForAgents->GetTransform().Position() -
                           car.GetTransform().Position() + glm::vec3(2.0f, 0.0f, 0.0f));
  z.ActivatePlayerFollow();
  std::vector<double> hits;
  int hp = car.CarHP;
  // Compares hit points frame by frame and notes the time of each change, which makes the gaps
  // between hits measurable to within a frame.
  for (int i = 0; i < 150; ++i) {
    f.Frames(1);
    if (car.CarHP != hp) hits.push_back(dh::Time::time);
    hp = car.CarHP;
  }
  // At least two hits are needed before the gaps are indexed below.
  ASSERT_GE(hits.size(), 2u);
  EXPECT_TRUE(z.isAttacking);
  EXPECT_EQ(z.myAnimator->CurrentStateName(), "attack");
  // The first attacking step hurts at once; then each blow, at the middle of the
  // one-second attack clip, opens the gate for the next step.
  EXPECT_NEAR(hits[1] - hits[0], 0.5, 0.05);
  // Later hits come at the same point of a repeating one-second clip, hence a full second apart,
  // while the first gap is just the half second up to the middle of the clip.
  for (std::size_t i = 2; i < hits.size(); ++i) EXPECT_NEAR(hits[i] - hits[i - 1], 1.0, 0.05) << i;
}

TEST(ZombieDown, RunOverByTheCarAndBackInThePoolAfterSevenPointTwoSeconds) {
  RunSceneFixture f;
  f.Frames(1);
  ZombieController& z = PlaceOrdinary(f, {40.0f, 0.0f, 0.0f});
  f.Frames(1);
  // Without this the knock-down below would do nothing, as the end of this test shows.
  z.ActivatePlayerFollow();
  int hp = z.myHP;
  z.EnableRagdoll();
  // The times further down are measured from this moment, not from the start of the scene.
  double downAt = dh::Time::time;
  EXPECT_EQ(z.GetObject().Layer(), 7);
  EXPECT_FALSE(z.isActivated);
  EXPECT_FALSE(z.Agent->Enabled());
  // Non-kinematic bones are moved by physics; the velocity check after 30 frames confirms that
  // they really fall.
  for (dh::RigidBody* bone : z.ragdollRigidbodies) EXPECT_FALSE(bone->IsKinematic());
  f.Frames(30);
  bool fell = false;
  for (dh::RigidBody* bone : z.ragdollRigidbodies) fell |= glm::length(bone->Velocity()) > 0.1f;
  EXPECT_TRUE(fell) << "a real fall under physics";
  // The falling body stays in the run's picture, and out of the puzzle board's.
  dh::Camera* board = f.Scene().Find("CameraObject2D")->Get<dh::Camera>();
  ASSERT_NE(f.Gc().Cam3D, nullptr);
  ASSERT_NE(board, nullptr);
  for (dh::RigidBody* bone : z.ragdollRigidbodies) {
    const int layer = bone->GetObject().Layer();
    EXPECT_TRUE(f.Gc().Cam3D->DrawsLayer(layer)) << bone->GetObject().Name();
    EXPECT_FALSE(board->DrawsLayer(layer)) << bone->GetObject().Name();
  }
  f.Seconds(5.0f);
  EXPECT_EQ(z.RootParent->Layer(), 9);
  // Computes the rest of the wait from downAt, so the frames already stepped don't shift it. The
  // two checks land about 7.1 and 7.3 s after the fall, either side of 7.2.
  f.Seconds(static_cast<float>(downAt + 7.1 - dh::Time::time));
  EXPECT_TRUE(z.GetObject().ActiveSelf());
  f.Seconds(0.2f);
  EXPECT_FALSE(z.GetObject().ActiveSelf()) << "free again 7.2 s after going down";
  // The zombie goes back to the pool with the hit points it had before the fall.
  EXPECT_EQ(z.myHP, hp);
  EXPECT_TRUE(z.myMesh->Visible());
  // Standing up again put the bones back.
  RestoreTransforms& r = *z.RestoreT;
  for (std::size_t i = 0; i < r._transforms.size(); ++i)
    EXPECT_LT(glm::distance(r._transforms[i]->LocalPosition(), r._positions[i]), 1e-5f) << i;

  // A zombie that never started its chase is not knocked down.
  ZombieController& standing = PlaceOrdinary(f, {40.0f, 0.0f, 3.0f});
  f.Frames(1);
  // Taken before the call, so an ignored knock-down shows up as an unchanged count as well as an
  // unchanged layer.
  int downs = standing.timesKnockedDown;
  standing.EnableRagdoll();
  EXPECT_EQ(standing.GetObject().Layer(), 0);
  EXPECT_EQ(standing.timesKnockedDown, downs);
}

// With the ragdolls off (fast headless simulations) going down is the same in everything the
// rules read, down to the random draw of the knock-back; only the bones stay where they were.
TEST(ZombieDown, WithRagdollsOffTheBonesStayStillAndAllElseIsTheSame) {
  // What one run leaves behind, so that runs with and without ragdolls can be compared field by
  // field. nextDraw is the random number that follows the knock-back; it matches only if both runs
  // used up the random sequence alike. boneTravel is the longest distance a bone has moved after
  // one second.
  struct Seen {
    int layer;
    bool activated, agentOn, freeAfter;
    float nextDraw;
    float boneTravel;
  };
  auto goDown = [](bool ragdolls) {
    RunSceneFixture f(RunSceneFixture::Setup{.ragdolls = ragdolls});
    f.Frames(1);
    ZombieController& z = PlaceOrdinary(f, {40.0f, 0.0f, 0.0f});
    f.Frames(1);
    z.ActivatePlayerFollow();
    std::vector<glm::vec3> before;
    for (dh::RigidBody* bone : z.ragdollRigidbodies)
      before.push_back(bone->GetTransform().Position());
    z.EnableRagdoll();
    z.AddKnockbackForce(f.Car().GetObject());
    // Braced values are evaluated left to right and after the knock-back, so the draw here is the
    // one that follows it. freeAfter is a placeholder until the end of the wait.
    Seen seen{z.GetObject().Layer(),         z.isActivated, z.Agent->Enabled(), false,
              dh::Random::Range(0.0f, 1.0f), 0.0f};
    f.Seconds(1.0f);
    for (std::size_t i = 0; i < before.size(); ++i)
      seen.boneTravel =
          std::max(seen.boneTravel,
                   glm::distance(before[i], z.ragdollRigidbodies[i]->GetTransform().Position()));
    // Together with the second above this makes 7.4 s, just past the 7.2 s return to the pool.
    f.Seconds(6.4f);
    seen.freeAfter = !z.GetObject().ActiveSelf();
    return seen;
  };
  const Seen on = goDown(true), off = goDown(false);
  EXPECT_GT(on.boneTravel, 0.3f) << "thrown and fallen";
  EXPECT_LT(off.boneTravel, 1e-4f) << "left where it stood";
  for (const Seen& s : {on, off}) {
    EXPECT_EQ(s.layer, 7);
    EXPECT_FALSE(s.activated);
    EXPECT_FALSE(s.agentOn);
    EXPECT_TRUE(s.freeAfter) << "back in its pool 7.2 s after going down";
  }
  EXPECT_EQ(on.nextDraw, off.nextDraw) << "the knock-back draws its bone either way";
}

// Tumbling as in the window, a fallen zombie's bones leave the physics step once they have come
// to rest, until the car drives into them; unless the rig keeps them in the step.
TEST(ZombieDown, ThrownDownItsBonesRestOutOfTheStepOnceSettled) {
  // Gives back four numbers: the count of resting bodies at three moments, then the number of
  // bones to compare them with.
  auto restingOverTime = [](bool rest) {
    RunSceneFixture f(RunSceneFixture::Setup{
        .edit = [rest](RunContent& c) { c.zombieRig.boneBody.restOutOfStep = rest; }});
    f.Frames(1);
    ZombieController& z = PlaceOrdinary(f, {40.0f, 0.0f, 0.0f});
    f.Frames(1);
    z.ActivatePlayerFollow();
    z.EnableRagdoll();
    z.AddKnockbackForce(f.Car().GetObject());
    std::vector<std::size_t> resting;
    float now = 0.0f;
    // Tumbling; settled (the car still 5 m short of it); the car at it.
    for (float at : {0.2f, 3.0f, 4.0f}) {
      // The list holds times since the knock-down, so each wait is the difference from the last:
      // 0.2, 2.8 and 1.0 s.
      f.Seconds(at - now);
      now = at;
      // Counts resting bodies in the whole physics world, not just this zombie's. The equality
      // with the bone count below therefore also needs everything else to stay in the step.
      resting.push_back(f.engine->ActiveScene()->System<dh::PhysicsWorld>().BodiesResting());
    }
    // Four seconds is well before the return to the pool, so a count of zero can't come from the
    // zombie having been switched off.
    EXPECT_TRUE(z.GetObject().ActiveSelf()) << "still lying where it fell";
    EXPECT_GE(z.ragdollRigidbodies.size(), 5u);
    resting.push_back(z.ragdollRigidbodies.size());
    return resting;
  };
  const std::vector<std::size_t> on = restingOverTime(true), off = restingOverTime(false);
  const std::size_t bones = on[3];
  EXPECT_EQ(on[0], 0u) << "tumbling";
  EXPECT_EQ(on[1], bones) << "every bone settled and left the step";
  EXPECT_EQ(on[2], 0u) << "the car hit them: back in the step";
  EXPECT_EQ(off[1], 0u) << "asleep, but kept in the step";
}

TEST(ZombieDown, KnockBackOnlyOncePerLife) {
  // Sums mass times velocity over the bones one step after the calls. Forces between the bones
  // cancel out in that sum, so it shows the push from outside.
  auto momentum = [](int calls) {
    RunSceneFixture f;
    f.Frames(1);
    ZombieController& z = PlaceOrdinary(f, {40.0f, 0.0f, 0.0f});
    f.Frames(1);
    z.ActivatePlayerFollow();
    z.EnableRagdoll();
    for (int i = 0; i < calls; ++i) z.AddKnockbackForce(f.Car().GetObject());
    f.Frames(1);
    glm::vec3 p(0.0f);
    for (dh::RigidBody* b : z.ragdollRigidbodies) p += b->Velocity() * b->Mass();
    return p;
  };
  // The run without a knock-back is the baseline: subtracting it removes what the fall alone gives
  // the bones. If a second call added its own impulse, twice would differ clearly from once.
  glm::vec3 once = momentum(1), twice = momentum(2), none = momentum(0);
  EXPECT_GT(glm::length(once - none), 50.0f) << "an impulse of 120 away from the weapon";
  EXPECT_LT(glm::length(twice - once), 1e-3f);
}

TEST(ZombieDown, HapticsFollowTheVibrationSetting) {
  for (bool vibration : {false, true}) {
    // The setting is static and would carry over from the pass before, so each fixture sets its
    // own value.
    RunSceneFixture f(RunSceneFixture::Setup{
        .record = [vibration] { SaveDataManager::isVibrationOn = vibration; }});
    f.Frames(1);
    ZombieController& z = PlaceOrdinary(f, {40.0f, 0.0f, 0.0f});
    z.ActivatePlayerFollow();
    // The pulse counter is a running total, so the difference is what counts.
    auto before = dh::Haptics::TotalPulses();
    z.EnableRagdoll();
    EXPECT_EQ(dh::Haptics::TotalPulses() - before, vibration ? 1u : 0u);
    // The one pulse uses up the permission; with vibration off no pulse is played and the flag
    // stays set.
    EXPECT_EQ(z.canPlayHaptic, !vibration);
  }
}

TEST(ZombieDown, HardDisableLeavesBossesAndClearsOrdinaryZombiesAndBombs) {
  RunSceneFixture f;
  f.Frames(1);
  ZombieController& ordinary = PlaceOrdinary(f, {40.0f, 0.0f, 0.0f});
  ordinary.ActivatePlayerFollow();
  ZombieController& boss = Place(f, *f.Zm().BossZombies[0], {45.0f, 0.0f, 0.0f});
  // Both zombies are chasing beforehand, so the isActivated checks below show a real difference
  // between the kinds.
  boss.ActivatePlayerFollow();
  ObstacleHolder& bomb = *f.Zm().GetBomb(1).at(0);
  bomb.GetObject().SetActive(true);
  f.Zm().HardDisableAllObjects();
  EXPECT_FALSE(bomb.GetObject().ActiveSelf());
  // The chase ends at once, but the object stays on for a moment: still active at 0.15 s, gone by
  // 0.25 s. The bomb has no such delay.
  EXPECT_FALSE(ordinary.isActivated);
  f.Seconds(0.15f);
  EXPECT_TRUE(ordinary.GetObject().ActiveSelf());
  f.Seconds(0.1f);
  EXPECT_FALSE(ordinary.GetObject().ActiveSelf());
  EXPECT_TRUE(boss.GetObject().ActiveSelf());
  EXPECT_TRUE(boss.isActivated);
}

TEST(ZombieLooks, BodiesComeFromTheMeshesAndDamageFromThePlayerLevel) {
  RunSceneFixture f(RunSceneFixture::Setup{.playerLevel = 3});
  f.Frames(1);
  std::set<std::string> seen;
  // The list is built once before the loop, so switching zombies on inside it doesn't change which
  // ones are visited.
  for (ZombieController* z : f.Zm().GetZombie(20)) {
    Place(f, *z, {40.0f, 0.0f, 0.0f});
  }
  f.Frames(1);
  for (ZombieController* z : f.Zm().PooledZombies)
    if (z->GetObject().ActiveSelf()) {
      seen.insert(z->myMesh->Mesh().name);
      // Damage scales with the player level: 5 * 3 = 15 here.
      EXPECT_EQ(z->myDamage, 5 * 3);
    }
  EXPECT_GE(seen.size(), 2u);
  for (const std::string& name : seen) {
    bool known = false;
    // A body name must match one of the manager's own meshes; at least two different ones have to
    // appear among the placed zombies.
    for (const ZombieBodyMesh& m : f.Zm().zombieMeshes) known |= m.name == name;
    EXPECT_TRUE(known) << name;
  }
}

TEST(HealthBars, APoolOfThreeServesThreeZombiesAtATime) {
  RunSceneFixture f(RunSceneFixture::Setup{.edit = [](RunContent& c) { c.healthBars = 3; }});
  f.Frames(1);
  CanvasHPBARS_Manager& bars = *CanvasHPBARS_Manager::Instance;
  std::vector<ZombieController*> zs;
  for (int i = 0; i < 4; ++i) {
    // Each placed zombie becomes active, so the next pick gives another one. They stand 30, 32, 34
    // and 36 units ahead.
    ZombieController& z = PlaceOrdinary(f, {30.0f + 2.0f * i, 0.0f, 0.0f});
    z.ActivatePlayerFollow();
    zs.push_back(&z);
  }
  // Bars go out in the order of the calls, so with three bars the fourth zombie gets none and no
  // earlier one loses its own.
  for (ZombieController* z : zs) bars.AssignHealthBar(z);
  EXPECT_TRUE(zs[0]->DoIHaveHealthBar());
  EXPECT_TRUE(zs[2]->DoIHaveHealthBar());
  EXPECT_FALSE(zs[3]->DoIHaveHealthBar());
  HPBAR* first = zs[0]->AssignedHPBAR;
  bars.AssignHealthBar(zs[0]);
  EXPECT_EQ(zs[0]->AssignedHPBAR, first) << "a second bar is refused";
  EXPECT_EQ(first->AssignedTarget, zs[0]);
  // Damage has to reach the bar straight away: no frame is stepped before the text and slider are
  // read.
  zs[0]->DealDMG(50);
  EXPECT_EQ(first->HpText->GetText(), std::to_string(zs[0]->myHP));
  EXPECT_FLOAT_EQ(first->mySlider->Value(), float(zs[0]->myHP) / float(zs[0]->myMaxHp));

  // Going down releases the bar, which is what lets the fourth zombie get one on the next request.
  zs[1]->EnableRagdoll();
  EXPECT_FALSE(zs[1]->DoIHaveHealthBar());
  bars.AssignHealthBar(zs[3]);
  EXPECT_TRUE(zs[3]->DoIHaveHealthBar());

  // Over the zombie on screen, 150 pixels up.
  f.Frames(1);
  glm::vec3 screen = bars.cam->WorldToScreenPoint(zs[0]->GetTransform().Position());
  // A positive depth means the zombie is in front of the camera; behind it the screen position
  // would not be usable.
  ASSERT_GT(screen.z, 0.0f);
  glm::vec2 at = first->myRect->ScreenPosition();
  EXPECT_NEAR(at.x, screen.x, 1.0f);
  EXPECT_NEAR(at.y, screen.y + 150.0f, 1.0f);
}

TEST(HealthBars, AZombieBehindTheCameraHidesItsBarWithoutLosingIt) {
  RunSceneFixture f;
  f.Frames(1);
  CanvasHPBARS_Manager& bars = *CanvasHPBARS_Manager::Instance;
  ZombieController& z = PlaceOrdinary(f, {-30.0f, 0.0f, 0.0f});  // behind the camera
  bars.AssignHealthBar(&z);
  HPBAR* bar = z.AssignedHPBAR;
  ASSERT_NE(bar, nullptr);
  f.Frames(1);
  // Being hidden and being released are separate states: the bar's object goes off while its
  // target stays set.
  EXPECT_FALSE(bar->GetObject().ActiveSelf());
  EXPECT_EQ(bar->AssignedTarget, &z);
  // Moves the zombie through its agent, which is switched on, to a place in view; the bar has to
  // return without being assigned again.
  z.Agent->Warp(f.Car().GetTransform().Position() + glm::vec3(20.0f, 0.0f, 0.0f));
  f.Frames(1);
  EXPECT_TRUE(bar->GetObject().ActiveSelf());
}

TEST(HealthBars, ABarHiddenBehindTheCameraIsNotHandedToAnotherZombie) {
  RunSceneFixture f(RunSceneFixture::Setup{.edit = [](RunContent& c) { c.healthBars = 1; }});
  f.Frames(1);
  CanvasHPBARS_Manager& bars = *CanvasHPBARS_Manager::Instance;
  ZombieController& behind = PlaceOrdinary(f, {-30.0f, 0.0f, 0.0f});
  ZombieController& ahead = PlaceOrdinary(f, {30.0f, 0.0f, 0.0f});
  bars.AssignHealthBar(&behind);
  f.Frames(1);  // the bar hides for the frame, keeping its zombie
  bars.AssignHealthBar(&ahead);
  // An inactive bar is not proof of a free one. If the pick went by the active flag alone, the
  // single bar would move to the second zombie here.
  EXPECT_FALSE(ahead.DoIHaveHealthBar());
  EXPECT_EQ(behind.AssignedHPBAR->AssignedTarget, &behind);
}

TEST(Barrier, DropsAZombieFastAndEndsTheRunWhenTheCarRunsIntoIt) {
  RunSceneFixture f;
  f.Frames(1);
  GameController& gc = f.Gc();
  glm::vec3 barrier =
      gc.PlaneGround->GetTransform().Position() + glm::vec3(f.content->barrierAhead, 0.0f, 0.0f);
  ZombieController& z = PlaceOrdinary(f, {0.0f, 0.0f, 0.0f});
  z.ActivatePlayerFollow();
  // The agent goes off before the move, so that it can't steer the zombie while it is put into the
  // barrier.
  z.Agent->SetEnabled(false);
  z.GetTransform().SetPosition(barrier);
  f.Frames(2);
  EXPECT_EQ(z.timesKnockedDown, 1);
  // This fall uses a much shorter delay than the usual 7.2 s: the zombie is still there after
  // about 0.5 s and gone after about 0.65 s.
  f.Seconds(0.5f);
  EXPECT_TRUE(z.GetObject().ActiveSelf());
  f.Seconds(0.15f);
  EXPECT_FALSE(z.GetObject().ActiveSelf()) << "back in the pool 0.6 s later";

  CarMovement& car = f.Car();
  // Coins are static, so the gain is measured from here rather than from zero.
  int coins = SaveDataManager::GoldCoins;
  // Held for a physics step while it is put in front of the wall (its own step would move
  // it back).
  car.SetEnabled(false);
  // Four units short of the barrier, so the car must drive into it by itself once it is enabled
  // again.
  car.GetTransform().SetPosition(barrier - glm::vec3(4.0f, 0.0f, 0.0f));
  f.Frames(2);
  car.SetEnabled(true);
  f.Seconds(1.0f);
  // Hitting the barrier stops the car, ends the drive, lights the fire, pays out coins and
  // switches the main weapon off, all within the second given above.
  EXPECT_FLOAT_EQ(car.speed, 0.0f);
  EXPECT_FALSE(gc.isDrive);
  EXPECT_TRUE(car.FireObject->ActiveSelf());
  EXPECT_GT(SaveDataManager::GoldCoins, coins) << "the run was lost";
  EXPECT_FALSE(car.MainWeapon->Enabled());
}
