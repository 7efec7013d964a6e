/*
 * Plays the run scene with a fixed seed until the robot arm becomes active, taps once, lets the
 * drop run and checks one screenshot by colour. World positions of the balls and the bucket are
 * projected through the puzzle camera, and pixels are counted around the resulting screen points.
 * The controllers are reached through their static instances, so the projections must happen while
 * the scene is alive.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "DrawFixture.h"
#include "platform/core/DataDir.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Screenshot.h"
#include "progress/SaveDataManager.h"
#include "puzzle/BallHolder.h"
#include "puzzle/DisableBall.h"
#include "puzzle/GameManager.h"
#include "puzzle/RoboArmController.h"
#include "run/GameController.h"
#include "scenes/RunScene.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using namespace dh;

namespace {

// Where the puzzle camera shows a world point.
glm::vec2 OnScreen(const glm::vec3& world) {
  const Camera& cam = *GameController::Instance->CameraObject2D->Get<Camera>();
  return glm::vec2(cam.WorldToScreenPoint(world));
}

bool BallColour(glm::ivec3 c) { return c.r > 200 && c.g > 150 && c.b < 120; }
// Dark and clearly blue: (30, 40, 60) passes, while a grey (60, 60, 60) fails because blue must
// exceed red by more than 20.
bool BoardColour(glm::ivec3 c) { return c.b > c.r + 20 && c.b < 120 && c.r < 80; }

}  // namespace

// The board mid-drop as a player sees it: the 3D view gone, the board filling the screen,
// balls falling from the arm, the bucket at the bottom. DEADHAUL_PUZZLE_SHOT=file.png keeps
// the picture.
TEST(PuzzleDrawing, BoardMidDropShowsBallsArmAndBucket) {
  TempFolder dir("puzzle-draw");
  SaveDataManager::ResetToDefaults();
  Input::Reset();
  {
    WindowedScene w({.build = [](SceneBuild& b) { BuildRunScene(b); },
                     .dataDir = dir.path,
                     .seed = 3,
                     .quietLog = true});
    ASSERT_TRUE(w.Ready());
    GameController& gc = *GameController::Instance;
    // The drive there is not what this looks at: it runs undrawn.
    w.engine.SetDrawHook(nullptr);
    // Gives up after 2400 frames, so a run that never reaches the puzzle fails the assertion below
    // instead of hanging.
    for (int i = 0; i < 60 * 40 && !gc.RoboArm->isActive; ++i) w.Frames(1);
    ASSERT_TRUE(gc.RoboArm->isActive);
    // Drawing has to be back before the tap, or the screenshot would not show the drop.
    w.engine.SetDrawHook([&w] {
      w.renderer->SetOutput(w.window->GameViewport());
      w.renderer->Draw(*w.engine.ActiveScene());
    });
    Input::PointerDown({270.0f, 480.0f});
    // One frame passes between press and release, so the game gets to see the pointer held down.
    w.Frames(1);
    Input::PointerUp({270.0f, 480.0f});
    w.Frames(50);
    Picture p = w.Shot();
    if (const char* keep = std::getenv("DEADHAUL_PUZZLE_SHOT"))
      Screenshot::WritePng(keep, p.width, p.height, p.rgb);

    EXPECT_FALSE(gc.Cam3D->Enabled());
    EXPECT_GT(p.Count({0, 0}, {540, 960}, BoardColour), 540 * 960 / 3)
        << "the board fills the view";
    int ballsSeen = 0, ballsOn = 0;
    for (const BallHolder* b : GameManager::Instance->Balls) {
      if (!b->GetObject().ActiveSelf() || !b->Visual01->ActiveSelf()) continue;
      ++ballsOn;
      const glm::vec2 at = OnScreen(b->GetTransform().Position());
      // The box is 6 by 6 pixels, about 36 in all, and more than 10 must be ball coloured for the
      // ball to count as seen.
      ballsSeen += p.Count(at - glm::vec2(3.0f), at + glm::vec2(3.0f), BallColour) > 10 ? 1 : 0;
    }
    EXPECT_GT(ballsOn, 0);
    // Multiplied before the integer division: with 10 balls on the board, 30 / 4 asks for at least
    // 7 seen.
    EXPECT_GE(ballsSeen, ballsOn * 3 / 4) << ballsOn << " balls on the board";
    const glm::vec2 bucket = OnScreen(gc.BucketHolder->GetTransform().Position());
    // A 200 by 20 strip, about 4000 pixels, of which over a quarter must be yellow.
    EXPECT_GT(p.Count(bucket - glm::vec2(100, 10), bucket + glm::vec2(100, 10),
                      [](glm::ivec3 c) { return c.r > 180 && c.g > 140 && c.b < 100; }),
              1000)
        << "the yellow bucket";
  }
}
