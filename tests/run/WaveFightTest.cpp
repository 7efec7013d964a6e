#include <gtest/gtest.h>

#include <set>

#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIGroup.h"
#include "run/RunReport.h"
#include "puzzle/RoboArmController.h"
#include "run/RunSceneFixture.h"
#include "weapons/WeaponController.h"
#include "zombies/ZombieController.h"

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
  std::cout << r.dump(1) << "\n";
}
