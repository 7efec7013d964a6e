/*
 * Checks how a camera maps world points to pixels and back, which layers it draws and which camera
 * counts as the main one. Each test builds its own UIScene and puts cameras into it through
 * MakeCamera. The expected pixels are worked out by hand for a 1080x1920 screen with its origin at
 * the bottom left. A screen point also carries the depth along the camera's forward axis in z,
 * which is what lets it be turned back into a world point.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Layers.h"
#include "platform/render/Camera.h"
#include "platform/ui/UITestScene.h"

using namespace dh;
using uitest::UIScene;

namespace {

// Angles are in degrees, x for pitch and y for yaw: {0, 90, 0} looks along +X and {30, 0, 0} tips
// the nose down.
Camera& MakeCamera(UIScene& ui, CameraDef def, glm::vec3 pos, glm::vec3 euler = {0, 0, 0},
                   const char* name = "cam") {
  auto& o = ui.S().CreateObject(name);
  o.GetTransform().SetPosition(pos);
  o.GetTransform().SetEulerAngles(euler);
  return o.Add<Camera>(def);
}

// x and y are pixels and get a hundredth of slack; z is a depth in world units and is held
// tighter.
void ExpectPoint(glm::vec3 got, glm::vec3 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-2f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-2f) << what;
  EXPECT_NEAR(got.z, want.z, 1e-3f) << what;
}

}  // namespace

TEST(Camera, PerspectiveWorldToScreenInFrontAndBehind) {
  UIScene ui;
  const float t = std::tan(glm::radians(30.0f));  // half of the 60 degree view, per unit depth
  struct Case {
    const char* what;
    glm::vec3 camPos, camEuler, world, screen;
  };
  // 0.5625 is 1080 / 1920, the width of the view as a share of its height. At depth 10 the view
  // reaches 10 * t = 5.77 up and 5.77 * 0.5625 = 3.25 to the right, so those points land on y 1920
  // and x 1080.
  const Case cases[] = {
      {"straight ahead", {0, 0, 0}, {0, 0, 0}, {0, 0, 10}, {540, 960, 10}},
      {"top edge", {0, 0, 0}, {0, 0, 0}, {0, 10 * t, 10}, {540, 1920, 10}},
      {"right edge: +X is screen right",
       {0, 0, 0},
       {0, 0, 0},
       {10 * t * 0.5625f, 0, 10},
       {1080, 960, 10}},
      {"moved camera", {5, 2, -3}, {0, 0, 0}, {5, 2, 7}, {540, 960, 10}},
      {"yawed 90: looks along +X, right is -Z",
       {0, 0, 0},
       {0, 90, 0},
       {10, 0, -10 * t * 0.5625f},
       {1080, 960, 10}},
      {"pitched 30: nose down",
       {0, 0, 0},
       {30, 0, 0},
       {0, -5, 10 * std::cos(glm::radians(30.0f))},
       {540, 960, 10}},
  };
  for (const Case& c : cases) {
    Camera& cam = MakeCamera(ui, {.fieldOfView = 60}, c.camPos, c.camEuler);
    ExpectPoint(cam.WorldToScreenPoint(c.world), c.screen, c.what);
    cam.GetObject().SetActive(false);
  }

  Camera& cam = MakeCamera(ui, {.fieldOfView = 60}, {0, 0, 0});
  EXPECT_NEAR(cam.WorldToScreenPoint({0, 0, -10}).z, -10.0f, 1e-4f) << "behind: negative depth";
  EXPECT_LT(cam.WorldToScreenPoint({3, 4, -0.5f}).z, 0.0f) << "just behind, off-axis";
  // The depth is along the forward axis, not the distance.
  EXPECT_NEAR(cam.WorldToScreenPoint({6, 0, 8}).z, 8.0f, 1e-4f);
  // Pixels follow the current screen size.
  Screen::SetResolution(540, 960);
  // Both sides halve, so the point that was at (540, 1920) is now at (270, 960); the depth stays
  // 10.
  ExpectPoint(cam.WorldToScreenPoint({0, 10 * t, 10}), {270, 960, 10}, "smaller screen, top edge");
}

TEST(Camera, OrthographicWorldToScreen) {
  UIScene ui;
  Camera& cam = MakeCamera(
      ui, {.projection = CameraProjection::Orthographic, .orthographicSize = 5}, {0, 0, -10});
  // The camera stands at z -10, so a point at z 0 has depth 10 and one at z 90 has depth 100.
  ExpectPoint(cam.WorldToScreenPoint({0, 0, 0}), {540, 960, 10}, "centre");
  ExpectPoint(cam.WorldToScreenPoint({5 * 0.5625f, 5, 0}), {1080, 1920, 10}, "top-right corner");
  ExpectPoint(cam.WorldToScreenPoint({5 * 0.5625f, 5, 90}), {1080, 1920, 100},
              "no perspective shrink");
  // Behind an orthographic camera a point keeps its place on screen; only the depth tells.
  ExpectPoint(cam.WorldToScreenPoint({-5 * 0.5625f, -5, -20}), {0, 0, -10}, "behind");
  // The size is half the view's height. At 10, a point 5 up is halfway from the centre to the top:
  // 960 + 960 / 2 = 1440, and likewise 540 + 540 / 2 = 810 across.
  cam.SetOrthographicSize(10);
  ExpectPoint(cam.WorldToScreenPoint({5 * 0.5625f, 5, 0}), {810, 1440, 10}, "larger size");
}

TEST(Camera, ScreenToWorldUndoesWorldToScreen) {
  UIScene ui;
  Camera& persp = MakeCamera(ui, {.fieldOfView = 40}, {3, 7, -12}, {20, -35, 0}, "persp");
  Camera& ortho =
      MakeCamera(ui, {.projection = CameraProjection::Orthographic, .orthographicSize = 8},
                 {1, 2, 3}, {0, 90, 0}, "ortho");
  // The orthographic camera looks along +X from x 1, so the points at x 0 and x -6 lie behind it,
  // at depths -1 and -7. The way back must therefore accept negative depths too.
  for (Camera* cam : {&persp, &ortho})
    for (glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(4, -2, 9), glm::vec3(-6, 3, 1)}) {
      glm::vec3 back = cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p));
      EXPECT_NEAR(glm::distance(back, p), 0.0f, 1e-3f) << cam->GetObject().Name();
    }
}

TEST(Camera, ClipSpaceIsOpenGLs) {
  UIScene ui;
  Camera& cam = MakeCamera(ui, {.nearClip = 1, .farClip = 100}, {0, 0, 0});
  glm::mat4 vp = cam.ProjectionMatrix() * cam.ViewMatrix();
  auto ndcZ = [&](float depth) {
    glm::vec4 c = vp * glm::vec4(0, 0, depth, 1);
    return c.z / c.w;
  };
  // OpenGL's depth range runs from -1 at the near plane to 1 at the far one; a projection built
  // for a 0 to 1 range would give 0 here.
  EXPECT_NEAR(ndcZ(1), -1.0f, 1e-4f);
  EXPECT_NEAR(ndcZ(100), 1.0f, 1e-4f);
}

TEST(Camera, CullingMaskSelectsLayers) {
  UIScene ui;
  EXPECT_EQ(Layers::Mask({8, 9}), (1u << 8) | (1u << 9));
  EXPECT_EQ(Layers::MaskOf("UI"), 1u << 5);
  EXPECT_EQ(Layers::NameToLayer("Default"), 0);
  EXPECT_EQ(Layers::NameToLayer("Nope"), -1);
  // Shifting a 32-bit value by 32 or by -1 is undefined in C++, so layers outside 0 to 31 must
  // yield an empty mask. The -1 for an unknown name then selects no layer.
  EXPECT_EQ(Layers::Bit(32), 0u);
  EXPECT_EQ(Layers::Bit(-1), 0u);

  Camera& cam = MakeCamera(ui, {}, {0, 0, 0});
  auto& car = ui.S().CreateObject("car");
  car.SetLayer(8);
  auto& panel = ui.S().CreateObject("panel");
  panel.SetLayer(Layers::kUI);
  EXPECT_TRUE(cam.Draws(car));
  EXPECT_TRUE(cam.Draws(panel));
  // The run's end leaves only the UI layer.
  cam.SetCullingMask(Layers::MaskOf("UI"));
  EXPECT_FALSE(cam.Draws(car));
  EXPECT_TRUE(cam.Draws(panel));
  cam.SetCullingMask(Layers::kEverything & ~Layers::Bit(Layers::kUI));
  EXPECT_TRUE(cam.Draws(car));
  EXPECT_FALSE(cam.Draws(panel));
}

TEST(Camera, MainIsTheFirstEnabledTaggedCameraElseTheFirstEnabled) {
  UIScene ui;
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera& first = MakeCamera(ui, {}, {0, 0, 0}, {0, 0, 0}, "first");
  Camera& tagged = MakeCamera(ui, {}, {0, 0, 0}, {0, 0, 0}, "tagged");
  tagged.GetObject().SetTag("MainCamera");
  EXPECT_EQ(Camera::Main(), &tagged);
  // Disabling the component and deactivating its object both take a camera out of the choice, and
  // the answer follows the state at the time of the call.
  tagged.SetEnabled(false);
  EXPECT_EQ(Camera::Main(), &first);
  first.GetObject().SetActive(false);
  EXPECT_EQ(Camera::Main(), nullptr);
  tagged.SetEnabled(true);
  EXPECT_EQ(Camera::Main(), &tagged);
}
