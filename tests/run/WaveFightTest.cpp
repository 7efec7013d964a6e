#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIGroup.h"
#include "puzzle/RoboArmController.h"
#include "run/RunEndReport.h"
#include "run/RunOutcome.h"
#include "run/RunReport.h"
#include "run/RunSceneFixture.h"
#include "weapons/ObstacleHolder.h"
#include "weapons/WeaponController.h"
#include "zombies/ZombieController.h"
#include "zombies/ZombieRules.h"

namespace {

// Runs frames until `done` holds or `seconds` of game time have passed; true if it held.
template <class Done>
bool RunUntil(RunSceneFixture& f, float seconds, Done done) {
  const double end = dh::Time::time + seconds;
  while (dh::Time::time < end) {
    if (done()) return true;
    f.Frames(1);
  }
  return done();
}

// Drive, refuel and the puzzle (one tap) up to the card offer.
bool ReachCardOffer(RunSceneFixture& f) {
  GameController& gc = f.Gc();
  if (!RunUntil(f, 30.0f, [&] { return gc.RoboArm && gc.RoboArm->isActive; })) return false;
  dh::Input::PointerDown({540.0f, 960.0f});
  f.Frames(1);
  dh::Input::PointerUp({540.0f, 960.0f});
  return RunUntil(f, 30.0f, [&] { return gc.CG_Upgrades_Panels->GetObject().ActiveSelf(); });
}

// A press and release at `at`, screen pixels.
void Tap(RunSceneFixture& f, glm::vec2 at) {
  dh::Input::PointerDown(at);
  f.Frames(1);
  dh::Input::PointerUp(at);
  f.Frames(1);
}

void TapButton(RunSceneFixture& f, const char* name) {
  dh::SceneObject* button = f.Scene().Find(name);
  ASSERT_NE(button, nullptr) << name;
  Tap(f, button->Get<dh::RectTransform>()->ScreenRect().Center());
}

bool AnyWeaponOn(CarMovement& car) {
  bool on = car.MainWeapon && car.MainWeapon->Enabled();
  for (const WeaponController* w : car.AssignedWeapons) on |= w->Enabled();
  return on;
}

}  // namespace

TEST(WaveFight, TheCarsWeaponsClearWaveOneAndTheCarDrivesOn) {
  dh::Input::Reset();
  RunSceneFixture f;
  GameController& gc = f.Gc();
  ASSERT_TRUE(ReachCardOffer(f));
  // A control of the offer bound to it closes the panel and starts the wave.
  gc.TurnOffUpgradesPanel();
  EXPECT_FALSE(gc.CG_Upgrades_Panels->GetObject().ActiveSelf());
  EXPECT_FALSE(gc.isDrive);
  EXPECT_TRUE(f.Car().rb->IsKinematic());
  ASSERT_TRUE(RunUntil(f, 1.0f, [&] { return gc.zombiesToKill > 0; }));
  EXPECT_EQ(gc.zombiesToKill, 6);

  ASSERT_TRUE(RunUntil(f, 60.0f, [&] { return gc.zombiesToKill == 0; }))
      << "still to kill: " << gc.zombiesToKill;
  EXPECT_EQ(gc.kills, 6);
  EXPECT_EQ(gc.zombiesLost, 0);
  EXPECT_TRUE(gc.isDrive);
  EXPECT_FALSE(f.Car().rb->IsKinematic());
  EXPECT_EQ(gc.waveValue, 1);
  f.Seconds(0.32f);
  EXPECT_EQ(gc.waveValue, 2);
  EXPECT_EQ(gc.WaveTitleText->GetText(), "WAVE 2/5");
  f.Seconds(1.0f);
  EXPECT_GT(f.Car().speed, 0.0f);
  nlohmann::ordered_json r = RunReport(f.Scene(), 0);
  EXPECT_EQ(r["wavesCleared"], 1);
  EXPECT_EQ(r["kills"], 6);
  EXPECT_GT(r["shots"].get<int>(), 6);
}

namespace {

struct Placed {
  int ordinary = 0, bosses = 0, minis = 0;  // minis: mini-bosses and chubby zombies
  int minLevel = 1 << 30, maxLevel = 0;     // of the ordinary zombies
  bool inSquare = true;
  bool distinctAndActive = true;
};

// Closes the offer on wave `wave` and looks at what the spawn placed, 0.2 s on.
Placed SpawnWave(RunSceneFixture& f, int wave) {
  GameController& gc = f.Gc();
  gc.waveValue = wave;
  f.Car().speed = 0.0f;  // standing, as after its coast
  const glm::vec3 car = f.Car().GetTransform().Position();
  gc.TurnOffUpgradesPanel();
  f.Seconds(0.2f);
  f.Frames(1);
  Placed p;
  const auto& list = gc.WaveZombies();
  for (std::size_t i = 0; i < list.size(); ++i) {
    const ZombieController& z = *list[i];
    for (std::size_t j = 0; j < i; ++j) p.distinctAndActive &= list[j] != list[i];
    p.distinctAndActive &= z.GetObject().ActiveSelf();
    const glm::vec3 d = z.GetTransform().Position() - car;
    // Placed this frame; the chase has moved them a few centimetres at most.
    p.inSquare &= d.x >= 37.4f && d.x <= 52.6f && std::abs(d.z) <= 7.6f;
    switch (z.MyType) {
      case ZombieTypes::Zombie:
        ++p.ordinary;
        p.minLevel = std::min(p.minLevel, z.myLevel);
        p.maxLevel = std::max(p.maxLevel, z.myLevel);
        break;
      case ZombieTypes::Boss:
        ++p.bosses;
        break;
      default:
        ++p.minis;
        break;
    }
  }
  return p;
}

}  // namespace

TEST(WaveSpawn, CompositionLevelsAndPlacementByWave) {
  struct Case {
    const char* what;
    int playerLevel, wave;
    int ordinary, bosses, minMinis, maxMinis;
    int minLevel, maxLevel;  // ordinary zombies, around the level's start level
  };
  const Case cases[] = {
      {"first wave on level 1", 1, 1, 6, 0, 0, 0, 1, 1},
      {"last wave on level 1: one boss", 1, 5, 10, 1, 0, 0, 1, 1},
      {"third wave: one difficulty roll", 2, 3, 8, 0, 0, 0, 2, 7},
      {"fourth wave: none", 2, 4, 9, 0, 0, 0, 2, 2},
      {"sixth wave: mini-bosses and the boosted roll", 2, 6, 11, 0, 1, 2, 8, 14},
  };
  for (const Case& c : cases) {
    RunSceneFixture f(RunSceneFixture::Setup{.playerLevel = c.playerLevel});
    f.Frames(2);
    const Placed p = SpawnWave(f, c.wave);
    EXPECT_EQ(p.ordinary, c.ordinary) << c.what;
    EXPECT_EQ(p.bosses, c.bosses) << c.what;
    EXPECT_GE(p.minis, c.minMinis) << c.what;
    EXPECT_LE(p.minis, c.maxMinis) << c.what;
    EXPECT_EQ(f.Gc().zombiesToKill, p.ordinary + p.bosses + p.minis) << c.what;
    EXPECT_GE(p.minLevel, c.minLevel) << c.what;
    EXPECT_LE(p.maxLevel, c.maxLevel) << c.what;
    EXPECT_TRUE(p.inSquare) << c.what;
    EXPECT_TRUE(p.distinctAndActive) << c.what;
  }
}

// A wave's size is one number in run.json: the run controller takes it from there, and the
// pools and spawn points are checked against it (a wave of 30 + 15 needs more than 72 zombies).
TEST(WaveSpawn, TheFirstWavesSizeIsOneNumberInRunJson) {
  struct Case {
    int zombieSpawnCount, playerLevel, wave, ordinary;
  };
  for (const Case& c : {Case{8, 1, 1, 9}, Case{8, 2, 4, 12}, Case{0, 2, 3, 3}}) {
    RunSceneFixture f(RunSceneFixture::Setup{
        .playerLevel = c.playerLevel,
        .files = {{"run.json", [n = c.zombieSpawnCount](nlohmann::ordered_json& j) {
                     j["GameController"]["zombieSpawnCount"] = n;
                   }}}});
    f.Frames(2);
    EXPECT_EQ(SpawnWave(f, c.wave).ordinary, c.ordinary) << c.zombieSpawnCount << " " << c.wave;
  }
}

// The last wave's extra: always one boss on level 1; from level 2 on, a coin toss between one
// boss and three to five mini-bosses, on top of zombieSpawnCount + wave ordinary zombies.
TEST(WaveSpawn, TheLastWaveIsABossOnLevelOneAndABossOrMiniBossesLater) {
  for (unsigned seed = 1; seed <= 8; ++seed) {
    RunSceneFixture f(RunSceneFixture::Setup{.playerLevel = 1, .seed = seed});
    f.Frames(2);
    const Placed p = SpawnWave(f, 5);
    EXPECT_EQ(p.ordinary, 10) << seed;
    EXPECT_EQ(p.bosses, 1) << seed;
    EXPECT_EQ(p.minis, 0) << seed;
  }
  int bossWaves = 0;
  std::set<int> miniCounts;
  for (unsigned seed = 1; seed <= 24; ++seed) {
    RunSceneFixture f(RunSceneFixture::Setup{.playerLevel = 2, .seed = seed});
    f.Frames(2);
    ASSERT_EQ(f.Gc().WinWave, 15);
    const Placed p = SpawnWave(f, 15);
    EXPECT_EQ(p.ordinary, 20) << seed;
    EXPECT_EQ(f.Gc().zombiesToKill, p.ordinary + p.bosses + p.minis) << seed;
    if (p.bosses == 1) {
      EXPECT_EQ(p.minis, 0) << seed;
      ++bossWaves;
    } else {
      EXPECT_EQ(p.bosses, 0) << seed;
      miniCounts.insert(p.minis);
    }
  }
  EXPECT_GT(bossWaves, 0);
  EXPECT_LT(bossWaves, 24);
  EXPECT_EQ(miniCounts, (std::set<int>{3, 4, 5}));
}

// Every sixth wave that is not the last adds one or two mini-bosses; the waves between none.
TEST(WaveSpawn, EverySixthWaveAddsOneOrTwoMiniBosses) {
  struct Case {
    int wave;
    std::set<int> minis;
  };
  for (const Case& c : {Case{5, {0}}, Case{6, {1, 2}}, Case{7, {0}}, Case{12, {1, 2}}}) {
    std::set<int> seen;
    for (unsigned seed = 1; seed <= 10; ++seed) {
      RunSceneFixture f(RunSceneFixture::Setup{.playerLevel = 2, .seed = seed});
      f.Frames(2);
      const Placed p = SpawnWave(f, c.wave);
      EXPECT_EQ(p.ordinary, 5 + c.wave) << c.wave;
      EXPECT_EQ(p.bosses, 0) << c.wave;
      seen.insert(p.minis);
    }
    EXPECT_EQ(seen, c.minis) << "wave " << c.wave;
  }
}

TEST(WaveSpawn, HitPointsGrowFromTheSecondWaveOn) {
  for (int wave : {1, 2}) {
    RunSceneFixture f;
    f.Frames(2);
    ZombieController& z = *f.Zm().PooledZombies.back();
    const int base = z.myHpBeforeInGameIncrease;
    SpawnWave(f, wave);
    if (wave == 1)
      EXPECT_EQ(z.myHpBeforeInGameIncrease, base) << "wave 1 keeps the run's start";
    else
      EXPECT_EQ(z.myHpBeforeInGameIncrease, ZombieRules::CalculateBaseFactor(base, 1, 2))
          << "once, before placement";
  }
}

// A last wave that is also a sixth one asks the mini-boss pools twice before switching any
// on, and may be handed one zombie twice: the wave counts each zombie once, so it can end.
TEST(WaveSpawn, OverlappingRequestsStillMakeAClearableWave) {
  for (unsigned seed = 1; seed <= 12; ++seed) {
    RunSceneFixture f(
        RunSceneFixture::Setup{.playerLevel = 2, .seed = seed, .edit = [](RunContent& c) {
                                 c.gameController.WinWave = 6;
                               }});
    f.Frames(2);
    const Placed p = SpawnWave(f, 6);
    EXPECT_TRUE(p.distinctAndActive) << seed;
    EXPECT_EQ(f.Gc().zombiesToKill, static_cast<int>(f.Gc().WaveZombies().size())) << seed;
    EXPECT_GE(p.bosses + p.minis, 2) << seed;
  }
}

// A wave zombie thrown down by a barrel (no hit points lost) will never be killed: it is taken
// off the count, so the rest of the wave still ends it.
TEST(WaveSpawn, AZombieBlastDownWithoutDamageLeavesTheCount) {
  RunSceneFixture f;
  f.Frames(2);
  GameController& gc = f.Gc();
  SpawnWave(f, 1);
  ASSERT_EQ(gc.zombiesToKill, 6);
  f.Frames(6);
  ObstacleHolder& barrel = *f.Zm().PooledBombObstacles.at(0);
  const ZombieController& victim = *gc.WaveZombies().front();
  barrel.ActivateMesh();
  barrel.GetTransform().SetPosition(victim.GetTransform().Position() + glm::vec3(0.5f, 0, 0));
  barrel.GetObject().SetActive(true);
  f.Frames(1);
  barrel.DoExplosion();
  f.Frames(2);
  EXPECT_GE(gc.zombiesLost, 1);
  EXPECT_EQ(gc.zombiesToKill, 6 - gc.zombiesLost - gc.kills);
}

TEST(WaveSpawn, ClosingTheOfferTwiceStartsOneWave) {
  RunSceneFixture f;
  f.Frames(2);
  GameController& gc = f.Gc();
  gc.TurnOffUpgradesPanel();
  f.Frames(3);
  gc.TurnOffUpgradesPanel();
  f.Seconds(0.5f);
  EXPECT_EQ(gc.zombiesToKill, 6);
  int active = 0;
  for (ZombieController* z : f.Zm().PooledZombies) active += z->GetObject().ActiveSelf() ? 1 : 0;
  EXPECT_EQ(active, 6);
}

// The car dies among the wave's zombies and its own blast throws them down. That is no kill and
// clears nothing: the wreck stands, the wave number stays, and no refuel, puzzle or weapon comes
// back behind the defeat panel, however the player taps.
TEST(WaveFight, ALostWaveStaysLostBehindTheDefeatPanel) {
  dh::Input::Reset();
  RunSceneFixture f(RunSceneFixture::Setup{.playerLevel = 2, .edit = [](RunContent& c) {
                                             // Harmless guns: every zombie of the wave reaches the
                                             // car.
                                             for (auto& w : c.mainWeapons) w.myDamage = 0;
                                             for (auto& car : c.cars) car.CarHP = 400;
                                           }});
  GameController& gc = f.Gc();
  ASSERT_TRUE(ReachCardOffer(f));
  f.Seconds(0.5f);
  TapButton(f, "SkipButton");
  ASSERT_FALSE(gc.CG_Upgrades_Panels->GetObject().ActiveSelf());
  ASSERT_TRUE(RunUntil(f, 60.0f, [&] { return f.Car().carIsDestroyed; }));
  const int toKill = gc.zombiesToKill;
  EXPECT_EQ(toKill, 6) << "no zombie was killed";
  const float carX = f.Car().GetTransform().Position().x;
  const std::string title = gc.WaveTitleText->GetText();
  f.Frames(3);
  int down = 0;
  for (const ZombieController* z : gc.WaveZombies()) down += z->GetObject().Layer() == 7;
  EXPECT_EQ(down, 6) << "the blast threw the whole wave down";

  bool weaponOn = false, moved = false;
  for (int i = 0; i < 60 * 45; ++i) {
    // A player hammering the screen, above the result panel's button.
    if (i % 30 == 0) Tap(f, {540.0f, 120.0f});
    f.Frames(1);
    weaponOn |= AnyWeaponOn(f.Car());
    moved |= f.Car().speed != 0.0f || f.Car().GetTransform().Position().x != carX;
  }
  EXPECT_EQ(std::string(RunOutcome::result), "loss");
  EXPECT_FALSE(weaponOn);
  EXPECT_FALSE(moved);
  EXPECT_FALSE(gc.isDrive);
  EXPECT_EQ(gc.zombiesToKill, 6);
  EXPECT_EQ(gc.wavesCleared, 0);
  EXPECT_EQ(gc.waveValue, 1);
  EXPECT_EQ(gc.WaveTitleText->GetText(), title);
  EXPECT_EQ(gc.gasCanHandovers, 1);
  EXPECT_EQ(gc.puzzlesPlayed, 1);
  EXPECT_FALSE(gc.RoboArm->isActive);
  nlohmann::ordered_json r = RunReport(f.Scene(), 0);
  AddRunEndReport(r, &f.Scene());
  EXPECT_EQ(r["wavesCleared"], 0);
  EXPECT_EQ(r["zombiesLost"], 0);
  EXPECT_EQ(r["waveAtEnd"], 1);
  EXPECT_EQ(r["fightAtEnd"], true);
  EXPECT_EQ(r["car"]["speed"], 0.0);
}

// Driven into the barrier mid-drive: the tank still runs dry, but no refuel or puzzle follows.
TEST(WaveFight, ABarrierLossEndsTheDriveForGood) {
  dh::Input::Reset();
  RunSceneFixture f(RunSceneFixture::Setup{.playerLevel = 2,
                                           .edit = [](RunContent& c) { c.barrierAhead = 40.0f; }});
  GameController& gc = f.Gc();
  ASSERT_TRUE(RunUntil(f, 10.0f, [&] { return RunOutcome::result != nullptr; }));
  EXPECT_EQ(std::string(RunOutcome::result), "loss");
  EXPECT_FALSE(f.Car().carIsDestroyed) << "the barrier, not the zombies";
  bool weaponOn = false, moving = false;
  for (int i = 0; i < 60 * 30; ++i) {
    if (i % 30 == 0) Tap(f, {540.0f, 120.0f});
    f.Frames(1);
    weaponOn |= AnyWeaponOn(f.Car());
    moving |= f.Car().speed != 0.0f;
  }
  EXPECT_FALSE(weaponOn);
  EXPECT_FALSE(moving);
  EXPECT_EQ(gc.gasCanHandovers, 0);
  EXPECT_EQ(gc.puzzlesPlayed, 0);
  EXPECT_FALSE(gc.RoboArm->isActive);
  EXPECT_FALSE(gc.CG_Upgrades_Panels->GetObject().ActiveSelf());
}
