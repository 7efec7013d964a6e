#include <gtest/gtest.h>

#include <set>

#include "platform/core/SceneObject.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIGroup.h"
#include "run/RunReport.h"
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

}  // namespace

TEST(WaveFight, TheCarsWeaponsClearWaveOneAndTheCarDrivesOn) {
  RunSceneFixture f;
  GameController& gc = f.Gc();
  ASSERT_TRUE(RunUntil(f, 20.0f, [&] { return gc.gasCanHandovers == 1; }));
  gc.TurnOffUpgradesPanel();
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
