#include <gtest/gtest.h>

#include "FightStage.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "weapons/ObstacleHolder.h"
#include "weapons/RoadObstacles.h"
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

// The road is a ring: a segment that comes back ahead has its crates and barrels in place again.
TEST(Obstacles, RoadObstaclesStandOnTheMapsAndComeBackWithTheirSegment) {
  RunSceneFixture f;
  f.Frames(2);
  int barrels = 0, crates = 0;
  RoadObstacles* road = nullptr;
  for (const auto& o : f.Scene().Objects())
    if (auto* r = o->Get<RoadObstacles>(); r && o->ActiveSelf()) {
      for (ObstacleHolder* h : r->Obstacles()) (h->isExplosive ? barrels : crates) += 1;
      if (!road) road = r;
    }
  EXPECT_GE(barrels, 2);
  EXPECT_GE(crates, 2);
  ASSERT_NE(road, nullptr);
  ObstacleHolder& first = *road->Obstacles().front();
  const glm::vec3 at = first.GetTransform().LocalPosition();
  if (first.isExplosive) {
    first.DoExplosion();
  } else {
    first.GetTransform().SetLocalPosition(at + glm::vec3(3.0f, 0.0f, 2.0f));
  }
  f.Seconds(2.5f);
  road->GetObject().SetActive(false);
  road->GetObject().SetActive(true);
  f.Frames(1);
  EXPECT_TRUE(first.GetObject().ActiveSelf());
  EXPECT_FALSE(first.alreadyExploded);
  EXPECT_EQ(first.GetObject().Layer(), 0);
  EXPECT_LT(glm::distance(first.GetTransform().LocalPosition(), at), 1e-4f);
}
