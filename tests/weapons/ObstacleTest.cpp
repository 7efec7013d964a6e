#include <gtest/gtest.h>

#include "FightStage.h"
#include "autoplay/AutoPlayer.h"
#include "platform/core/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "run/MapOffsetHolder.h"
#include "run/RunOutcome.h"
#include "run/WaveFightTotals.h"
#include "weapons/ObstacleHolder.h"
#include "zombies/ZombieManager.h"

namespace {

ObstacleHolder& StandBarrel(FightStage& f, glm::vec3 offset) {
  ObstacleHolder& barrel = *f.Zm().PooledBombObstacles.at(0);
  barrel.ActivateMesh();
  barrel.GetTransform().SetPosition(f.origin + offset);
  barrel.GetObject().SetActive(true);
  return barrel;
}

}  // namespace

// The car's trigger and a bullet in the same moment: one blast, one return to the pool.
TEST(Obstacles, ABarrelSetOffByTheCarAndAShotAtOnceExplodesOnce) {
  FightStage f;
  WeaponController& w = f.Weapon(f.Card(0), {0.0f, 1.0f, 10.0f});
  w.canFire = false;
  ObstacleHolder& barrel = StandBarrel(f, {3.0f, 0.0f, 10.0f});
  f.Frames(2);
  ASSERT_EQ(w.zombiesInRange.size(), 1u) << "a standing barrel is a target";
  w.canFire = true;
  f.Frames(1);  // the shot is out; it reaches the barrel in the next step
  ASSERT_EQ(w.shotsFired, 1);
  f.Car().OnTriggerEnter(*barrel.GetObject().Get<dh::Collider>());
  f.Frames(1);
  EXPECT_EQ(barrel.timesExploded, 1);
  EXPECT_TRUE(barrel.alreadyExploded);
  EXPECT_EQ(barrel.GetObject().Layer(), 7);
  EXPECT_TRUE(barrel.Particle->ActiveSelf());
  f.Frames(2);
  EXPECT_TRUE(w.zombiesInRange.empty()) << "an exploded barrel is no target";
  f.Seconds(2.05f);
  EXPECT_FALSE(barrel.GetObject().ActiveSelf()) << "back in the pool";
  EXPECT_FALSE(barrel.alreadyExploded);
  EXPECT_EQ(barrel.timesExploded, 1);
}

TEST(Obstacles, HardDisableMidWaitReturnsTheBarrelAtOnceAndItCanGoOffAgain) {
  FightStage f;
  ObstacleHolder& barrel = StandBarrel(f, {10.0f, 0.0f, 10.0f});
  f.Frames(1);
  barrel.DoExplosion();
  f.Seconds(1.0f);
  barrel.HardDisableMe();
  EXPECT_FALSE(barrel.GetObject().ActiveSelf());
  EXPECT_FALSE(barrel.alreadyExploded);
  EXPECT_FALSE(barrel.Particle->ActiveSelf());
  // Picked again at once: the first wait does not cut its new life short.
  StandBarrel(f, {10.0f, 0.0f, 10.0f});
  f.Seconds(1.5f);
  EXPECT_TRUE(barrel.GetObject().ActiveSelf());
  EXPECT_EQ(barrel.GetObject().Layer(), 0);
  barrel.DoExplosion();
  EXPECT_EQ(barrel.timesExploded, 2);
  f.Seconds(2.05f);
  EXPECT_FALSE(barrel.GetObject().ActiveSelf());
}

// A blast throws a standing zombie down but costs it no hit points.
TEST(Obstacles, ABlastPutsAStandingZombieDownWithoutDamage) {
  FightStage f;
  ZombieController& z = f.Zombie({11.5f, 0.0f, 10.0f});
  const int hp = z.myHP;
  ObstacleHolder& barrel = StandBarrel(f, {10.0f, 0.0f, 10.0f});
  f.Frames(1);
  barrel.DoExplosion();
  f.Frames(3);
  EXPECT_EQ(z.GetObject().Layer(), 7);
  EXPECT_FALSE(z.isActivated);
  EXPECT_EQ(z.myHP, hp);
  float moved = 0.0f;
  for (const dh::RigidBody* bone : z.ragdollRigidbodies)
    moved = std::max(moved, glm::length(bone->Velocity()));
  EXPECT_GT(moved, 0.5f) << "its bones are thrown";
}

// The road is a ring of segments re-laid ahead of the car, but what happened on a segment stays:
// over a whole bot-played run each road barrel goes off once and is gone, and a crate the car
// knocked is where it was knocked each time its segment is laid again.
TEST(Obstacles, RoadBarrelsGoOffOnceAndKnockedCratesStayKnockedAsTheRoadComesRound) {
  dh::Input::Reset();
  RunSceneFixture f;
  AutoPlayer bot(3);
  std::vector<ObstacleHolder*> barrels, crates;
  for (const auto& o : f.Scene().Objects()) {
    ObstacleHolder* h = o->Get<ObstacleHolder>();
    const dh::SceneObject* segment = o->Parent();
    if (!h || !segment || !segment->Get<MapOffsetHolder>() || !segment->ActiveSelf()) continue;
    (h->isExplosive ? barrels : crates).push_back(h);
  }
  ASSERT_EQ(barrels.size(), 4u);
  ASSERT_EQ(crates.size(), 3u);
  // Each crate's place on its segment as the map put it, and its segment's place.
  std::vector<glm::vec3> start, last;
  std::vector<float> segmentX;
  for (ObstacleHolder* c : crates) {
    start.push_back(c->GetTransform().LocalPosition());
    segmentX.push_back(c->GetObject().Parent()->GetTransform().LocalPosition().x);
  }
  last = start;
  int knockedRelays = 0;  // re-lays of a segment whose crate had been knocked away
  for (int frame = 0; frame < 60 * 600 && !RunOutcome::result; ++frame) {
    bot.BeforeFrame(&f.Scene());
    f.Frames(1);
    for (std::size_t i = 0; i < crates.size(); ++i) {
      const glm::vec3 now = crates[i]->GetTransform().LocalPosition();
      const float x = crates[i]->GetObject().Parent()->GetTransform().LocalPosition().x;
      // Looked at in the frame of the re-lay, before anything on the new stretch of road
      // (the barrier's wall, say) can push it.
      if (x != segmentX[i]) {
        segmentX[i] = x;
        EXPECT_LT(glm::distance(now, last[i]), 0.05f) << "crate " << i << " at " << dh::Time::time;
        knockedRelays += glm::distance(last[i], start[i]) > 0.5f;
      }
      last[i] = now;
    }
  }
  ASSERT_NE(RunOutcome::result, nullptr);
  EXPECT_STREQ(RunOutcome::result, "win");
  EXPECT_GE(f.Gc().segmentsRelaid, 12) << "the ring came round twice";
  EXPECT_GE(knockedRelays, 1) << "a knocked crate's segment came round";
  int bombs = 0;
  for (const ObstacleHolder* b : f.Zm().PooledBombObstacles) bombs += b->timesExploded;
  for (std::size_t i = 0; i < barrels.size(); ++i) {
    EXPECT_EQ(barrels[i]->timesExploded, 1) << "barrel " << i;
    EXPECT_FALSE(barrels[i]->GetObject().ActiveSelf()) << "barrel " << i;
  }
  EXPECT_EQ(WaveFightTotals::barrelsExploded, bombs + 4);
}
