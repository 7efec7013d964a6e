#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "FightStage.h"
#include "platform/physics/RigidBody.h"
#include "platform/tween/TweenManager.h"

namespace {

// Frames until the weapon has launched something (at most a second); the frames it took.
int UntilFirstShot(FightStage& f, const WeaponController& w) {
  for (int i = 0; i < 60; ++i) {
    if (w.shotsFired > 0) return i;
    f.Frames(1);
  }
  return -1;
}

float YawBetween(glm::vec3 a, glm::vec3 b) {
  a.y = b.y = 0.0f;
  return glm::degrees(
      std::acos(glm::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

}  // namespace

// The kinds are decided in a fixed order; what starts tells them apart: one shot, five pellets
// at once, grenades 0.2 s apart, rockets 0.1 s apart, or nothing.
TEST(WeaponKinds, TheFirstSetFlagDecidesThePattern) {
  struct Case {
    const char* what;
    bool main, shotgun, grenade, rocket;
    int atOnce;      // launched in the frame of the fire
    int after150ms;  // launched 0.15 s later
    bool recoil;     // the model's punch runs right after the fire
  };
  const Case cases[] = {
      {"single before everything", true, true, true, true, 1, 1, true},
      {"shotgun before grenade", false, true, true, true, 5, 5, true},
      {"grenade before rocket", false, false, true, true, 1, 1, true},
      {"rocket alone", false, false, false, true, 1, 2, false},
      {"no kind never fires", false, false, false, false, 0, 0, false},
  };
  for (const Case& c : cases) {
    FightStage f;
    ZombieController& z = f.Zombie({15.0f, 0.0f, 10.0f});
    z.myHP = z.myMaxHp = 1000000;
    WeaponController& w = f.Card(0);
    w.IsMainWeapon = c.main;
    w.IsShotgun = c.shotgun;
    w.IsGrenadeLauncher = c.grenade;
    w.isRocketLauncher = c.rocket;
    f.Weapon(w, {0.0f, 1.5f, 10.0f});
    const int frames = UntilFirstShot(f, w);
    if (c.atOnce == 0) {
      EXPECT_EQ(frames, -1) << c.what;
      EXPECT_TRUE(w.canFire) << c.what;
      EXPECT_EQ(w.zombiesInRange.size(), 1u) << c.what << ": the zombie is in range all along";
      continue;
    }
    ASSERT_GE(frames, 0) << c.what;
    EXPECT_EQ(w.shotsFired, c.atOnce) << c.what;
    EXPECT_FALSE(w.canFire) << c.what;
    EXPECT_EQ(dh::TweenManager::Get().IsTweening(&w.WeaponAnimationTransform->GetTransform()),
              c.recoil)
        << c.what;
    f.Seconds(0.15f);
    EXPECT_EQ(w.shotsFired, c.after150ms) << c.what;
  }
}

// From one fire to the next: the pattern's own spacing plus the cooldown, to the next frame;
// the attack-speed share shortens the cooldown (0.5 s here), never the spacing.
TEST(WeaponKinds, EachPatternRestoresItsFireAfterSpacingAndCooldown) {
  struct Case {
    const char* what;
    bool main;
    int card;  // weapon index
    float spacing;
    int attackSpeed;
    float cooldown;
  };
  const Case cases[] = {{"single", false, 0, 0.0f, 0, 0.5f},
                        {"single, 30 per cent faster", false, 0, 0.0f, 30, 0.35f},
                        {"shotgun, 40 per cent faster", false, 7, 0.0f, 40, 0.3f},
                        {"three grenades, 20 per cent faster", false, 3, 0.6f, 20, 0.4f},
                        {"three rockets", true, 3, 0.3f, 0, 0.5f},
                        {"three rockets, 50 per cent faster", true, 3, 0.3f, 50, 0.25f}};
  for (const Case& c : cases) {
    FightStage f;
    ZombieController& z = f.Zombie({15.0f, 0.0f, 10.0f});
    z.myHP = z.myMaxHp = 1000000;
    WeaponController& w = c.main ? f.Main(c.card) : f.Card(c.card);
    f.Weapon(w, {0.0f, 1.5f, 10.0f}, 0.5f);
    w.attackSpeedPercentage = c.attackSpeed;
    EXPECT_FLOAT_EQ(w.Cooldown(), c.cooldown) << c.what;
    ASSERT_GE(UntilFirstShot(f, w), 0) << c.what;
    const double first = dh::Time::time;
    const int perPattern = w.IsShotgun      ? w.shotgunProjectilesAmount
                           : w.IsMainWeapon ? 1
                                            : w.numberOfGrenades;
    while (w.shotsFired <= perPattern && dh::Time::time < first + 5.0) f.Frames(1);
    const double between = dh::Time::time - first;
    EXPECT_GE(between, c.spacing + c.cooldown - 1e-4) << c.what;
    EXPECT_LE(between, c.spacing + c.cooldown + 1.0 / 60.0 + 1e-3) << c.what;
  }
}

TEST(WeaponKinds, AttackSpeedCutsTheCooldownByItsShareOfTheDelay) {
  struct Case {
    float delay;
    int percentage;
    float cooldown;
  };
  for (auto [delay, percentage, cooldown] :
       {Case{0.5f, 0, 0.5f}, Case{0.5f, 40, 0.3f}, Case{0.35f, 10, 0.315f}, Case{1.2f, 50, 0.6f},
        Case{0.05f, 20, 0.04f}, Case{0.5f, -20, 0.5f}, Case{0.5f, 150, 0.0f}})
    EXPECT_FLOAT_EQ(WeaponController::CooldownAfter(delay, percentage), cooldown)
        << delay << " at " << percentage;
}

// With every projectile already out, patterns count what they missed and still cool down.
TEST(WeaponKinds, AnEmptyPoolCostsShotsButNeverTheWeapon) {
  FightStage f;
  ZombieController& z = f.Zombie({15.0f, 0.0f, 10.0f});
  z.myHP = z.myMaxHp = 1000000;
  WeaponController& w = f.Card(7);  // shotgun: five pellets a fire
  for (ProjectileHolder* p : w.PooledProjectiles) {
    p->GetObject().SetActive(true);
    p->GetTransform().SetPosition(f.origin + glm::vec3(0.0f, 50.0f, -200.0f));
  }
  f.Weapon(w, {0.0f, 1.5f, 10.0f}, 0.3f);
  f.Seconds(0.1f);
  EXPECT_EQ(w.shotsFired, 0);
  EXPECT_EQ(w.projectilePoolMisses, 5);
  EXPECT_FALSE(w.canFire);
  f.Seconds(0.3f);
  EXPECT_EQ(w.projectilePoolMisses, 10) << "the cooldown ended and it fired again";
  // Five seconds on the pool is free again and the pellets fly.
  f.Seconds(5.0f);
  EXPECT_GT(w.shotsFired, 0);
}

TEST(WeaponAim, TurnsTowardTheFirstTargetAndBackToRest) {
  FightStage f;
  ZombieController& z = f.Zombie({8.0f, 0.0f, 18.0f});
  z.myHP = z.myMaxHp = 1000000;
  WeaponController& w = f.Card(0);
  const glm::quat rest = w.defaultRotation;
  f.Weapon(w, {0.0f, 1.5f, 10.0f});
  f.Seconds(1.0f);
  // The model's barrel is its +X: it points at the zombie, level.
  const glm::vec3 barrel = w.GetTransform().Rotation() * dh::kRight;
  EXPECT_LT(YawBetween(barrel, z.GetTransform().Position() - w.GetTransform().Position()), 1.0f);
  EXPECT_NEAR(barrel.y, 0.0f, 1e-3f);
  z.GetObject().SetActive(false);
  f.Seconds(1.0f);
  EXPECT_TRUE(w.zombiesInRange.empty());
  EXPECT_GT(std::abs(glm::dot(w.GetTransform().Rotation(), rest)), 0.9999f);
}

// Every pattern aims at the listed targets by their place in the list, not by distance or by
// the last entry: the single shot, the shotgun's middle pellet and the barrel's turn at the
// first; a salvo and a grenade volley at the first ones, one each, surplus to the last copied.
TEST(WeaponAim, EveryPatternTakesTheFirstListedTargetsInOrder) {
  struct Case {
    const char* what;
    bool main;
    int index;
    std::vector<int> listed;  // zombies in list order
    std::vector<int> aimed;   // the target of each projectile launched, in launch order
  };
  const Case cases[] = {
      {"single shot", false, 0, {1, 2, 0, 3}, {1}},
      {"shotgun's middle pellet", false, 7, {2, 0, 1}, {-1, -1, 2, -1, -1}},
      {"rocket salvo", true, 3, {3, 1, 2, 0}, {3, 1, 2}},
      {"rockets past the listed", true, 3, {2, 0}, {2, 0, 0}},
      {"grenade volley", false, 3, {1, 3, 0}, {1, 3, 0}},
  };
  // Spread wide around the weapon, so that every target lies in a direction of its own.
  const glm::vec3 spots[] = {
      {15.0f, 0.0f, 10.0f}, {9.0f, 0.0f, 19.0f}, {9.0f, 0.0f, 1.0f}, {4.0f, 0.0f, 20.0f}};
  const glm::vec3 at{0.0f, 1.5f, 10.0f};
  for (const Case& c : cases) {
    FightStage f;
    std::vector<ZombieController*> zs;
    for (const glm::vec3& spot : spots) {
      zs.push_back(&f.Zombie(spot));
      zs.back()->myHP = zs.back()->myMaxHp = 1000000;
    }
    WeaponController& w = c.main ? f.Main(c.index) : f.Card(c.index);
    f.Weapon(w, at);
    w.canFire = false;
    f.Frames(2);
    ASSERT_EQ(w.zombiesInRange.size(), 4u) << c.what;
    w.zombiesInRange.clear();
    for (int i : c.listed)
      w.zombiesInRange.push_back(&zs[static_cast<std::size_t>(i)]->GetObject());
    w.canFire = true;
    std::size_t checked = 0;
    for (int frame = 0; frame < 90 && checked < c.aimed.size(); ++frame) {
      f.Frames(1);
      for (; checked < static_cast<std::size_t>(w.shotsFired) && checked < c.aimed.size();
           ++checked) {
        if (c.aimed[checked] < 0) continue;
        const ProjectileHolder& p = *w.PooledProjectiles[checked];
        const dh::SceneObject& target = zs[static_cast<std::size_t>(c.aimed[checked])]->GetObject();
        // Launched in this frame, after the weapon turned: from where the muzzle is now.
        const glm::vec3 muzzle = w.ProjectileStartTransform->GetTransform().Position();
        const glm::vec3 toTarget = WeaponController::AimPoint(target) - muzzle;
        const glm::quat r = p.GetTransform().Rotation();
        // A grenade points up at launch and faces its target with its belly.
        const glm::vec3 facing = w.IsGrenadeLauncher ? -(r * dh::kUp) : r * dh::kForward;
        EXPECT_LT(YawBetween(facing, toTarget), 1.0f) << c.what << ", projectile " << checked;
      }
    }
    EXPECT_EQ(checked, c.aimed.size()) << c.what << ": launched " << w.shotsFired;
    if (!c.main && !w.IsGrenadeLauncher) {
      w.canFire = false;
      f.Seconds(1.0f);
      const glm::vec3 barrel = w.GetTransform().Rotation() * dh::kRight;
      const dh::SceneObject& first = zs[static_cast<std::size_t>(c.listed[0])]->GetObject();
      EXPECT_LT(YawBetween(barrel, first.GetTransform().Position() - w.GetTransform().Position()),
                1.0f)
          << c.what << ": the barrel turns to the first listed";
    }
  }
}

TEST(ShotPatterns, ShotgunPelletsFanOutLevelFromTheMuzzle) {
  struct Angle {
    int k, pellets;
    float degrees;
  };
  for (Angle a : {Angle{0, 5, -20.0f}, Angle{2, 5, 0.0f}, Angle{4, 5, 20.0f}, Angle{0, 4, -20.0f},
                  Angle{3, 4, 10.0f}, Angle{0, 1, 0.0f}})
    EXPECT_FLOAT_EQ(WeaponController::PelletAngle(a.k, a.pellets, 10.0f), a.degrees)
        << a.k << " of " << a.pellets;

  FightStage f;
  ZombieController& z = f.Zombie({15.0f, 0.0f, 10.0f});
  z.myHP = z.myMaxHp = 1000000;
  WeaponController& w = f.Card(7);
  f.Weapon(w, {0.0f, 1.5f, 10.0f});
  ASSERT_GE(UntilFirstShot(f, w), 0);
  const glm::vec3 muzzle = w.ProjectileStartTransform->GetTransform().Position();
  const glm::vec3 aim =
      WeaponController::AimDirection(muzzle, WeaponController::AimPoint(z.GetObject()));
  const float expected[] = {-20.0f, -10.0f, 0.0f, 10.0f, 20.0f};
  for (int k = 0; k < 5; ++k) {
    const ProjectileHolder& p = *w.PooledProjectiles[static_cast<std::size_t>(k)];
    ASSERT_TRUE(p.GetObject().ActiveSelf());
    EXPECT_NEAR(glm::distance(p.GetTransform().Position(), muzzle), 0.0f, 1e-4f) << k;
    const glm::vec3 v = p.rb->Velocity();
    EXPECT_NEAR(glm::length(v), w.bulletSpeed, 1e-2f) << k;
    EXPECT_NEAR(v.y / w.bulletSpeed, aim.y, 1e-4f) << k << ": spread only about the vertical";
    const glm::vec3 turned = dh::Euler(0.0f, expected[k], 0.0f) * aim;
    EXPECT_GT(glm::dot(glm::normalize(v), turned), 0.99999f) << k;
  }
}

TEST(ShotPatterns, SalvoTakesTheFirstTargetsOneEachAndAimsAtCratesLower) {
  FightStage f;
  dh::SceneObject& crate = f.Scene().CreateObject("crate");
  crate.SetTag("Crate");
  crate.GetTransform().SetPosition({3.0f, 0.0f, 4.0f});
  EXPECT_EQ(WeaponController::AimPoint(crate), glm::vec3(3.0f, 0.5f, 4.0f));

  ZombieController* zs[5];
  for (int i = 0; i < 5; ++i) {
    zs[i] = &f.Zombie({14.0f + 2.0f * i, 0.0f, 2.0f + 4.0f * i});
    zs[i]->myHP = zs[i]->myMaxHp = 1000000;
  }
  EXPECT_EQ(WeaponController::AimPoint(zs[0]->GetObject()),
            zs[0]->GetTransform().Position() + glm::vec3(0.0f, 1.0f, 0.0f));
  WeaponController& w = f.Main(3);  // three rockets
  f.Weapon(w, {0.0f, 1.5f, 10.0f});
  w.canFire = false;
  f.Frames(2);
  ASSERT_EQ(w.zombiesInRange.size(), 5u);
  w.canFire = true;
  f.Seconds(0.35f);
  EXPECT_EQ(w.shotsFired, 3);
  f.Seconds(2.0f);
  // Each of the first three listed took a direct hit; the rest only what a blast reached.
  const int direct = w.myDamage;
  for (int i = 0; i < 3; ++i) EXPECT_LE(zs[i]->myHP, 1000000 - direct) << i;
}

// The arc's pitch runs from straight up to straight down over twice the flight time to the
// target: 20 units at 100 a second is 0.4 s.
TEST(ShotPatterns, GrenadeArcSweepsFromUpToDownOverTwiceTheFlightTime) {
  FightStage f;
  ZombieController& z = f.Zombie({20.0f, 0.0f, 10.0f});
  z.myHP = z.myMaxHp = 1000000;
  WeaponController& w = f.Card(3);
  w.bulletSpeed = 100.0f;
  f.Weapon(w, {0.0f, 1.5f, 10.0f});
  ASSERT_GE(UntilFirstShot(f, w), 0);
  ProjectileHolder& g = *w.PooledProjectiles[0];
  const glm::vec3 muzzle = w.ProjectileStartTransform->GetTransform().Position();
  const float duration =
      glm::distance(muzzle, WeaponController::AimPoint(z.GetObject())) / 100.0f * 2.0f;
  // One frame of the tween has run since the launch, which pointed it straight up.
  EXPECT_LT(g.ArcPitch(), -60.0f);
  EXPECT_GT((g.GetTransform().Rotation() * dh::kForward).y, 0.85f) << "points up";
  const glm::vec3 face = g.GetTransform().Rotation() * dh::kUp;
  EXPECT_LT(YawBetween(-face, z.GetTransform().Position() - muzzle), 1.0f)
      << "its nose leans toward the target";
  const double start = dh::Time::time;
  while (dh::TweenManager::Get().IsTweening(&g.ArcPitch()) && dh::Time::time < start + 2.0)
    f.Frames(1);
  EXPECT_NEAR(dh::Time::time - start, duration, 1.5 / 60.0);
  EXPECT_FLOAT_EQ(g.ArcPitch(), 90.0f);
}

TEST(WeaponUpgrades, FasterStrongerAndMoreGrenadesWithinTheirLimits) {
  FightStage f;
  WeaponController& w = f.Card(0);
  struct Step {
    float delay;
    int damage;
  };
  w.delayBetweenProjectileShooting = 0.3f;
  w.myDamage = 25;
  for (Step s : {Step{0.2f, 27}, Step{0.1f, 29}, Step{0.05f, 31}, Step{0.05f, 34}}) {
    w.UpgradeWeapon();
    EXPECT_NEAR(w.delayBetweenProjectileShooting, s.delay, 1e-6f);
    EXPECT_EQ(w.myDamage, s.damage);
  }
  w.myDamage = 1;
  w.UpgradeWeapon();
  EXPECT_EQ(w.myDamage, 2) << "at least one";

  WeaponController& launcher = f.Card(3);
  launcher.numberOfGrenades = 3;
  for (int expected : {4, 5, 5}) {
    launcher.UpgradeWeapon();
    EXPECT_EQ(launcher.numberOfGrenades, expected);
  }
  WeaponController& flare = f.Card(4);
  const int flares = flare.numberOfGrenades;
  flare.UpgradeWeapon();
  EXPECT_EQ(flare.numberOfGrenades, flares);
}
