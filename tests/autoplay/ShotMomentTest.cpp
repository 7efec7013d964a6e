// The moments a picture waits for, told by the run's state: each comes when its screen is
// there to be seen, not a frame before (a panel still fading, the reveal at a scene's start, a
// boss still at the far edge of its wave) nor after it has gone.
#include <gtest/gtest.h>

#include "autoplay/ShotMoment.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/ui/ScreenTransition.h"
#include "platform/ui/UIGroup.h"
#include "run/RunSceneFixture.h"
#include "run/TimeScaleManager.h"
#include "settings/TransitionManager.h"
#include "zombies/ZombieController.h"

namespace {

ShotMoment Moment(const char* text) {
  ShotMoment m;
  std::string error;
  EXPECT_TRUE(ShotMoment::Parse(text, m, error)) << text << ": " << error;
  return m;
}

// Frames until `moment` holds (at most `limit`); the number run, or -1.
int FramesUntil(RunSceneFixture& f, const ShotMoment& moment, int limit) {
  for (int i = 1; i <= limit; ++i) {
    f.Frames(1);
    if (moment.Reached(&f.Scene())) return i;
  }
  return -1;
}

}  // namespace

TEST(ShotMoment, ReadsANameAndTheSecondsAfterIt) {
  struct Good {
    const char* text;
    ShotMoment::Kind kind;
    double after;
  };
  for (const Good& g :
       {Good{"menu", ShotMoment::Kind::Menu, 0.0}, Good{"boss+0.5", ShotMoment::Kind::Boss, 0.5},
        Good{"give-up+12", ShotMoment::Kind::GiveUp, 12.0},
        Good{"transition+3600", ShotMoment::Kind::Transition, 3600.0}}) {
    const ShotMoment m = Moment(g.text);
    EXPECT_EQ(m.kind, g.kind) << g.text;
    EXPECT_EQ(m.afterSec, g.after) << g.text;
    EXPECT_EQ(m.Text(), g.text);
  }
  struct Bad {
    const char* text;
    const char* said;
  };
  for (const Bad& b : {Bad{"figth", "'figth' not in {menu,drive,puzzle,drop,offer,fight,boss,"},
                       Bad{"", "not in {"}, Bad{"+2", "not in {"}, Bad{"Fight", "not in {"},
                       Bad{"fight+", "a number from 0 to 3600"}, Bad{"fight+-1", "from 0 to 3600"},
                       Bad{"fight+1e2", "from 0 to 3600"}, Bad{"fight+3600.5", "from 0 to 3600"},
                       Bad{"fight+nan", "from 0 to 3600"}, Bad{"fight+ 2", "from 0 to 3600"},
                       Bad{"fight+2+1", "from 0 to 3600"},
                       Bad{"averyveryverylongname", "'averyvery...' not in"}}) {
    ShotMoment m;
    std::string error;
    EXPECT_FALSE(ShotMoment::Parse(b.text, m, error)) << b.text;
    EXPECT_NE(error.find(b.said), std::string::npos) << b.text << ": " << error;
    EXPECT_LE(error.size(), 100u) << "one line with the option's name in front";
  }
}

// A scene opens behind its transition, which passes half-covered on the way; only a scene
// change's transition is the moment.
TEST(ShotMoment, TheTransitionIsAScenesLeavingNotItsOpening) {
  RunSceneFixture f;
  const ShotMoment transition = Moment("transition");
  EXPECT_EQ(FramesUntil(f, transition, 90), -1) << "the reveal at the scene's start";
  f.Gc().ShowYouLose();
  ASSERT_NE(FramesUntil(f, Moment("loss"), 600), -1);
  f.Gc().LoadMainMenu();
  const int frames = FramesUntil(f, transition, 120);
  ASSERT_NE(frames, -1);
  const float covered = TransitionManager::Instance->Transition->Progress();
  EXPECT_GT(covered, 0.0f);
  EXPECT_LE(covered, 0.5f);
  // A frame earlier it was less than half covered: the moment is the first frame past half.
  EXPECT_GT(covered,
            0.5f - 1.0f / 60.0f / (TransitionManager::Instance->Duration() * 0.5f) - 1e-4f);
}

// A pause and the give-up that follows it both stand the game still; the pause's moment is
// over once the run is given up, and the give-up's comes once its panel is whole.
TEST(ShotMoment, PausedUntilGivenUpThenTheResultOnceItsPanelIsWhole) {
  RunSceneFixture f;
  f.Frames(60);
  const ShotMoment paused = Moment("paused"), givenUp = Moment("give-up");
  EXPECT_FALSE(paused.Reached(&f.Scene()));
  TimeScaleManager::Current->PauseGame();
  f.Frames(1);
  EXPECT_TRUE(paused.Reached(&f.Scene()));
  EXPECT_FALSE(Moment("drive").Reached(&f.Scene())) << "the car stands still while paused";

  TimeScaleManager::Current->GoToMenu();
  f.Frames(1);
  EXPECT_FALSE(paused.Reached(&f.Scene()));
  EXPECT_FALSE(givenUp.Reached(&f.Scene())) << "its panel is only fading in";
  ASSERT_NE(FramesUntil(f, givenUp, 120), -1);
  EXPECT_EQ(dh::UIGroup::AlphaAt(f.Gc().CG_CanvasHolder->GetObject()), 1.0f);
  EXPECT_TRUE(f.Gc().canLoadMenu);
  EXPECT_FALSE(paused.Reached(&f.Scene()));
  EXPECT_FALSE(Moment("loss").Reached(&f.Scene())) << "given up is not lost";
}

// The boss is placed with its wave at the far edge of the fight; its moment comes once it has
// walked near enough to stand out, in the camera's view, and is over when it falls.
TEST(ShotMoment, TheBossComesNearAndInViewAndIsGoneOnceItFalls) {
  RunSceneFixture f;
  f.Frames(30);
  GameController& gc = f.Gc();
  gc.waveValue = gc.WinWave;  // level 1's last wave brings its boss
  gc.TurnOffUpgradesPanel();
  const ShotMoment boss = Moment("boss");
  f.Frames(30);
  ASSERT_TRUE(Moment("fight").Reached(&f.Scene()));
  ZombieController* big = nullptr;
  for (ZombieController* z : gc.WaveZombies())
    if (z->MyType == ZombieTypes::Boss) big = z;
  ASSERT_NE(big, nullptr);
  const auto distance = [&] {
    return glm::distance(big->GetTransform().Position(), gc.Car->GetTransform().Position());
  };
  ASSERT_GT(distance(), 36.0f) << "placed far";
  EXPECT_FALSE(boss.Reached(&f.Scene()));

  ASSERT_NE(FramesUntil(f, boss, 60 * 60), -1);
  EXPECT_LE(distance(), 35.0f);
  EXPECT_GT(distance(), 34.0f) << "the first frame it is near enough";
  const glm::vec3 s =
      gc.Cam3D->WorldToScreenPoint(big->GetTransform().Position() + glm::vec3(0, 1, 0));
  EXPECT_GT(s.z, 0.0f);
  EXPECT_GE(s.x, 0.0f);
  EXPECT_LE(s.x, float(dh::Screen::width));
  EXPECT_GE(s.y, 0.0f);
  EXPECT_LE(s.y, float(dh::Screen::height));

  big->DealDMG(big->myHP);
  f.Frames(1);
  EXPECT_FALSE(boss.Reached(&f.Scene()));
}
