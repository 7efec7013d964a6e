// The run scene drawn as a player sees it: in this process through the renderer, and as the
// program's --screenshot writes it, under the test's own display.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "DrawFixture.h"
#include "platform/core/DataDir.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "progress/SaveDataManager.h"
#include "run/GameController.h"
#include "scenes/RunScene.h"
#include "support/Program.h"
#include "support/TempFolder.h"
#include "vehicle/CarMovement.h"

namespace fs = std::filesystem;
using namespace dh;

namespace {

// The game program in a window on the test's display, which it inherits.
program::Result Program(const std::string& args, const TempFolder& data) {
  TestDisplay::Get();
  return program::Game(args, {.dataDir = data.path.string()});
}

// The road ahead of the car, where it lies on screen: the middle and both lanes.
std::array<glm::vec2, 3> RoadAhead(const Camera& cam, const CarMovement& car) {
  const glm::vec3 c = car.GetTransform().Position();
  std::array<glm::vec2, 3> points;
  const float across[3] = {0.0f, 2.5f, -2.5f};
  for (int i = 0; i < 3; ++i)
    points[i] = glm::vec2(cam.WorldToScreenPoint(c + glm::vec3(9.0f, 0.0f, across[i])));
  return points;
}

}  // namespace

TEST(RunSceneDrawing, RoadCarAndHudShowAndTheUiOnlyMaskHidesTheWorld) {
  TempFolder dir("draw");
  SaveDataManager::ResetToDefaults();
  {
    WindowedScene w(
        {.build = [](SceneBuild& b) { BuildRunScene(b); }, .dataDir = dir.path, .quietLog = true});
    ASSERT_TRUE(w.Ready());
    w.Frames(150);  // the car is on its way
    ASSERT_NE(GameController::Instance, nullptr);
    Camera& cam = *GameController::Instance->Cam3D;
    CarMovement& car = *GameController::Instance->Car;
    Picture p = w.Shot();

    for (glm::vec2 road : RoadAhead(cam, car))
      EXPECT_TRUE(Greyish(p.At(road))) << "asphalt at " << road.x << "," << road.y;
    // Just inside the back of the body, which faces the camera.
    const glm::vec3 back = car.GetTransform().Position() + glm::vec3(-2.0f, 0.7f, 0.5f);
    const glm::ivec3 body = p.At(glm::vec2(cam.WorldToScreenPoint(back)));
    EXPECT_TRUE(body.r > body.g + 40 && body.r > body.b + 40) << "the car's orange body";
    const UIRect hp = GameController::Instance->HUD_STATS->GetObject()
                          .FindChild("HpSlider")
                          ->Get<RectTransform>()
                          ->ScreenRect();
    EXPECT_GT(p.Count(hp.min, hp.Max(), Reddish), int(hp.size.x * hp.size.y) / 3) << "the HP bar";
    EXPECT_GT(p.Count(hp.min, hp.Max(), Whitish), 30) << "its K/M text";
    EXPECT_GT(p.DistinctColours({0, 0}, {540, 960}), 300) << "a picture, not a few flat colours";
    EXPECT_GT(w.renderer->Stats().meshInstances, 40);

    // The result panel keeps the 3D camera on, drawing only the UI layer.
    cam.SetCullingMask(Layers::MaskOf("UI"));
    w.Frames(1);
    Picture hidden = w.Shot();
    for (glm::vec2 road : RoadAhead(cam, car))
      EXPECT_TRUE(SkyLike(hidden.At(road))) << "no road at " << road.x << "," << road.y;
    EXPECT_EQ(w.renderer->Stats().meshInstances, 0);
    EXPECT_GT(hidden.Count(hp.min, hp.Max(), Reddish), int(hp.size.x * hp.size.y) / 3)
        << "the HUD stays";
  }
}

TEST(RunSceneDrawing, ProgramScreenshotShowsTheRoadUnderTheHud) {
  TempFolder dir("draw");
  const fs::path shot = dir.path / "shot.png";
  const program::Result run =
      Program("--scene run --frames 180 --seed 5 --screenshot '" + shot.string() + "'", dir);
  ASSERT_EQ(run.code, 0) << run.out;
  const std::string& out = run.out;

  int width = 0, height = 0, channels = 0;
  stbi_uc* data = stbi_load(shot.c_str(), &width, &height, &channels, 3);
  ASSERT_NE(data, nullptr) << "no PNG at " << shot << "\n" << out;
  Picture p{width, height,
            std::vector<std::uint8_t>(data, data + std::size_t(width) * std::size_t(height) * 3)};
  stbi_image_free(data);
  // A fresh save holds medium quality, which draws the 540x960 window at 1/1.4 of its size
  // (rounded half to even), as it does from the menu.
  ASSERT_EQ(width, 386);
  ASSERT_EQ(height, 686);
  const float k = 386.0f / 540.0f;

  // Screen rows count from the bottom: the HUD's bars and texts stand in the top quarter, the
  // road runs up the middle of the lower half.
  const glm::vec2 hudMin = glm::vec2{0.0f, 720.0f} * k, hudMax = glm::vec2{540.0f, 960.0f} * k;
  const glm::vec2 roadMin = glm::vec2{200.0f, 250.0f} * k, roadMax = glm::vec2{340.0f, 450.0f} * k;
  EXPECT_GT(p.DistinctColours(hudMin, hudMax), 50) << "the HUD region is drawn";
  EXPECT_GT(p.Count(hudMin, hudMax, Whitish), 50) << "its texts";
  const int road = p.Count(roadMin, roadMax, Greyish);
  EXPECT_GT(road, int((roadMax.x - roadMin.x) * (roadMax.y - roadMin.y)) / 2)
      << "the road region is asphalt";
  EXPECT_GT(p.DistinctColours(roadMin, roadMax), 20) << "lit and shaded, not one flat colour";
  EXPECT_GT(p.DistinctColours({0, 0}, {386, 686}), 300);
}

// Without --screenshot the window plays on real time (at the frame-rate cap) and the program
// ends cleanly when its frames are up, as when the player closes the window.
TEST(RunSceneDrawing, ProgramPlaysInTheWindowOnRealTimeAndEndsCleanly) {
  TempFolder dir("draw");
  const program::Result run = Program("--scene run --frames 30", dir);
  EXPECT_EQ(run.code, 0) << run.out;
  EXPECT_GT(run.seconds, 0.4) << "30 frames at 60 a second take half a second";
}
