/*
 * Checks the car inside a full run scene: health, armor, fuel, mounted weapons, zombie groups and
 * contacts. A test builds a RunSceneFixture, sets fields or calls the car's methods directly, lets
 * simulated time pass with Frames or Seconds, then reads fields, HUD widgets, the audio recorder
 * or the haptic counter. Table tests build a new fixture for each case, so health, timers and
 * pools do not carry over. Some effects show at once and others only after a frame, so the place
 * of a Frames call is part of what is checked. Counters are compared with a value taken
 * beforehand.
 */
#include <gtest/gtest.h>

#include "cards/PickedItemHolder.h"
#include "game/GameSounds.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "run/RunSceneFixture.h"
#include "vehicle/CarRules.h"
#include "weapons/ObstacleHolder.h"
#include "weapons/WeaponController.h"
#include "zombies/ZombieController.h"

namespace {

// Adds up both clip names, so a test need not know which of the two a hit played. The count is a
// running total; callers subtract a value read earlier.
int HitSounds() {
  return dh::Audio::Recorder().Count("metal_hit") + dh::Audio::Recorder().Count("hit");
}

}  // namespace

TEST(CarVitals, FireAtSeventyAndTheFirstLevelFloor) {
  struct Case {
    int level;
    bool ignoreFloor;
    int hp, damage, hpAfter;
    bool fire, destroyed;
  };
  // 71 and 70 stand on either side of the point where the fire starts. On level 1 even a hit of
  // 500 stops at 70, unless the ignore flag is set. From level 2 on health is not clamped at zero:
  // 100 - 120 leaves -20.
  const Case cases[] = {
      {1, false, 100, 29, 71, false, false}, {1, false, 100, 30, 70, true, false},
      {1, false, 100, 50, 70, true, false},  {1, false, 100, 500, 70, true, false},
      {2, false, 100, 30, 70, true, false},  {2, false, 100, 120, -20, true, true},
      {1, true, 100, 100, 0, true, true},
  };
  for (const Case& c : cases) {
    RunSceneFixture f(RunSceneFixture::Setup{.playerLevel = c.level});
    CarMovement& car = f.Car();
    car.CarHP = car.CarMaxHP = c.hp;
    car.CarArmor = 0;  // the hits land whole here; armor has its own test
    car.ignoreLevelDestroyCar = c.ignoreFloor;
    // Coins live in static save data, not in the car, so the payout is measured as a difference
    // from this value.
    int coins = SaveDataManager::GoldCoins;
    car.DealDamageToCar(c.damage);
    EXPECT_EQ(car.CarHP, c.hpAfter) << c.level << " " << c.damage;
    EXPECT_EQ(car.FireObject->ActiveSelf(), c.fire) << c.level << " " << c.damage;
    EXPECT_EQ(car.carIsDestroyed, c.destroyed) << c.level << " " << c.damage;
    // The loss pays out once; a destroyed car takes no more damage.
    int paid = SaveDataManager::GoldCoins - coins;
    // The payout is checked as a range, 500 up to but not including 1250. The further hit of 10
    // must change neither health nor coins.
    if (c.destroyed) {
      EXPECT_GE(paid, 500);
      EXPECT_LT(paid, 1250);
      car.DealDamageToCar(10);
      EXPECT_EQ(car.CarHP, c.hpAfter);
      EXPECT_EQ(SaveDataManager::GoldCoins - coins, paid);
    } else {
      EXPECT_EQ(paid, 0);
    }
  }
}

TEST(CarVitals, FirstLevelCarStaysAtSeventyWhateverItTakes) {
  RunSceneFixture f;
  CarMovement& car = f.Car();
  // The first hit would leave 50 and is held at 70; the other four start from 70 and are held
  // there too. The slider shows the share, 70 / 100 = 0.7.
  for (int i = 0; i < 5; ++i) car.DealDamageToCar(50);
  EXPECT_EQ(car.CarHP, 70);
  EXPECT_FALSE(car.carIsDestroyed);
  EXPECT_EQ(car.HealthText->GetText(), "70/100");
  EXPECT_FLOAT_EQ(car.HpSlider->Value(), 0.7f);
}

// The car's own armor (the Scout's 6), the tree's total and the cards' add up; every hit is
// cut by that share, up to the cap, the fraction carried to the next hit.
TEST(CarVitals, ArmorOfTheCarTheTreeAndTheCardsBlocksItsShareOfEveryHit) {
  RunSceneFixture f(RunSceneFixture::Setup{.playerLevel = 2,
                                           .record = [] { SaveDataManager::UpgradeArmor = 6; }});
  CarMovement& car = f.Car();
  EXPECT_EQ(car.CarArmor, 12) << "the Scout's 6 and the tree's 6";
  EXPECT_EQ(car.maxArmorPercentage, 80);
  // Only the raise of 10 counts: zero and negative amounts leave the total alone, so 12 + 10 = 22.
  car.IncreaseArmorBy(10);
  car.IncreaseArmorBy(0);
  car.IncreaseArmorBy(-5);
  EXPECT_EQ(car.CarArmor, 22);
  struct Hit {
    int damage, hpAfter;
  };
  // 50 at 22: 11 blocked. 15 at 22: 330 hundredths, 3 blocked, 30 carried; then 5: 140, 1
  // blocked, 40 carried.
  for (auto [damage, hpAfter] : {Hit{50, 61}, Hit{15, 49}, Hit{5, 45}}) {
    // The hits run in order on one car, because each starts from the health and the remainder the
    // last one left: 100 - 39 = 61, 61 - 12 = 49, 49 - 4 = 45.
    car.DealDamageToCar(damage);
    EXPECT_EQ(car.CarHP, hpAfter) << damage;
  }
  EXPECT_EQ(car.HealthText->GetText(), "45/100");
  // An armor of 300 would block the hit whole without the cap. At 80 per cent, 10 damage gives 800
  // hundredths, 840 with the carry, so 8 are blocked and 2 land.
  car.CarArmor = 300;
  car.DealDamageToCar(10);
  EXPECT_EQ(car.CarHP, 43) << "the cap: 80 per cent of 10, with the 40 hundredths carried";
}

// Each attack-speed purchase shortens every weapon's cooldown by its share of the delay, the
// main weapon's and those mounted later too, up to the cap.
TEST(CarWeapons, AttackSpeedReachesEveryWeaponUpToTheCap) {
  RunSceneFixture f;
  CarMovement& car = f.Car();
  GameController& gc = f.Gc();
  WeaponController* main = car.MainWeapon;
  WeaponController* revolver = gc.CarWeapons[5];
  car.AssignWeapon(revolver);
  // Only the 10 counts, as zero and negative purchases are ignored. The cooldowns below are nine
  // tenths of the full delays: 0.15 s becomes 0.135 s for the main weapon and 0.5 s becomes 0.45 s
  // for the revolver.
  car.IncreaseAttackSpeedBy(10);
  car.IncreaseAttackSpeedBy(0);
  car.IncreaseAttackSpeedBy(-20);
  EXPECT_EQ(car.attackSpeedPercentage, 10);
  EXPECT_EQ(main->attackSpeedPercentage, 10) << "at once, before the next frame";
  EXPECT_EQ(revolver->attackSpeedPercentage, 10);
  EXPECT_FLOAT_EQ(main->Cooldown(), 0.135f);
  EXPECT_FLOAT_EQ(revolver->Cooldown(), 0.45f);
  WeaponController* smg = gc.CarWeapons[6];
  car.AssignWeapon(smg);
  // A purchase reaches the weapons already mounted within the call, but one mounted later is
  // checked after a frame has passed.
  f.Frames(1);
  EXPECT_EQ(smg->attackSpeedPercentage, 10) << "a weapon mounted afterwards";
  car.IncreaseAttackSpeedBy(60);
  EXPECT_EQ(car.attackSpeedPercentage, 70);
  // The car keeps the uncapped sum, 10 + 60 = 70, while each weapon is held at 50. The revolver's
  // 0.5 s delay therefore halves to 0.25 s.
  for (WeaponController* w : {main, revolver, smg}) EXPECT_EQ(w->attackSpeedPercentage, 50);
  EXPECT_FLOAT_EQ(revolver->Cooldown(), 0.25f);
  // The bar's sweep runs for the shortened cooldown too.
  PickedItemHolder& slot = *gc.PickedItemHolders.front();
  revolver->AssignUI_Item(&slot);
  revolver->PlayCooldownUIAnimation();
  // The fill runs down from 1: after 0.2 s of 0.25 s a fifth is left. Over the full 0.5 s delay it
  // would still stand at 0.6. Once the sweep ends the fill returns to 1, not 0.
  f.Seconds(0.2f);
  EXPECT_NEAR(slot.CooldownImage->FillAmount(), 0.2f, 0.05f);
  f.Seconds(0.1f);
  EXPECT_EQ(slot.CooldownImage->FillAmount(), 1.0f) << "over after 0.25 s";
}

TEST(CarVitals, HitSoundIsGatedForATenthOfASecond) {
  RunSceneFixture f;
  CarMovement& car = f.Car();
  int before = HitSounds();
  // Both hits land with no time between them, so the second falls inside the gate and adds no
  // sound.
  car.DealDamageToCar(1);
  car.DealDamageToCar(1);
  EXPECT_EQ(HitSounds() - before, 1);
  f.Frames(8);  // past 0.1 s
  car.DealDamageToCar(1);
  EXPECT_EQ(HitSounds() - before, 2);
}

TEST(CarVitals, HealingLifeStealAndMaxHp) {
  RunSceneFixture f;
  CarMovement& car = f.Car();
  car.CarHP = 50;
  car.CarMaxHP = 100;
  // The first number is a percentage of the second. 5 per cent of 10 is only 0.5 yet heals a whole
  // point; 5 per cent of 40 heals 2. A share of 0 heals nothing, however large the damage.
  car.LifeSteal(5, 10);
  EXPECT_EQ(car.CarHP, 51);
  car.LifeSteal(5, 40);
  EXPECT_EQ(car.CarHP, 53);
  car.LifeSteal(0, 1000);
  EXPECT_EQ(car.CarHP, 53);
  car.IncreaseHpBy(50);
  EXPECT_EQ(car.CarHP, 100) << "healing stops at the maximum";
  car.LifeSteal(5, 1000);
  EXPECT_EQ(car.CarHP, 100);

  car.CarHP = 50;
  // The raise is a percentage applied to health and maximum alike, so the car keeps its share:
  // 50/100 becomes 60/120.
  car.IncreaseMaxHPBy(20);
  EXPECT_EQ(car.CarHP, 60);
  EXPECT_EQ(car.CarMaxHP, 120);
  EXPECT_EQ(car.HealthText->GetText(), "60/120");
  car.CarHP = 3;
  car.CarMaxHP = 4;
  car.IncreaseMaxHPBy(50);
  EXPECT_EQ(car.CarHP, 4) << "4.5 rounds to the even 4";
  EXPECT_EQ(car.CarMaxHP, 6);
  // The fields are written directly here, so the text is refreshed by hand. Values in the
  // thousands are shown with one decimal and a K.
  car.CarHP = 1500;
  car.CarMaxHP = 2000;
  car.IncreaseHpBy(0);
  car.UpdateHealthText();
  EXPECT_EQ(car.HealthText->GetText(), "1.5K/2.0K");
}

TEST(CarVitals, AttackRaiseReachesEveryWeaponAndCritGoesToCardWeapons) {
  RunSceneFixture f;
  CarMovement& car = f.Car();
  WeaponController* main = car.MainWeapon;
  WeaponController* card = f.Gc().CarWeapons[0];
  car.AssignWeapon(card);
  main->myDamage = 3;
  card->myDamage = 12;
  // Raised damage is rounded to a whole number: 3 x 1.2 = 3.6 gives 4, and 12 x 1.2 = 14.4 gives
  // 14. The negative raise further down changes nothing.
  car.IncreaseAttackDmgBy(20);
  EXPECT_EQ(main->myDamage, 4);
  EXPECT_EQ(card->myDamage, 14);
  car.IncreaseAttackDmgBy(-5);
  EXPECT_EQ(main->myDamage, 4);
  // A value of its own lets the test see whether the car overwrites it. The two raises add up to
  // 40 for the card weapon, read after a frame has passed.
  main->totalCritChance = 7;
  car.IncreaseCriticalChance(20);
  car.IncreaseCriticalChance(20);
  f.Frames(1);
  EXPECT_EQ(card->totalCritChance, 40);
  EXPECT_EQ(main->totalCritChance, 7) << "the main weapon keeps its own";
}

TEST(CarFuel, DistanceAndFuelHudOverOneDrive) {
  RunSceneFixture f;
  CarMovement& car = f.Car();
  f.Seconds(1.02f);
  // The drive starts from 999m; the first update of the countdown is one frame in.
  const std::string& shown = car.DistanceText->GetText();
  // Stops the test here if the unit is missing, since the next line cuts the last character off
  // and parses the rest as a number.
  ASSERT_EQ(shown.back(), 'm');
  int metres = std::stoi(shown.substr(0, shown.size() - 1));
  EXPECT_GE(metres, 995);
  EXPECT_LE(metres, 999);
  EXPECT_NEAR(car.DistanceSlider->Value(), 0.0f, 0.01f);
  EXPECT_EQ(car.FuelText->GetText(), "100/100");
  // The drive waits 1 s and then burns a tank in 10 s, so about 6 s in, half the fuel is gone.
  f.Seconds(5.0f);
  EXPECT_NEAR(car.FuelSlider->Value(), 0.5f, 0.03f);
  f.Seconds(5.1f);  // 11.15 s: the tank ran dry
  EXPECT_EQ(car.DistanceText->GetText(), "0m");
  EXPECT_FLOAT_EQ(car.DistanceSlider->Value(), 1.0f);
  EXPECT_EQ(car.FuelText->GetText(), "0/100");
  EXPECT_FALSE(car.NoFuelObject->ActiveSelf()) << "the warning goes when the tank is empty";
  f.Seconds(2.5f + 4.6f);  // stopped, then refilled over 4 s from half a second on
  EXPECT_EQ(car.FuelText->GetText(), "100/100");
  // Refilling does not reset the distance: it stays at 0m while the car stands.
  EXPECT_EQ(car.DistanceText->GetText(), "0m");
}

TEST(CarFuel, LowFuelWarningStopsRideGroupsAndNeverShowsForATankOf99) {
  struct Case {
    int maxFuel;
    bool warns;
  };
  // The 99 and 150 tanks show the effect of whole-number division in the limit: 99 / 100 * 30 is
  // 0, which fuel cannot fall below, and 150 / 100 * 30 is 30, not 45.
  for (auto [maxFuel, warns] : {Case{100, true}, Case{99, false}, Case{150, true}}) {
    RunSceneFixture f(RunSceneFixture::Setup{
        .edit = [maxFuel](RunContent& c) { c.cars[0].CarMaxFuel = c.cars[0].CarFuel = maxFuel; }});
    CarMovement& car = f.Car();
    bool seen = false;
    int groupsAtWarning = -1;
    // Steps one frame at a time to catch the frame on which the warning appears. Eleven seconds
    // cover the 1 s delay and the 10 s of fuel. The flag has to latch, because the warning goes
    // off again once the tank is empty.
    for (int i = 0; i < 11 * 60; ++i) {
      f.Frames(1);
      if (!seen && car.NoFuelObject->ActiveSelf()) {
        seen = true;
        EXPECT_LT(car.CarFuel, maxFuel / 100 * 30) << maxFuel;
        EXPECT_FALSE(car.canSpawnRideZombies);
        groupsAtWarning = car.rideGroupsPlaced;
      }
    }
    EXPECT_EQ(seen, warns) << maxFuel;
    if (warns) {
      // Compares the count at the end of the drive with the one noted when the warning came up; a
      // group placed in between would raise it.
      EXPECT_EQ(car.rideGroupsPlaced, groupsAtWarning) << "no group after the warning";
    }
  }
}

TEST(CarFuel, FuelEfficiencyBoughtDuringTheStopLengthensTheNextDrive) {
  RunSceneFixture f;
  CarMovement& car = f.Car();
  GameController& gc = f.Gc();
  // The tank is dry at 11 s and the car rolls until 13 s, so the purchase at 12 s falls between
  // the two. At 13.1 s the handover must already have happened; a lengthened drive would put it at
  // 14 s.
  f.Seconds(12.0f);  // coasting
  car.TimeToLoseFuel += 1.0f;
  f.Seconds(1.1f);
  EXPECT_EQ(gc.gasCanHandovers, 1) << "the current drive is not lengthened";
  // Leaves time for the refill, half a second of delay and 4 s of filling, before the next drive
  // is started by hand.
  f.Seconds(5.0f);
  double restart = dh::Time::time;
  car.TurnOnSpeed();
  // 1 s of delay, 11 s of fuel, 2 s of coasting.
  f.Seconds(13.9f);
  // With the old 10 s of fuel the car would have stopped at 13 s, so no second handover at 13.9 s
  // shows that the longer time is in use. The stop is due at 14 s, between the two checks.
  EXPECT_EQ(gc.gasCanHandovers, 1);
  EXPECT_GT(car.speed, 0.0f);
  f.Seconds(0.2f);
  EXPECT_EQ(gc.gasCanHandovers, 2) << dh::Time::time - restart;
  EXPECT_FLOAT_EQ(car.speed, 0.0f);
}

TEST(CarMotion, CameraFollowsAlongXOnlyAndWheelsTurnWithSpeed) {
  RunSceneFixture f;
  CarMovement& car = f.Car();
  dh::Transform& cam = car.Cam->GetTransform();
  glm::vec3 start = cam.Position();
  // Y and Z get large values on purpose: if either were applied, the camera would leave its
  // starting height or depth and the exact comparisons below would fail.
  car.cameraOffset = {-12.0f, 50.0f, 30.0f};  // only X is used
  dh::Transform& wheel = car.wheels[0]->GetTransform();
  // Lets the car get past its 1 s delay and up to cruising speed before the wheel is measured.
  f.Seconds(3.0f);
  glm::quat q0 = wheel.LocalRotation();
  f.Seconds(0.25f);
  // A quarter turn in a quarter second at cruising speed (12 or 13 steps of 7.2 degrees).
  float turned = glm::degrees(glm::angle(glm::inverse(q0) * wheel.LocalRotation()));
  EXPECT_NEAR(turned, 90.0f, 8.0f);
  EXPECT_EQ(cam.Position().y, start.y);
  EXPECT_EQ(cam.Position().z, start.z);
  EXPECT_NEAR(cam.Position().x, car.GetTransform().Position().x - 12.0f, 2.0f);
  f.Seconds(11.0f);  // stopped
  glm::quat q1 = wheel.LocalRotation();
  f.Seconds(0.5f);
  EXPECT_LT(glm::degrees(glm::angle(glm::inverse(q1) * wheel.LocalRotation())), 0.01f);
}

TEST(CarWeapons, SlotsDuplicatesAndTheProcessingSwitch) {
  RunSceneFixture f;
  CarMovement& car = f.Car();
  GameController& gc = f.Gc();
  for (int i = 0; i < 5; ++i) car.AssignWeapon(gc.CarWeapons[i]);
  // Assigning a weapon that is already mounted must not take a second slot, so the count stays at
  // 5. The main weapon is not in this list.
  car.AssignWeapon(gc.CarWeapons[2]);
  ASSERT_EQ(car.AssignedWeapons.size(), 5u);
  f.Frames(1);
  glm::vec3 mount = car.MountedWeaponPosition->GetTransform().Position();
  // Offsets along Z from the mount, in the order the weapons were assigned. The fifth weapon has
  // none and shares the mount's own position with the main weapon.
  const float z[] = {0.5f, 1.0f, -0.5f, -1.0f, 0.0f};
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(gc.CarWeapons[i]->GetObject().ActiveSelf());
    EXPECT_LT(
        glm::distance(gc.CarWeapons[i]->GetTransform().Position(), mount + glm::vec3(0, 0, z[i])),
        1e-4f)
        << i;
  }
  EXPECT_LT(glm::distance(car.MainWeapon->GetTransform().Position(), mount), 1e-4f);

  // The car's own object only fills the target lists, so that the switch has something to clear.
  // The main weapon and an assigned one are both checked, as they are held separately.
  car.MainWeapon->zombiesInRange.push_back(&car.GetObject());
  gc.CarWeapons[1]->zombiesInRange.push_back(&car.GetObject());
  car.DisableAllWeapons(false);
  EXPECT_FALSE(car.MainWeapon->Enabled());
  EXPECT_FALSE(gc.CarWeapons[1]->Enabled());
  EXPECT_TRUE(car.MainWeapon->zombiesInRange.empty());
  EXPECT_TRUE(gc.CarWeapons[1]->zombiesInRange.empty());
  EXPECT_TRUE(car.MainWeapon->GetObject().ActiveSelf()) << "processing, not the object";
  car.DisableAllWeapons(true);
  EXPECT_TRUE(car.MainWeapon->Enabled());
  EXPECT_TRUE(gc.CarWeapons[4]->Enabled());
}

TEST(CarWeapons, KinematicSwitch) {
  RunSceneFixture f;
  f.Car().SetRigidbodyToKinematic(true);
  EXPECT_TRUE(f.Car().rb->IsKinematic());
  f.Car().SetRigidbodyToKinematic(false);
  EXPECT_FALSE(f.Car().rb->IsKinematic());
}

TEST(RideZombies, GroupSizesByWave) {
  struct Case {
    int wave, lo, hi, bombsLo, bombsHi;
  };
  // The base size is 5 plus the wave: 6 on wave 1 and 10 on wave 5. Wave 7 makes 12 and draws 1 to
  // 4 extra members, hence 13 to 16. Sizes and bombs are drawn at random, so several seeds are
  // tried against the bounds.
  for (auto c : {Case{1, 6, 6, 1, 2}, Case{5, 10, 10, 2, 5}, Case{7, 13, 16, 2, 5}}) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
      RunSceneFixture f(RunSceneFixture::Setup{.seed = seed});
      // Has to be set before time runs, because the size is worked out when the group is placed.
      f.Gc().waveValue = c.wave;
      f.Seconds(2.1f);  // the first group comes once the timer passes 4 (it starts at 2)
      CarMovement& car = f.Car();
      ASSERT_EQ(car.rideGroupsPlaced, 1);
      EXPECT_GE(car.rideZombiesPlaced, c.lo) << "wave " << c.wave;
      EXPECT_LE(car.rideZombiesPlaced, c.hi) << "wave " << c.wave;
      EXPECT_GE(car.bombsPlaced, c.bombsLo) << "wave " << c.wave;
      EXPECT_LE(car.bombsPlaced, c.bombsHi) << "wave " << c.wave;
      // Placed on the spawn points ahead, standing until a weapon's range reaches them.
      int standing = 0;
      for (ZombieController* z : f.Zm().PooledZombies)
        if (z->GetObject().ActiveSelf()) {
          ++standing;
          EXPECT_GT(z->GetTransform().Position().x, car.GetTransform().Position().x + 30.0f);
        }
      EXPECT_EQ(standing, car.rideZombiesPlaced);
    }
  }
}

TEST(RideZombies, AShortPoolPlacesWhatItHasAndBombsKeepTheirPoints) {
  // Three zombies come back for a group that asked for more. The bombs stand at the points
  // after the zombies asked for, so the points of the missing zombies stay empty, and with
  // only as many spawn points as zombies asked for no bomb has a point left.
  struct Case {
    int extraPoints;  // spawn points beyond the group's zombies; -1 keeps them all
    int bombsLo, bombsHi;
  };
  for (auto [extraPoints, bombsLo, bombsHi] : {Case{0, 0, 0}, Case{1, 1, 1}, Case{-1, 1, 2}}) {
    for (unsigned seed = 1; seed <= 3; ++seed) {
      RunSceneFixture f(RunSceneFixture::Setup{
          .seed = seed, .edit = [](RunContent& c) { c.ordinary.count = 3; }});
      CarMovement& car = f.Car();
      ZombieManager& zm = f.Zm();
      const int asked = car.zombieSpawnCount + f.Gc().waveValue;
      ASSERT_LT(asked, 10) << "a group below 10 has no extra members and 1 or 2 bombs";
      ASSERT_GT(asked, 3);
      if (extraPoints >= 0) {
        // Makes sure the resize below shortens the list; growing it would append null points.
        ASSERT_GT(static_cast<int>(zm.ZombiePositionsAlternatives.size()), asked + extraPoints);
        zm.ZombiePositionsAlternatives.resize(asked + extraPoints);
      }
      // The timer starts at 2 and must pass 4, so after 1.5 s it stands near 3.5.
      f.Seconds(1.5f);  // driving, the group not yet due
      ASSERT_EQ(car.rideGroupsPlaced, 0);

      // Place the group now, then replay its draws to learn which point came at which index.
      car.SpawnTimer = car.timeToSpawnWave + 1.0f;
      // Copies the whole generator state. Putting it back after the group is placed makes the same
      // calls draw the same numbers again.
      const std::mt19937 before = dh::Random::Engine();
      car.OnFrame();
      ASSERT_EQ(car.rideGroupsPlaced, 1);
      dh::Random::Engine() = before;
      // The replay has to keep the order of the placing code, group first and points second,
      // because each draw moves the generator on.
      const CarRules::RideGroup group =
          CarRules::DrawRideGroup(car.zombieSpawnCount, f.Gc().waveValue);
      ASSERT_EQ(group.zombies, asked);
      const std::vector<dh::SceneObject*> points =
          zm.GetZombieRandomPositions(group.zombies + group.bombs);

      EXPECT_EQ(car.rideZombiesPlaced, 3) << "seed " << seed;
      EXPECT_GE(car.bombsPlaced, bombsLo) << extraPoints << " seed " << seed;
      EXPECT_LE(car.bombsPlaced, bombsHi) << extraPoints << " seed " << seed;
      auto standsAt = [](const dh::SceneObject& o, const dh::SceneObject* point) {
        return glm::distance(o.GetTransform().Position(), point->GetTransform().Position()) < 1e-4f;
      };
      std::vector<const dh::SceneObject*> placed;
      for (ZombieController* z : zm.PooledZombies)
        if (z->GetObject().ActiveSelf()) placed.push_back(&z->GetObject());
      for (ObstacleHolder* b : zm.PooledBombObstacles)
        if (b->GetObject().ActiveSelf()) placed.push_back(&b->GetObject());
      for (int i = 0; i < static_cast<int>(points.size()); ++i) {
        bool taken = false;
        for (const dh::SceneObject* o : placed) taken = taken || standsAt(*o, points[i]);
        // With 6 zombies asked for, 3 in the pool and 2 bombs, points 0 to 2 hold zombies, 3 to 5
        // stay empty, and 6 and 7 hold the bombs.
        const bool expected = i < 3 || (i >= asked && i < asked + car.bombsPlaced);
        EXPECT_EQ(taken, expected) << "point " << i << " of " << points.size() << ", seed " << seed;
      }
    }
  }
}

TEST(CarContacts, HapticPulsesFollowTheVibrationSetting) {
  for (bool vibration : {false, true}) {
    RunSceneFixture f(RunSceneFixture::Setup{
        .record = [vibration] { SaveDataManager::isVibrationOn = vibration; }});
    CarMovement& car = f.Car();
    f.Frames(1);
    ObstacleHolder* bomb = f.Zm().PooledBombObstacles[0];
    // Keeps the bomb from going off, so the contact can be repeated on the same object.
    bomb->isExplosive = false;
    auto pulses = dh::Haptics::TotalPulses();
    car.OnTriggerEnter(*bomb->GetObject().Get<dh::Collider>());
    EXPECT_EQ(dh::Haptics::TotalPulses() - pulses, vibration ? 1u : 0u);
    // Only a pulse that is really sent closes the gate, so with vibration off it is still open
    // after the contact.
    EXPECT_EQ(car.canPlayHaptic, !vibration) << "vibration off leaves the gate open";
    EXPECT_FALSE(bomb->alreadyExploded) << "a plain crate does not go off";
    car.OnTriggerEnter(*bomb->GetObject().Get<dh::Collider>());
    EXPECT_EQ(dh::Haptics::TotalPulses() - pulses, vibration ? 1u : 0u) << "gate closed for 0.03 s";
    f.Frames(3);
    EXPECT_TRUE(car.canPlayHaptic);
  }
}

TEST(CarContacts, ACrateInTheWayIsThrownAndSounds) {
  RunSceneFixture f;
  f.Frames(2);
  CarMovement& car = f.Car();
  dh::Scene& s = f.Scene();
  dh::SceneObject& crate = s.CreateObject("Crate");
  crate.SetTag("Crate");
  // Eight units ahead along X, the direction the car drives, so the car runs into it within the
  // second simulated below.
  crate.GetTransform().SetPosition(car.GetTransform().Position() + glm::vec3(8.0f, 0.5f, 0.0f));
  ObstacleHolder& holder = crate.Add<ObstacleHolder>();
  holder.rb = &crate.Add<dh::RigidBody>(dh::RigidBodyDef{.mass = 20.0f});
  crate.Add<dh::BoxCollider>(dh::BoxColliderDef{.size = glm::vec3(1.0f)});
  holder.MyAs = &crate.Add<dh::AudioSource>();
  holder.Clips = {GameSounds::Bank().Clip("metal_hit")};
  int before = dh::Audio::Recorder().Count("metal_hit");
  float topSpeedUp = 0.0f;
  for (int i = 0; i < 60; ++i) {
    f.Frames(1);
    // Keeps the highest upward speed seen, since gravity slows the crate again right after the
    // throw.
    topSpeedUp = std::max(topSpeedUp, holder.rb->Velocity().y);
  }
  // One step of (2 up - n) x 400 on 20 kg lifts it by about 0.8 per second.
  EXPECT_GT(topSpeedUp, 0.4f) << "thrown up";
  EXPECT_GT(crate.GetTransform().Position().x, car.GetTransform().Position().x - 2.0f);
  EXPECT_GE(dh::Audio::Recorder().Count("metal_hit") - before, 1);
}

TEST(CarContacts, ACrateIsThrownAlongTwiceUpMinusTheContactNormal) {
  // One step of (2 up - n) x 400 newtons on 20 kg changes the velocity by (2 up - n) x 0.4.
  struct Case {
    glm::vec3 normal;  // from the crate toward the car
    int pointCount;
  };
  // For the normal (-1, 0, 0) the throw is (1, 2, 0) x 0.4 = (0.4, 0.8, 0). The last case sets the
  // same normal but reports no points, so the normal must be ignored and the throw is straight up,
  // (0, 0.8, 0).
  for (auto [normal, pointCount] :
       {Case{{-1, 0, 0}, 1}, Case{{-0.6f, 0.8f, 0}, 1}, Case{{0, 0, 1}, 1}, Case{{-1, 0, 0}, 0}}) {
    RunSceneFixture f;
    f.Frames(2);
    CarMovement& car = f.Car();
    dh::SceneObject& crate = f.Scene().CreateObject("Crate");
    crate.SetTag("Crate");
    // Far above the road, without gravity, so the force alone moves it.
    crate.GetTransform().SetPosition(car.GetTransform().Position() + glm::vec3(0, 50, 0));
    ObstacleHolder& holder = crate.Add<ObstacleHolder>();
    holder.rb = &crate.Add<dh::RigidBody>(dh::RigidBodyDef{.mass = 20.0f, .useGravity = false});
    dh::BoxCollider& box = crate.Add<dh::BoxCollider>(dh::BoxColliderDef{.size = glm::vec3(1.0f)});
    f.Frames(2);
    dh::Contact contact{.collider = &box, .pointCount = pointCount};
    contact.points[0].normal = normal;
    // Calls the handler directly with a contact built by hand, so the normal is exactly the one
    // from the table and not what a collision would yield.
    car.OnContact(contact);
    // A force that stayed on for these steps would add 0.4 times the direction at each one and
    // miss the expected velocity.
    f.Frames(6);  // several steps: the force is applied once
    const glm::vec3 n = pointCount > 0 ? normal : glm::vec3(0.0f);
    const glm::vec3 expected = (2.0f * glm::vec3(0, 1, 0) - n) * 0.4f;
    EXPECT_LT(glm::distance(holder.rb->Velocity(), expected), 1e-3f)
        << normal.x << " " << normal.y << " " << normal.z << " points " << pointCount;
  }
}

TEST(CarContacts, AZombieIsRunOverOnlyWhileTheCarDrives) {
  for (bool driving : {true, false}) {
    RunSceneFixture f;
    f.Frames(2);
    f.Gc().isDrive = driving;
    std::vector<ZombieController*> picked = f.Zm().GetZombie(1);
    ZombieController& z = *picked[0];
    // Brings the pooled zombie into the upright, following state first, so that a knock-down shows
    // as a change. When the car is not driving, the same contact must leave it activated and its
    // knock-down count at 0.
    z.GetObject().SetActive(true);
    z.DisableRagdoll();
    z.ActivatePlayerFollow();
    f.Car().OnTriggerEnter(*z.boxCol1);
    EXPECT_EQ(z.isActivated, !driving);
    EXPECT_EQ(z.timesKnockedDown, driving ? 1 : 0);
  }
}
