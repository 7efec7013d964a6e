// Cameras that draw into a picture the UI shows (CameraDef::targetPicture), on a real OpenGL
// context: the picture shows what the camera sees inside the image's rounded rectangle and
// nothing of the screen around it, it is drawn only while shown, a camera that draws once
// keeps its picture until refreshed, and such a camera is never the main one.
#include <gtest/gtest.h>

#include "DrawFixture.h"
#include "platform/core/Layers.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PictureLibrary.h"
#include "platform/ui/RectTransform.h"

using namespace dh;

namespace {

// A red box in front of a camera with a blue clear colour (no sky) that draws into a
// picture, and an image showing that picture on a dark backdrop.
struct PictureStage {
  PictureId picture = kNoPicture;
  Camera* camera = nullptr;
  SceneObject* box = nullptr;
  SceneObject* image = nullptr;

  PictureStage(Scene& s, bool drawOnce, const char* name) {
    picture = PictureLibrary::Register(
        name, PictureDef{.shape = PictureShape::CameraView, .cornerRadius = 0.2f});
    SceneObject& cam = s.CreateObject("Picture Camera");
    cam.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    camera = &cam.Add<Camera>(CameraDef{.fieldOfView = 40.0f,
                                        .clearColor = {0.1f, 0.2f, 0.9f, 1.0f},
                                        .sky = false,
                                        .targetPicture = picture,
                                        .aspect = 1.0f,
                                        .drawOnce = drawOnce});
    box = &s.CreateObject("Box");
    box->Add<MeshRenderer>(
        MeshRendererDef{.material = Material{.color = {0.9f, 0.1f, 0.1f, 1.0f}, .unlit = true},
                        .size = glm::vec3(2.0f)});

    SceneObject& canvas = s.CreateObject("canvas");
    canvas.SetLayer(Layers::kUI);
    canvas.Add<Canvas>();
    SceneObject& back = s.CreateObject("back", &canvas);
    back.Add<RectTransform>(RectTransformDef{.anchorMin = {0, 0}, .anchorMax = {1, 1}});
    back.Add<Image>(ImageDef{.color = {0.05f, 0.05f, 0.05f, 1.0f}});
    image = &s.CreateObject("view", &canvas);
    image->Add<RectTransform>(RectTransformDef{.sizeDelta = {600.0f, 600.0f}});
    image->Add<Image>(ImageDef{.picture = picture});
  }

  // A point of the image, 0..1 from its bottom-left corner, in screen pixels.
  glm::vec2 At(glm::vec2 share) const {
    const UIRect r = image->Get<RectTransform>()->ScreenRect();
    return r.min + share * r.size;
  }
};

TEST(PictureCamera, ThePictureShowsTheViewInsideTheImagesRoundedRectangle) {
  WindowedScene w;
  ASSERT_TRUE(w.Ready());
  PictureStage stage(w.S(), false, "test view");
  w.Frames(1);
  const Picture p = w.Shot();
  EXPECT_EQ(w.renderer->Stats().pictureViews, 1);
  EXPECT_EQ(w.renderer->Stats().cameras, 0) << "a picture camera covers nothing of the screen";
  EXPECT_TRUE(Reddish(p.At(stage.At({0.5f, 0.5f})))) << "the box, in the middle";
  EXPECT_TRUE(Bluish(p.At(stage.At({0.1f, 0.5f})))) << "the clear colour beside it";
  // The corner is rounded off; outside the image the backdrop shows.
  const glm::ivec3 corner = p.At(stage.At({0.01f, 0.01f}));
  EXPECT_FALSE(Bluish(corner));
  EXPECT_LT(std::max({corner.r, corner.g, corner.b}), 30);
  EXPECT_EQ(p.Count({0.0f, 0.0f}, {40.0f, 40.0f}, Reddish), 0);
  EXPECT_EQ(Camera::Main(), nullptr) << "a picture camera is never the main one";
}

TEST(PictureCamera, DrawnOnceItKeepsItsPictureUntilRefreshed) {
  WindowedScene w;
  ASSERT_TRUE(w.Ready());
  PictureStage stage(w.S(), true, "test cached view");
  w.Frames(1);
  EXPECT_EQ(w.renderer->Stats().pictureViews, 1);
  w.Frames(1);
  EXPECT_EQ(w.renderer->Stats().pictureViews, 0) << "kept, not drawn again";

  // Moved out of the view, the box still shows: the picture is the one drawn before.
  stage.box->GetTransform().SetPosition({50.0f, 0.0f, 0.0f});
  w.Frames(1);
  EXPECT_EQ(w.renderer->Stats().pictureViews, 0);
  EXPECT_TRUE(Reddish(w.Shot().At(stage.At({0.5f, 0.5f}))));

  stage.camera->Refresh();
  w.Frames(1);
  EXPECT_EQ(w.renderer->Stats().pictureViews, 1);
  EXPECT_TRUE(Bluish(w.Shot().At(stage.At({0.5f, 0.5f})))) << "drawn anew: the box is gone";
  w.Frames(1);
  EXPECT_EQ(w.renderer->Stats().pictureViews, 0);
}

TEST(PictureCamera, DrawnEveryFrameOnlyWhileShown) {
  WindowedScene w;
  ASSERT_TRUE(w.Ready());
  PictureStage stage(w.S(), false, "test live view");
  w.Frames(2);
  EXPECT_EQ(w.renderer->Stats().pictureViews, 1);
  stage.box->GetTransform().SetPosition({50.0f, 0.0f, 0.0f});
  w.Frames(1);
  EXPECT_TRUE(Bluish(w.Shot().At(stage.At({0.5f, 0.5f})))) << "follows the box at once";

  stage.image->SetActive(false);
  w.Frames(1);
  EXPECT_EQ(w.renderer->Stats().pictureViews, 0) << "not shown, not drawn";
  stage.box->GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
  stage.image->SetActive(true);
  w.Frames(1);
  EXPECT_EQ(w.renderer->Stats().pictureViews, 1);
  EXPECT_TRUE(Reddish(w.Shot().At(stage.At({0.5f, 0.5f}))));
}

TEST(PictureCamera, APictureWithoutItsCameraIsNotDrawn) {
  WindowedScene w;
  ASSERT_TRUE(w.Ready());
  PictureStage stage(w.S(), false, "test lost view");
  stage.camera->GetObject().SetActive(false);
  w.Frames(1);
  EXPECT_EQ(w.renderer->Stats().pictureViews, 0);
  const Picture p = w.Shot();
  EXPECT_EQ(p.Count(stage.At({0.0f, 0.0f}), stage.At({1.0f, 1.0f}), Bluish), 0);
  EXPECT_EQ(p.Count(stage.At({0.0f, 0.0f}), stage.At({1.0f, 1.0f}), Reddish), 0);
}

}  // namespace
