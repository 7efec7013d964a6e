/*
 * Builds the whole run scene in each test through RunSceneFixture, steps it at 60 frames a second
 * or calls one of its methods directly, and compares the resulting state with the loaded content
 * or with worked-out numbers. The fixture loads the scene in its constructor, so whatever loading
 * has to see (selected ids, settings, player level) goes in through Setup, whose record callback
 * runs after the defaults are restored and before the content is read. After that the tests reach
 * the live objects through the singleton controllers. Those are process-wide, so one fixture has
 * to be gone before the next is built.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "cards/CardData.h"
#include "cards/Upgrade.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/physics/Collider.h"
#include "platform/render/RenderQuality.h"
#include "platform/ui/PictureLibrary.h"
#include "platform/ui/Text.h"
#include "progress/SaveManager.h"
#include "run/MapOffsetHolder.h"
#include "run/RunReport.h"
#include "run/RunSceneFixture.h"
#include "weapons/ObstacleHolder.h"
#include "weapons/WeaponController.h"
#include "zombies/ZombieController.h"

// Follows one drive through its timeline: fuel lasts until 11 s, the coast until 13 s, then the
// car stands. Every frame is sampled first and the checks look back at chosen moments.
TEST(RunScene, FourteenSecondsDriveCoastStopAndHandOverOnce) {
  RunSceneFixture f;
  CarMovement& car = f.Car();
  struct Sample {
    double t;
    float x, speed;
    int handovers;
  };
  std::vector<Sample> samples;
  for (int i = 0; i < 14 * 60; ++i) {
    f.Frames(1);
    samples.push_back(
        {dh::Time::time, car.GetTransform().Position().x, car.speed, f.Gc().gasCanHandovers});
  }
  // Picks the sample nearest to a time, because summed frame steps need not land exactly on it.
  // The list holds 14 * 60 = 840 samples by now, so the result can be dereferenced.
  auto at = [&](double t) {
    return *std::min_element(samples.begin(), samples.end(), [t](const Sample& a, const Sample& b) {
      return std::abs(a.t - t) < std::abs(b.t - t);
    });
  };
  // Drives at cruising speed from the start: 1 s delay and 10 s of fuel.
  EXPECT_FLOAT_EQ(at(0.5).speed, 10.0f);
  // 5 s at a speed of 10 gives 50; the margin of 1 covers several frames, each worth about 0.17.
  EXPECT_NEAR(at(5.0).x, 50.0f, 1.0f);
  EXPECT_FLOAT_EQ(at(10.9).speed, 10.0f);
  EXPECT_EQ(at(10.9).handovers, 0);
  // Coasts for 2 s once the tank is empty.
  EXPECT_NEAR(at(12.0).speed, 5.0f, 0.5f);
  EXPECT_EQ(at(12.9).handovers, 0);
  // Stopped, handed over once, and standing.
  EXPECT_FLOAT_EQ(at(13.1).speed, 0.0f);
  EXPECT_EQ(at(13.1).handovers, 1);
  EXPECT_NEAR(at(14.0).x, at(13.1).x, 0.5f);
  EXPECT_EQ(f.Gc().gasCanHandovers, 1);
  // 11 s at 10 make 110, and 2 s of coasting evenly from 10 down to 0 average 5 and add 10, which
  // gives 120.
  EXPECT_NEAR(car.distanceDriven, 120.0f, 1.0f);
  // The tank refills from half a second after the stop.
  EXPECT_GT(car.CarFuel, 0);
  EXPECT_EQ(car.distanceInValue, 0);
}

TEST(RunScene, TwentySecondsReportShowsTheFirstDrive) {
  RunSceneFixture f;
  f.Seconds(20.0f);
  nlohmann::ordered_json r = RunReport(f.Scene(), 1200);
  // RunReport was handed 1200, which is 20 s at 60 frames a second; the reported game time has to
  // agree with it to 0.05 s.
  EXPECT_EQ(r["frames"], 1200);
  EXPECT_NEAR(r["gameSeconds"].get<double>(), 20.0, 0.05);
  EXPECT_EQ(r["playerLevel"], 1);
  EXPECT_EQ(r["wave"], 1);
  EXPECT_NEAR(r["car"]["distance"].get<double>(), 120.0, 1.0);
  EXPECT_NEAR(r["car"]["x"].get<double>(), 120.0, 2.0);
  EXPECT_EQ(r["car"]["speed"], 0.0);
  EXPECT_EQ(r["car"]["hp"], 100);
  // By 20 s the refuelling that began after the stop at 13 s has to be complete.
  EXPECT_EQ(r["car"]["fuel"], r["car"]["maxFuel"]);
  EXPECT_GE(r["rideZombies"]["placed"].get<int>(), 6);
  EXPECT_GE(r["rideZombies"]["groups"].get<int>(), 1);
  EXPECT_GE(r["rideZombies"]["knockedDown"].get<int>(), 1);
  EXPECT_GE(r["bombsPlaced"].get<int>(), 1);
  EXPECT_GE(r["segmentsRelaid"].get<int>(), 3);
  EXPECT_EQ(r["gasCanHandovers"], 1);
}

// A saved id is used as an index into these lists, so the scene has to keep the content's order: a
// list built in another order would mount the wrong car or weapon.
TEST(RunScene, HoldsTheContentInIdOrder) {
  RunSceneFixture f;
  GameController& gc = f.Gc();
  const RunContent& c = *f.content;
  ASSERT_GE(gc.AllCars.size(), 3u);
  // The sizes are asserted, not just expected, because the loop below indexes both lists with the
  // same i.
  ASSERT_EQ(gc.AllCars.size(), c.cars.size());
  for (std::size_t i = 0; i < gc.AllCars.size(); ++i) {
    CarMovement* car = gc.AllCars[i];
    EXPECT_EQ(car->CarMaxFuel, c.cars[i].CarMaxFuel) << i;
    EXPECT_EQ(car->startSpeed, c.cars[i].speed) << i;
    EXPECT_EQ(car->wheels.size(), c.cars[i].wheels.size()) << i;
    EXPECT_EQ(car->GetObject().ActiveSelf(), i == 0) << "only the selected car runs";
  }
  ASSERT_GE(gc.AllMainWeapons.size(), 4u);
  EXPECT_EQ(f.Car().MainWeapon, gc.AllMainWeapons[0]);
  // Each card weapon fires the way its content kind says (a flare gun is a grenade launcher
  // that shoots flares).
  ASSERT_EQ(gc.CarWeapons.size(), c.cardWeapons.size());
  // The kinds are compared one by one, so each flag must also be off for the kinds it does not
  // belong to. A flare sets two flags, IsGrenadeLauncher and IsFlareGun.
  for (std::size_t i = 0; i < gc.CarWeapons.size(); ++i) {
    const WeaponController& w = *gc.CarWeapons[i];
    using Kind = RunContent::WeaponKind;
    const Kind kind = c.cardWeapons[i].kind;
    EXPECT_EQ(w.IsShotgun, kind == Kind::Shotgun) << i;
    EXPECT_EQ(w.IsGrenadeLauncher, kind == Kind::Grenade || kind == Kind::Flare) << i;
    EXPECT_EQ(w.IsFlareGun, kind == Kind::Flare) << i;
    EXPECT_EQ(w.isRocketLauncher, kind == Kind::Rocket) << i;
  }

  ASSERT_GE(gc.Maps.size(), 1u);
  ASSERT_EQ(gc.Maps.size(), c.maps.size());
  for (std::size_t m = 0; m < gc.Maps.size(); ++m) {
    const std::vector<MapOffsetHolder*>& parts = gc.Maps[m].parts;
    const RunContent::Map& map = c.maps[m];
    ASSERT_EQ(parts.size(), map.segments.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
      // A re-laid segment jumps the whole ring, so the road stays seamless.
      EXPECT_FLOAT_EQ(parts[i]->xOffset, map.RingLength());
      if (i > 0) {  // laid end to end
        // The distance between two neighbours' positions has to equal the length of the earlier
        // one, so segments of unequal length still meet without a gap or an overlap.
        float gap =
            parts[i]->GetTransform().Position().x - parts[i - 1]->GetTransform().Position().x;
        EXPECT_FLOAT_EQ(gap, map.segments[i - 1].length);
      }
      ASSERT_NE(parts[i]->MyColliderObject, nullptr);
      EXPECT_EQ(parts[i]->MyColliderObject->Tag(), "MapPart");
    }
  }

  ZombieManager& zm = f.Zm();
  RunContentLoader::Needs n = RunContentLoader::ComputeNeeds(c);
  // Waves and ride groups are measured against the same pool, and the bound is the larger of the
  // two needs, not their sum.
  EXPECT_GE(static_cast<int>(zm.PooledZombies.size()), std::max(n.largestWave, n.largestRideGroup));
  EXPECT_GE(zm.BossZombies.size(), 1u);
  // Mini-bosses and chubby zombies are counted together; five is the most that a last wave asks
  // for when it brings mini-bosses instead of a boss.
  EXPECT_GE(zm.MiniBossZombies.size() + zm.ChubbyZombies.size(), 5u);
  EXPECT_GE(static_cast<int>(zm.PooledBombObstacles.size()), n.largestRideBombs);
  ASSERT_GE(zm.ZombiePositionsAlternatives.size(), 30u);
  // The spawn points hang under one anchor object, so moving the anchor ahead of the car carries
  // them all. A point with another parent would stay behind.
  for (dh::SceneObject* p : zm.ZombiePositionsAlternatives)
    EXPECT_EQ(p->Parent(), gc.ZombiesPositionsObject);
  EXPECT_GE(zm.zombieMeshes.size(), 2u);
  for (ZombieController* z : zm.PooledZombies)
    EXPECT_FALSE(z->GetObject().ActiveSelf()) << "pooled zombies wait switched off";
}

// Card levels belong to one run: they are raised by hand, the scene is loaded again, and the same
// check has to pass a second time.
TEST(RunScene, EveryRunStartsWithALevelZeroCardPerCatalogueEntry) {
  RunSceneFixture f;
  f.Frames(1);
  // Looks the controller up on each call, so that nothing taken before the reload is used after
  // it. A failed ASSERT leaves only this lambda, not the test.
  auto check = [&](const char* when) {
    GameController& gc = f.Gc();
    ASSERT_EQ(gc.Upgrades.size(), static_cast<std::size_t>(Upgrade::kTypeCount)) << when;
    ASSERT_EQ(gc.cardDataList.size(), gc.Upgrades.size()) << when;
    std::set<dh::PictureId> icons;
    for (std::size_t i = 0; i < gc.cardDataList.size(); ++i) {
      const CardData& card = *gc.cardDataList[i];
      EXPECT_EQ(card.upgrade, gc.Upgrades[i]) << when << " " << i;
      // The position in the list is the numeric value of the upgrade type, so the two must keep
      // the same order.
      EXPECT_EQ(static_cast<std::size_t>(card.upgrade->upgradeType), i) << when;
      // Weapon cards take the first places, one for each card weapon, and the other upgrades
      // follow. With four card weapons, entries 0 to 3 would be weapons and entry 4 would not.
      EXPECT_EQ(card.upgrade->amIWeapon, i < gc.CarWeapons.size()) << when << " " << i;
      EXPECT_EQ(card.currentLevel, 0) << when << " " << i;
      EXPECT_NE(dh::PictureLibrary::Get(card.upgrade->icon), nullptr) << when << " " << i;
      icons.insert(card.upgrade->icon);
    }
    // The set drops repeated ids, so a shared icon makes it smaller than the card list.
    EXPECT_EQ(icons.size(), gc.cardDataList.size()) << "no two entries share an icon";
  };
  check("first run");
  // Any value other than 0 would do here; it lets a level carried over into the next run show up.
  for (auto& card : f.Gc().cardDataList) card->currentLevel = 5;
  f.engine->Scenes().LoadScene(1);
  f.Frames(1);
  check("next run");
}

TEST(RunScene, BootedDirectlyTheSaveStoreComesFirst) {
  RunSceneFixture f(RunSceneFixture::Setup{.bootedDirectly = true});
  const auto& objects = f.Scene().Objects();
  // Calling front() on an empty list is undefined, so the test stops here if the scene has no
  // objects.
  ASSERT_FALSE(objects.empty());
  EXPECT_NE(objects.front()->Get<SaveManager>(), nullptr);
  EXPECT_TRUE(std::filesystem::exists(f.dataDir)) << "the record was saved as the initial data";
}

// Started straight into a run (`--scene run`), the saved quality and frame rate apply as they
// do from the menu: the rendering size is the native one over the level's divisor.
TEST(RunScene, BootedDirectlyTheSavedQualityAndFrameRateApply) {
  struct Case {
    int quality, fps;
    // Native size is 1080 by 1920. Quality 1 divides by 1.4: 1080 / 1.4 = 771.4 and 1920 / 1.4 =
    // 1371.4, both cut to whole pixels. Qualities 0 and 2 divide by 1.6 and 1.2.
    int width, height;
    bool shadows;
    int shadowTexels;
    bool smoothEdges;
    int lamps, grain;
    bool rim;
    int frameRate;
  };
  // The values follow the field order of Case. Where shadows are off, the texel count of 0 is only
  // a filler, as the shadow map size is compared only with shadows on.
  for (const Case& c : {Case{0, 0, 675, 1200, false, 0, false, 1, 1, false, 30},
                        Case{1, 1, 771, 1371, false, 0, false, 2, 2, true, 60},
                        Case{2, 2, 900, 1600, true, 1024, false, 4, 2, true, 90},
                        Case{5, 3, 1080, 1920, true, 2048, true, 4, 2, true, 120}}) {
    RunSceneFixture f(RunSceneFixture::Setup{.record =
                                                 [c] {
                                                   SaveDataManager::Quality_ID = c.quality;
                                                   SaveDataManager::FPS_ID = c.fps;
                                                   // Has to come before the two fields are overwritten
                                                   // below; the other way round, every case would store
                                                   // 5 and 3.
                                                   SaveManager::SavePrefs();
                                                   // What applies is what the scene loads.
                                                   SaveDataManager::Quality_ID = 5;
                                                   SaveDataManager::FPS_ID = 3;
                                                 },
                                             .bootedDirectly = true});
    f.Seconds(0.1f);
    // Reads 0 in the first case only if the scene loaded the store, since memory held 5 just
    // before.
    EXPECT_EQ(SaveDataManager::Quality_ID, c.quality);
    EXPECT_EQ(dh::Screen::width, c.width) << c.quality;
    EXPECT_EQ(dh::Screen::height, c.height) << c.quality;
    EXPECT_EQ(dh::RenderQuality::shadows, c.shadows) << c.quality;
    if (c.shadows) EXPECT_EQ(dh::RenderQuality::shadowMapSize, c.shadowTexels) << c.quality;
    EXPECT_EQ(dh::RenderQuality::smoothEdges, c.smoothEdges) << c.quality;
    EXPECT_EQ(dh::RenderQuality::pointLights, c.lamps) << c.quality;
    EXPECT_EQ(dh::RenderQuality::groundGrain, c.grain) << c.quality;
    EXPECT_EQ(dh::RenderQuality::rimLight, c.rim) << c.quality;
    EXPECT_EQ(dh::Screen::targetFrameRate, c.frameRate) << c.fps;
  }
}

TEST(RunScene, TheHudShowsTheSelectedCarsHitPointsFromTheStart) {
  for (int id : {0, 1}) {
    RunSceneFixture f(
        RunSceneFixture::Setup{.record = [id] { SaveDataManager::SelectedCarID = id; }});
    const int hp = f.content->cars[id].CarHP;
    // No frame has been stepped, so the text must already be set by the time the scene is loaded.
    // A car with 100 hit points shows "100/100".
    EXPECT_EQ(f.Car().HealthText->GetText(), std::to_string(hp) + "/" + std::to_string(hp)) << id;
  }
}

TEST(RunScene, ALostRunPaysItsRewardOnce) {
  RunSceneFixture f;
  f.Frames(1);
  f.Gc().ShowYouLose();
  // Both amounts are taken after the first call, with the reward already paid, so the second call
  // must leave them unchanged.
  const int coins = SaveDataManager::GoldCoins;
  const int gas = SaveDataManager::GasTanks;
  EXPECT_GT(coins, 0);
  f.Gc().ShowYouLose();  // the barrier touched after the car blew up
  EXPECT_EQ(SaveDataManager::GoldCoins, coins);
  EXPECT_EQ(SaveDataManager::GasTanks, gas);
}

TEST(RunScene, SelectedIdsBeyondTheListsFallBackToZeroWithAWarning) {
  // Has to exist before the fixture, because the warnings are logged while the scene is being
  // built. The two ids miss their lists at opposite ends, one too high and one negative.
  dh::LogCapture log;
  RunSceneFixture f(RunSceneFixture::Setup{.record = [] {
    SaveDataManager::SelectedCarID = 7;
    SaveDataManager::SelectedWeaponID = -1;
  }});
  EXPECT_EQ(f.Gc().Car, f.Gc().AllCars[0]);
  EXPECT_EQ(f.Car().MainWeapon, f.Gc().AllMainWeapons[0]);
  EXPECT_TRUE(log.Contains("SelectedCarID 7"));
  EXPECT_TRUE(log.Contains("SelectedWeaponID -1"));
}

TEST(RunScene, SelectedCarAndWeaponAreMounted) {
  RunSceneFixture f(RunSceneFixture::Setup{.record = [] {
    SaveDataManager::SelectedCarID = 2;
    SaveDataManager::SelectedWeaponID = 3;
    SaveDataManager::UpgradeHealth = 30;
  }});
  GameController& gc = f.Gc();
  EXPECT_EQ(gc.Car, gc.AllCars[2]);
  EXPECT_EQ(gc.CarObject, gc.Car);
  EXPECT_TRUE(gc.Car->GetObject().ActiveSelf());
  EXPECT_FALSE(gc.AllCars[0]->GetObject().ActiveSelf());
  EXPECT_EQ(gc.Car->MainWeapon, gc.AllMainWeapons[3]);
  // The health upgrade is added to the selected car's own hit points, so the sum has to use car 2
  // and not car 0.
  EXPECT_EQ(gc.Car->CarMaxHP, f.content->cars[2].CarHP + 30);
  f.Frames(2);
  // The car brings its main weapon up and keeps it on the mount.
  EXPECT_TRUE(gc.AllMainWeapons[3]->GetObject().ActiveSelf());
  EXPECT_FALSE(gc.AllMainWeapons[0]->GetObject().ActiveSelf());
  glm::vec3 mount = gc.Car->MountedWeaponPosition->GetTransform().Position();
  EXPECT_LT(glm::distance(gc.AllMainWeapons[3]->GetTransform().Position(), mount), 1e-4f);
}

TEST(RunScene, LevelsCycleThroughTheMaps) {
  struct Case {
    int level, map;
  };
  // With three maps the index is (level - 1) % 3: level 4 gives 3 % 3 = 0 and level 8 gives 7 % 3
  // = 1.
  for (auto [level, map] :
       {Case{1, 0}, Case{2, 1}, Case{3, 2}, Case{4, 0}, Case{7, 0}, Case{8, 1}}) {
    RunSceneFixture f(RunSceneFixture::Setup{.playerLevel = level});
    GameController& gc = f.Gc();
    for (std::size_t m = 0; m < gc.Maps.size(); ++m)
      for (MapOffsetHolder* part : gc.Maps[m].parts)
        EXPECT_EQ(part->GetObject().ActiveSelf(), static_cast<int>(m) == map) << "level " << level;
    // Re-laying works on MapParts, so it must hold the segments of the map that is switched on.
    EXPECT_EQ(gc.MapParts, gc.Maps[map].parts) << "level " << level;
  }
}

TEST(RunScene, EnteringAnySegmentReLaysTheHeadOfTheRing) {
  RunSceneFixture f;
  GameController& gc = f.Gc();
  // A copy, because re-laying reorders gc.MapParts and the checks need the old order.
  std::vector<MapOffsetHolder*> before = gc.MapParts;
  ASSERT_GE(before.size(), 3u);
  MapOffsetHolder* head = before[0];
  float headX = head->GetTransform().LocalPosition().x;
  // The car enters the last segment's trigger: the head moves, not the entered one.
  dh::SceneObject* entered = before.back()->MyColliderObject;
  float enteredX = before.back()->GetTransform().Position().x;
  // Calls the car's trigger handler directly, so no driving is needed and nothing else in the
  // scene moves meanwhile.
  f.Car().OnTriggerEnter(*entered->Get<dh::Collider>());
  // The entered trigger goes off, while the moved head's must be on, so that entering that segment
  // later can re-lay the next one.
  EXPECT_FALSE(entered->ActiveSelf());
  EXPECT_FLOAT_EQ(before.back()->GetTransform().Position().x, enteredX);
  EXPECT_FLOAT_EQ(head->GetTransform().LocalPosition().x, headX + head->xOffset);
  EXPECT_TRUE(head->GetObject().ActiveSelf());
  EXPECT_TRUE(head->MyColliderObject->ActiveSelf());
  ASSERT_EQ(gc.MapParts.size(), before.size());
  EXPECT_EQ(gc.MapParts.front(), before[1]) << "the former second segment is the new head";
  EXPECT_EQ(gc.MapParts.back(), head);
  // The re-laid segment closes the ring: it now lies right after the former last one.
  EXPECT_FLOAT_EQ(head->GetTransform().Position().x - enteredX, 30.0f);
}

TEST(RunScene, WaveTextsOnLevelOneAndTheSharedBuilder) {
  {
    RunSceneFixture f;
    EXPECT_EQ(f.Gc().WinWave, 5);
    EXPECT_EQ(f.Gc().WaveTitleText->GetText(), "WAVE 1/5");
    EXPECT_EQ(f.Gc().WaveNumber->GetText(), "1");
    EXPECT_EQ(f.Gc().GetSb(0), "0");
    // A builder that kept the text of the call before would give "0-42" here.
    EXPECT_EQ(f.Gc().GetSb(-42), "-42");
    EXPECT_EQ(f.Gc().GetSb(2147483647), "2147483647");
  }
  {
    RunSceneFixture f(RunSceneFixture::Setup{.playerLevel = 2});
    // Level 1 has its own limit of 5 waves; from level 2 on the limit comes from the content.
    EXPECT_EQ(f.Gc().WinWave, f.content->gameController.WinWave);
    EXPECT_EQ(f.Gc().maxWaveCount, f.content->gameController.maxWaveCount);
    EXPECT_EQ(f.Gc().WaveTitleText->GetText(), "WAVE 1/15") << "the scene's text stays";
  }
}

// The two settings act differently: music off disables the music and engine sources and leaves the
// volume alone, while sound off sets the listener's volume to 0 and leaves the engine source
// enabled.
TEST(RunScene, MusicAndSoundSettings) {
  {
    RunSceneFixture f(RunSceneFixture::Setup{.record = [] { SaveDataManager::isMusicOn = false; }});
    EXPECT_FALSE(f.Gc().MetalAS->Enabled());
    EXPECT_FALSE(f.Gc().EngineAS->Enabled());
    EXPECT_TRUE(f.Gc().AsClick->Enabled());
    EXPECT_EQ(dh::AudioListener::Volume(), 1.0f);
  }
  {
    RunSceneFixture f(RunSceneFixture::Setup{.record = [] { SaveDataManager::isSoundOn = false; }});
    EXPECT_TRUE(f.Gc().EngineAS->Enabled());
    EXPECT_EQ(dh::AudioListener::Volume(), 0.0f);
  }
  // The volume is static state that outlives the fixtures, so the test ends with it at full.
  dh::AudioListener::SetVolume(1.0f);
}

TEST(RunScene, GroundAndSpawnAnchorFollowTheCar) {
  RunSceneFixture f;
  f.Seconds(14.0f);
  glm::vec3 car = f.Car().GetTransform().Position();
  glm::vec3 ground = f.Gc().PlaneGround->GetTransform().Position();
  EXPECT_NEAR(ground.x, car.x, 1.0f) << "the ground went under the stopped car";
  EXPECT_EQ(ground.y, 0.0f);
  // The anchor was last moved for the second ride group, 60 ahead of the car then.
  glm::vec3 anchor = f.Gc().ZombiesPositionsObject->GetTransform().Position();
  EXPECT_NEAR(anchor.z, car.z + 1.0f, 0.1f);
  // The anchor lies 60 ahead of where the car was when it was last moved, so a value above 100
  // means the car had passed 40 by then.
  EXPECT_GT(anchor.x, 100.0f);
}
