#include <gtest/gtest.h>

#include "FightStage.h"
#include "platform/audio/Audio.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Random.h"
#include "vehicle/CarRules.h"
#include "weapons/ObstacleHolder.h"
#include "zombies/ZombieManager.h"

namespace {

// One fire of `w` at `z`, then time for the shot to land.
void OneShot(FightStage& f, WeaponController& w, float seconds = 0.5f) {
  w.canFire = true;
  f.Seconds(seconds);
}

bool SameLook(const dh::DamagePopupTemplate& a, const dh::DamagePopupTemplate& b) {
  return a.color == b.color && a.fontSize == b.fontSize;
}

}  // namespace

// The roll: above 100 always critical, 0 or less never. A critical hit takes twice the
// damage and shows the weapon's own damage on the critical pop-up; a later ordinary hit of the
// same pooled projectile shows the ordinary one.
TEST(ProjectileHits, CriticalRollDamageAndPopUps) {
  FightStage f;
  GameController& gc = f.Gc();
  ZombieController& z = f.Zombie({15.0f, 0.0f, 10.0f});
  z.myHP = z.myMaxHp = 100000;
  WeaponController& w = f.Weapon(f.Card(0), {0.0f, 1.5f, 10.0f});
  w.myDamage = 7;
  w.canFire = false;
  f.Frames(2);
  struct Case {
    int chance;
    bool critical;
  };
  const Case cases[] = {{150, true}, {0, false}, {100, true}, {-5, false}};
  int crits = 0;
  for (Case c : cases) {
    w.totalCritChance = c.chance;
    const int before = z.myHP;
    OneShot(f, w);
    ASSERT_EQ(before - z.myHP, c.critical ? 14 : 7) << c.chance;
    const dh::DamagePopupSystem::Popup* p = f.NewestPopup();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Text(), "7") << c.chance;
    EXPECT_TRUE(SameLook(p->look, c.critical ? gc.CriticalDamageTextPopUp : gc.DamageTextPopUp))
        << c.chance;
    EXPECT_EQ(w.PooledProjectiles[0]->isCritical, c.critical) << "the first projectile again";
    crits += c.critical ? 1 : 0;
    EXPECT_EQ(w.crits, crits);
  }
  EXPECT_TRUE(z.DoIHaveHealthBar()) << "a hit zombie gets its bar";
}

TEST(ProjectileHits, TheRollIsCriticalUpToTheChance) {
  struct Case {
    int chance;
    float r;
    bool critical;
  };
  for (auto [chance, r, critical] :
       {Case{30, 0.0f, true}, Case{30, 0.29f, true}, Case{30, 0.3f, true}, Case{30, 0.31f, false},
        Case{1, 0.01f, true}, Case{1, 0.02f, false}, Case{50, 0.5f, true}, Case{50, 0.5001f, false},
        Case{99, 0.99f, true}, Case{99, 1.0f, false}, Case{100, 1.0f, true}, Case{150, 1.0f, true},
        Case{0, 0.0f, false}, Case{-5, 0.0f, false}})
    EXPECT_EQ(ProjectileHolder::CriticalRoll(chance, r), critical) << chance << " at " << r;
}

// A chance between the ends is critical on its share of the hits: with this seed 30 per cent
// makes 15 of 40 direct hits critical, each taking twice the damage.
TEST(ProjectileHits, AMiddleChanceIsCriticalOnItsShareOfTheHits) {
  FightStage f;
  ZombieController& z = f.Zombie({15.0f, 0.0f, 10.0f});
  z.myHP = z.myMaxHp = 100000;
  WeaponController& w = f.Weapon(f.Card(0), {0.0f, 1.5f, 10.0f});
  w.myDamage = 7;
  w.totalCritChance = 30;
  w.canFire = false;
  f.Frames(2);
  dh::Random::InitState(7);  // the count depends on the draws from here on only
  for (int i = 0; i < 40; ++i) OneShot(f, w, 0.25f);  // 10 s, before the drive ends
  ASSERT_EQ(w.shotsFired, 40);
  EXPECT_EQ(w.crits, 15);
  EXPECT_EQ(100000 - z.myHP, 40 * 7 + w.crits * 7);
}

TEST(ProjectileHits, LifeStealHealsTheCarByItsShareOfTheUndoubledDamage) {
  FightStage f;
  GameController& gc = f.Gc();
  gc.lifeStealPercentage = 40;
  f.Car().CarHP = 50;
  ZombieController& z = f.Zombie({15.0f, 0.0f, 10.0f});
  z.myHP = z.myMaxHp = 100000;
  WeaponController& w = f.Weapon(f.Card(0), {0.0f, 1.5f, 10.0f});
  w.myDamage = 30;
  w.totalCritChance = 200;
  f.Seconds(0.5f);
  ASSERT_EQ(w.shotsFired, 1);
  EXPECT_EQ(f.Car().CarHP, 50 + CarRules::LifeStealHeal(40, 30));
  EXPECT_EQ(w.lifeStealHealed, CarRules::LifeStealHeal(40, 30));
}

// A rocket's direct hit (rolled, with life steal) plus its blast on every other zombie whose
// hit volume reaches into the radius, each once (body and head volumes alike), and a kill by
// the blast brings no eye.
TEST(ProjectileHits, RocketDirectHitAndAreaDamageEachZombieOnce) {
  FightStage f;
  GameController& gc = f.Gc();
  gc.canDropEyeOnKill = true;
  gc.dropEyeAmount = 3;
  gc.zombiesToKill = 5;
  const int balls = gc.ballsCount;
  ZombieController& hit = f.Zombie({15.0f, 0.0f, 10.0f});
  ZombieController& near = f.Zombie({16.5f, 0.0f, 11.5f});
  ZombieController& weak = f.Zombie({16.0f, 0.0f, 8.5f});
  ZombieController& far = f.Zombie({15.0f, 0.0f, 18.0f});
  for (ZombieController* z : {&hit, &near, &far}) z->myHP = z->myMaxHp = 10000;
  weak.myHP = weak.myMaxHp = 10;
  WeaponController& w = f.Main(3);
  w.numberOfGrenades = 1;
  w.totalCritChance = 0;
  f.Weapon(w, {0.0f, 1.5f, 10.0f});
  w.canFire = false;
  f.Frames(2);
  std::erase_if(w.zombiesInRange, [&](dh::SceneObject* o) { return o != &hit.GetObject(); });
  w.canFire = true;
  f.Seconds(1.0f);
  ASSERT_EQ(w.shotsFired, 1);
  const int d = w.myDamage;
  EXPECT_EQ(hit.myHP, 10000 - d) << "the direct hit, once";
  EXPECT_EQ(near.myHP, 10000 - d) << "the blast, once";
  EXPECT_EQ(far.myHP, 10000) << "out of the radius";
  EXPECT_TRUE(weak.isKilled);
  EXPECT_EQ(gc.ballsCount, balls) << "no eye for a blast kill";
  EXPECT_EQ(gc.kills, 1);
  EXPECT_EQ(gc.zombiesToKill, 4);
}

TEST(ProjectileHits, ADirectKillDropsAnEyeAndCounts) {
  FightStage f;
  GameController& gc = f.Gc();
  gc.canDropEyeOnKill = true;
  gc.dropEyeAmount = 2;
  gc.zombiesToKill = 2;
  const int balls = gc.ballsCount;
  ZombieController& z = f.Zombie({15.0f, 0.0f, 10.0f});
  z.myHP = z.myMaxHp = 5;
  f.Weapon(f.Card(0), {0.0f, 1.5f, 10.0f});
  f.Seconds(0.5f);
  EXPECT_TRUE(z.isKilled);
  EXPECT_EQ(z.GetObject().Layer(), 7) << "down";
  EXPECT_EQ(gc.ballsCount, balls + 2);
  EXPECT_EQ(gc.zombiesToKill, 1);
  EXPECT_FALSE(z.DoIHaveHealthBar());
}

TEST(ProjectileHits, WhileTheCarDrivesAHitOnlyKnocksDown) {
  FightStage f;
  GameController& gc = f.Gc();
  gc.isDrive = true;
  gc.lifeStealPercentage = 50;
  f.Car().CarHP = 50;
  gc.zombiesToKill = 3;
  ZombieController& z = f.Zombie({15.0f, 0.0f, 10.0f});
  const int hp = z.myHP;
  f.Weapon(f.Card(0), {0.0f, 1.5f, 10.0f});
  f.Seconds(0.5f);
  EXPECT_EQ(z.GetObject().Layer(), 7) << "knocked down";
  EXPECT_EQ(z.timesKnockedDown, 1);
  EXPECT_EQ(z.myHP, hp);
  EXPECT_FALSE(z.isKilled);
  EXPECT_EQ(f.Scene().System<dh::DamagePopupSystem>().ActiveCount(), 0u);
  EXPECT_EQ(f.Car().CarHP, 50);
  EXPECT_EQ(gc.zombiesToKill, 3);
  EXPECT_EQ(gc.kills, 0);
}

// The path of every step is tested, so no speed passes through a zombie, at fast-forward too.
TEST(ProjectileHits, FastShotsHitAtTheFastForwardTimeScale) {
  for (float speed : {100.0f, 200.0f, 400.0f, 1000.0f}) {
    FightStage f;
    dh::Time::timeScale = 1.6f;
    ZombieController& z = f.Zombie({18.0f, 0.0f, 10.0f});
    z.myHP = z.myMaxHp = 100000;
    WeaponController& w = f.Weapon(f.Card(2), {0.0f, 1.5f, 10.0f});  // the sniper
    w.bulletSpeed = speed;
    f.Seconds(0.5f);
    ASSERT_EQ(w.shotsFired, 1) << speed;
    EXPECT_EQ(z.myHP, 100000 - w.myDamage) << speed;
    EXPECT_EQ(f.Flying(w), 0) << speed << ": it ended at the zombie";
  }
}

// A plain bullet sets off a barrel on its way and flies on to its zombie; a grenade never
// plays the zombie's hit sound.
TEST(ProjectileHits, ABulletSetsOffABarrelAndFliesOn) {
  FightStage f;
  ZombieController& z = f.Zombie({20.0f, 0.0f, 10.0f});
  z.myHP = z.myMaxHp = 100000;
  WeaponController& w = f.Weapon(f.Card(0), {0.0f, 1.0f, 10.0f});
  w.canFire = false;
  f.Frames(2);
  ObstacleHolder& barrel = *f.Zm().PooledBombObstacles.at(0);
  barrel.ActivateMesh();
  barrel.GetTransform().SetPosition(f.origin + glm::vec3(8.0f, 0.0f, 10.0f));
  barrel.GetObject().SetActive(true);
  f.Frames(2);
  ASSERT_EQ(w.zombiesInRange.front(), &z.GetObject());
  w.canFire = true;
  f.Seconds(0.5f);
  EXPECT_EQ(barrel.timesExploded, 1);
  EXPECT_EQ(z.myHP, 100000 - w.myDamage) << "the same bullet hit the zombie behind";
}

// A bullet's hit on a zombie sounds (gated per zombie); a grenade's never does.
TEST(ProjectileHits, GrenadesNeverPlayTheZombieHitSound) {
  struct Case {
    int card;
    int sounds;
  };
  for (Case c : {Case{0, 1}, Case{3, 0}}) {
    FightStage f;
    ZombieController& z = f.Zombie({12.0f, 0.0f, 10.0f});
    z.myHP = z.myMaxHp = 100000;
    WeaponController& w = f.Weapon(f.Card(c.card), {0.0f, 1.5f, 10.0f});
    w.numberOfGrenades = 1;
    dh::Audio::Recorder().Clear();
    f.Seconds(2.0f);
    ASSERT_LT(z.myHP, 100000) << c.card << ": hit";
    int sounds = 0;
    for (const dh::AudioPlayRecord& r : dh::Audio::Recorder().Records())
      sounds += r.source == "ProjectileSound" ? 1 : 0;
    EXPECT_EQ(sounds, c.sounds) << c.card;
  }
}
