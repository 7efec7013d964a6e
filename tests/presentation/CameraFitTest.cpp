/*
 * Checks that the two camera fitters keep the reference width in view by widening their cameras on
 * screens taller than 1080 x 1920. Each test builds the cameras in an empty scene, sets a
 * resolution and runs frames, since the fit is applied while the scene runs.
 */
#include <gtest/gtest.h>

#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "presentation/CamResize.h"
#include "presentation/PerspectiveCameraResize.h"
#include "support/EmptySceneFixture.h"

namespace {

// Pointers into the fixture's scene, which owns the cameras, so they are valid only as long as the
// fixture.
struct Cameras {
  dh::Camera* ortho;
  dh::Camera* main;
  CamResize* fit;
};

Cameras Build(EmptySceneFixture& f) {
  dh::SceneObject& mainObj = f.Make("Main Camera");
  mainObj.SetTag("MainCamera");
  dh::Camera& main = mainObj.Add<dh::Camera>();
  mainObj.Add<PerspectiveCameraResize>();
  dh::SceneObject& orthoObj = f.Make("Board Camera");
  dh::Camera& ortho =
      orthoObj.Add<dh::Camera>(dh::CameraDef{.projection = dh::CameraProjection::Orthographic});
  // Added switched off so that the camera field is set before its first activation.
  orthoObj.SetActive(false);
  CamResize& fit = orthoObj.Add<CamResize>();
  fit.myCam = &ortho;
  orthoObj.SetActive(true);
  return {&ortho, &main, &fit};
}

}  // namespace

TEST(CameraFit, ReferenceWidthStaysVisibleOnEveryScreenShape) {
  struct Case {
    int width, height;
    float orthoSize, fov;
  };
  // On 1080 x 2400 both values grow by 2400 / 1920 = 1.25, from 10 to 12.5 and from 60 to 75.
  // Wider shapes keep the reference values and do not shrink them.
  for (Case c : {Case{1080, 1920, 10.0f, 60.0f}, Case{1080, 2400, 12.5f, 75.0f},
                 Case{1920, 1080, 10.0f, 60.0f}, Case{800, 600, 10.0f, 60.0f}}) {
    EmptySceneFixture f;
    dh::Screen::SetResolution(c.width, c.height);
    Cameras cams = Build(f);
    f.Frames(1);
    EXPECT_NEAR(cams.ortho->OrthographicSize(), c.orthoSize, 1e-4f) << c.width << "x" << c.height;
    EXPECT_NEAR(cams.main->FieldOfView(), c.fov, 1e-4f) << c.width << "x" << c.height;
  }
}

TEST(CameraFit, WindowResizedWhileRunningFitsAgain) {
  EmptySceneFixture f;
  Cameras cams = Build(f);
  f.Frames(2);
  EXPECT_NEAR(cams.main->FieldOfView(), 60.0f, 1e-4f);
  // The fit has already run for the old size, so the next frame has to notice the change by
  // itself.
  dh::Screen::SetResolution(1080, 2400);
  f.Frames(1);
  EXPECT_NEAR(cams.ortho->OrthographicSize(), 12.5f, 1e-4f);
  EXPECT_NEAR(cams.main->FieldOfView(), 75.0f, 1e-4f);
}

TEST(CameraFit, OrthographicFitWithoutACameraDoesNothing) {
  EmptySceneFixture f;
  dh::Screen::SetResolution(1080, 2400);
  f.Make("Fit").Add<CamResize>();
  f.Frames(3);  // no camera to fit, and no crash
  SUCCEED();
}
