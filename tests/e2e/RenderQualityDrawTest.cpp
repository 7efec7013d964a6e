// What the renderer's cost switches leave out and what they keep, on a real OpenGL context:
// each quality switch changes only the part of the picture it draws, the lamps lighting a
// view are the nearest ones in it, small round bodies draw a coarser cut with the same
// outline, the sky meets the ground colour without a seam, UI shapes keep their order across
// shader variants, passes are timed only while asked, and the window shows the picture
// scaled into its viewport with bars around it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "DrawFixture.h"
#include "platform/core/Layers.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderQuality.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PictureLibrary.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"

using namespace dh;

namespace {

dh::Material Colour(glm::vec3 c) { return dh::Material{.color = glm::vec4(c, 1.0f)}; }

// Pixels of a screen rectangle (origin bottom-left) where two pictures differ by more than
// `by` in a channel.
int Differing(const Picture& a, const Picture& b, glm::vec2 min, glm::vec2 max, int by = 1) {
  int n = 0;
  for (int y = int(min.y); y < int(max.y); ++y)
    for (int x = int(min.x); x < int(max.x); ++x) {
      const glm::ivec3 d = glm::abs(a.At({float(x), float(y)}) - b.At({float(x), float(y)}));
      n += std::max({d.r, d.g, d.b}) > by ? 1 : 0;
    }
  return n;
}

bool Near(glm::ivec3 a, glm::ivec3 b, int by = 1) {
  const glm::ivec3 d = glm::abs(a - b);
  return std::max({d.r, d.g, d.b}) <= by;
}

// Every switch of RenderQuality on, the edge smoothing off (it blends across the regions the
// tests compare).
void FullQuality() {
  RenderQuality::Reset();
  RenderQuality::smoothEdges = false;
}

// A grey yard seen from behind and above: a white box standing on it (its shadow falls
// towards the camera), a white ball beside it, two red lamps in view (A near the camera, B
// far) and one behind the camera.
struct Yard {
  Camera* camera = nullptr;
  glm::vec3 box{-2.0f, 1.0f, 0.0f}, ball{2.5f, 1.0f, 0.0f};
  glm::vec3 lampA{-4.5f, 0.6f, -4.0f}, lampB{5.0f, 0.6f, 9.0f}, lampBehind{0.0f, 0.6f, -26.0f};
  glm::vec3 sunDir{};

  explicit Yard(Scene& s) {
    SceneObject& cam = s.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.GetTransform().SetPositionAndRotation({0.0f, 6.0f, -12.0f}, Euler(25.0f, 0.0f, 0.0f));
    camera = &cam.Add<Camera>(CameraDef{.clearColor = {0.55f, 0.7f, 0.88f, 1.0f}});
    SceneObject& sun = s.CreateObject("Sun");
    sun.GetTransform().SetRotation(Euler(50.0f, 200.0f, 0.0f));
    sunDir = sun.Add<Light>().Direction();

    s.CreateObject("Ground").Add<MeshRenderer>(
        MeshRendererDef{.mesh = PrimitiveMesh::Plane,
                        .material = Colour({0.45f, 0.45f, 0.45f}),
                        .size = {4, 1, 4}});
    SceneObject& b = s.CreateObject("Box");
    b.GetTransform().SetPosition(box);
    b.Add<MeshRenderer>(MeshRendererDef{.material = Colour({0.9f, 0.9f, 0.9f}), .size = {2, 2, 2}});
    SceneObject& ballObj = s.CreateObject("Ball");
    ballObj.GetTransform().SetPosition(ball);
    ballObj.Add<MeshRenderer>(MeshRendererDef{
        .mesh = PrimitiveMesh::Sphere, .material = Colour({0.9f, 0.9f, 0.9f}), .size = {2, 2, 2}});
    // Listed far first: the nearest must win on distance, not on order.
    for (glm::vec3 at : {lampBehind, lampB, lampA}) {
      SceneObject& lamp = s.CreateObject("Lamp");
      lamp.GetTransform().SetPosition(at);
      lamp.Add<Light>(LightDef{.type = LightType::Point,
                               .color = {1.0f, 0.1f, 0.1f, 1.0f},
                               .intensity = 2.0f,
                               .range = 4.0f});
    }
  }

  glm::vec2 OnScreen(glm::vec3 world) const { return glm::vec2(camera->WorldToScreenPoint(world)); }
  // Where the box's shadow lies: its centre carried along the sun's rays to the ground.
  glm::vec3 ShadowOfTheBox() const { return box - sunDir * (box.y / sunDir.y); }
};

struct Region {
  const char* name;
  glm::vec2 min, max;
};

Region Around(const char* name, glm::vec2 c, float half) {
  return {name, c - glm::vec2(half), c + glm::vec2(half)};
}

}  // namespace

// Each switch a quality level turns off changes the picture only where its feature shows:
// the grain only the ground, the rim light only the upright bodies, the lamps only the
// ground they reach, the shadows only the shadowed ground.
TEST(RenderQuality, EachSwitchChangesOnlyWhatItDraws) {
  WindowedScene w;
  ASSERT_TRUE(w.Ready());
  Yard yard(w.S());
  FullQuality();
  w.Frames(1);
  const Picture full = w.Shot();

  const glm::vec2 boxPx = yard.OnScreen(yard.box), ballPx = yard.OnScreen(yard.ball);
  const Region openGround = Around("open ground", yard.OnScreen({1.0f, 0.0f, 5.0f}), 14.0f);
  const Region underLampA =
      Around("ground under lamp A", yard.OnScreen(yard.lampA - glm::vec3(0, 0.6f, 0)), 8.0f);
  const Region shadow =
      Around("the box's shadow",
             yard.OnScreen(yard.ShadowOfTheBox() + glm::vec3(0.0f, 0.0f, -1.2f)), 5.0f);
  const Region ballRim = Around("the ball's edge", ballPx + glm::vec2(0.0f, 0.0f), 40.0f);
  const Region boxFace = Around("the box's face", boxPx, 12.0f);

  struct Case {
    const char* what;
    std::function<void()> set;
    std::vector<const Region*> changed, kept;
  };
  const std::vector<Case> cases = {
      {"no rim light",
       [] { RenderQuality::rimLight = false; },
       {&ballRim},
       {&openGround, &underLampA, &shadow}},
      {"no ground grain",
       [] { RenderQuality::groundGrain = 0; },
       {&openGround, &shadow},
       {&ballRim, &boxFace}},
      {"one layer of grain",
       [] { RenderQuality::groundGrain = 1; },
       {&openGround},
       {&ballRim, &boxFace}},
      {"no lamps", [] { RenderQuality::pointLights = 0; }, {&underLampA}, {&openGround, &boxFace}},
      {"no shadows", [] { RenderQuality::shadows = false; }, {&shadow}, {&openGround, &ballRim}},
  };
  for (const Case& c : cases) {
    FullQuality();
    c.set();
    w.Frames(1);
    const Picture p = w.Shot();
    for (const Region* r : c.changed)
      EXPECT_GT(Differing(full, p, r->min, r->max), 12) << c.what << ": " << r->name;
    for (const Region* r : c.kept)
      EXPECT_EQ(Differing(full, p, r->min, r->max), 0) << c.what << ": " << r->name;
  }
  // Back on, the first picture again: no switch leaves anything behind.
  FullQuality();
  w.Frames(1);
  EXPECT_EQ(Differing(full, w.Shot(), {0, 0}, {540, 960}, 0), 0);
  RenderQuality::Reset();
}

// The shadow map is sized by the level and reallocated when it changes: the box's shadow
// stays where it was at every size, and back at the first size the picture is the first one.
TEST(RenderQuality, ShadowsFollowTheLevelsMapSize) {
  WindowedScene w;
  ASSERT_TRUE(w.Ready());
  Yard yard(w.S());
  const Region shadow =
      Around("the box's shadow",
             yard.OnScreen(yard.ShadowOfTheBox() + glm::vec3(0.0f, 0.0f, -1.2f)), 5.0f);
  const Region open = Around("open ground", yard.OnScreen({1.0f, 0.0f, 5.0f}), 5.0f);
  auto brightness = [](const Picture& p, const Region& r) {
    double sum = 0.0;
    int n = 0;
    for (int y = int(r.min.y); y < int(r.max.y); ++y)
      for (int x = int(r.min.x); x < int(r.max.x); ++x, ++n) sum += p.At({float(x), float(y)}).g;
    return sum / n;
  };
  FullQuality();
  w.Frames(1);
  const Picture first = w.Shot();
  for (int texels : {1024, 512, 2048}) {
    RenderQuality::shadowMapSize = texels;
    w.Frames(1);
    const Picture p = w.Shot();
    EXPECT_LT(brightness(p, shadow), brightness(p, open) - 25.0) << texels;
  }
  EXPECT_EQ(Differing(first, w.Shot(), {0, 0}, {540, 960}, 0), 0);
  RenderQuality::Reset();
}

// The lamps lighting a view are the nearest of those whose reach touches it, up to the
// level's count: one lamp lights the ground of the near lamp, not the far one's; more light
// both; the lamp behind the camera never takes a place.
TEST(RenderQuality, TheLampsLightingAViewAreTheNearestInIt) {
  WindowedScene w;
  ASSERT_TRUE(w.Ready());
  Yard yard(w.S());
  const Region nearGround =
      Around("near lamp's ground", yard.OnScreen(yard.lampA - glm::vec3(0, 0.6f, 0)), 6.0f);
  const Region farGround =
      Around("far lamp's ground", yard.OnScreen(yard.lampB - glm::vec3(0, 0.6f, 0)), 3.0f);
  auto redder = [](const Picture& lit, const Picture& dark, const Region& r) {
    double sum = 0.0;
    int n = 0;
    for (int y = int(r.min.y); y < int(r.max.y); ++y)
      for (int x = int(r.min.x); x < int(r.max.x); ++x, ++n)
        sum += lit.At({float(x), float(y)}).r - dark.At({float(x), float(y)}).r;
    return sum / n;
  };
  FullQuality();
  RenderQuality::pointLights = 0;
  w.Frames(1);
  const Picture none = w.Shot();
  EXPECT_EQ(w.renderer->Stats().pointLights, 0);

  struct Case {
    int most;
    int lighting;
    bool nearLit, farLit;
  };
  for (const Case& c : {Case{1, 1, true, false}, Case{2, 2, true, true}, Case{4, 2, true, true}}) {
    RenderQuality::pointLights = c.most;
    w.Frames(1);
    const Picture p = w.Shot();
    EXPECT_EQ(w.renderer->Stats().pointLights, c.lighting) << c.most;
    EXPECT_EQ(redder(p, none, nearGround) > 8.0, c.nearLit) << c.most;
    EXPECT_EQ(redder(p, none, farGround) > 3.0, c.farLit) << c.most;
  }
  RenderQuality::Reset();
}

// A ball a few pixels wide draws a coarser cut, and its outline covers what the true ball
// does to within the half pixel the cuts promise.
TEST(RenderQuality, SmallRoundBodiesDrawACoarserCutWithTheSameOutline) {
  struct Case {
    float radiusPx;  // the ball's radius on screen
    const char* cut;
  };
  int lastTriangles = 1 << 30;
  for (const Case& c : {Case{12.0f, "fine"}, Case{7.5f, "coarse"}, Case{2.2f, "tiny"}}) {
    WindowedScene w;
    ASSERT_TRUE(w.Ready());
    FullQuality();
    RenderQuality::shadows = false;  // only the view's own triangles are counted
    SceneObject& cam = w.S().CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    Camera& camera = cam.Add<Camera>(CameraDef{.clearColor = {0, 0, 0, 1}});
    // A ball of radius 0.1 this far away shows `radiusPx` pixels of radius (and stands well
    // before the fog).
    const float pxPerUnit =
        float(Screen::height) / (2.0f * std::tan(glm::radians(camera.FieldOfView()) * 0.5f));
    const float distance = 0.1f * pxPerUnit / c.radiusPx;
    SceneObject& ball = w.S().CreateObject("Ball");
    ball.GetTransform().SetPosition({0.0f, 0.0f, distance});
    ball.Add<MeshRenderer>(MeshRendererDef{.mesh = PrimitiveMesh::Sphere,
                                           .material = Colour({1.0f, 1.0f, 1.0f}),
                                           .size = {0.2f, 0.2f, 0.2f}});
    w.Frames(1);
    const int triangles = w.renderer->Stats().triangles;
    EXPECT_LT(triangles, lastTriangles) << c.cut << " has fewer triangles than the finer cut";
    lastTriangles = triangles;
    const Picture p = w.Shot();
    const int covered = p.Count({0, 0}, {540, 960}, [](glm::ivec3 v) { return v.r > 40; });
    const float area = 3.14159265f * c.radiusPx * c.radiusPx;
    // Half a pixel along the outline either way.
    const float slack = 3.14159265f * 2.0f * c.radiusPx * 0.5f + 4.0f;
    EXPECT_NEAR(float(covered), area, slack) << c.cut;
  }
  RenderQuality::Reset();
}

// The sky is drawn above the horizon only; below it the picture keeps the camera's clear
// colour, which is the sky's own colour there, so no seam shows wherever the camera looks.
TEST(RenderQuality, TheSkyMeetsTheHorizonWithoutASeam) {
  struct Case {
    float pitch;    // degrees, down positive
    bool skyShown;  // above the horizon somewhere on screen
  };
  for (const Case& c :
       {Case{-30.0f, true}, Case{0.0f, true}, Case{25.0f, true}, Case{80.0f, false}}) {
    WindowedScene w;
    ASSERT_TRUE(w.Ready());
    SceneObject& cam = w.S().CreateObject("Main Camera");
    const glm::vec3 clear{0.55f, 0.7f, 0.88f};
    cam.GetTransform().SetRotation(Euler(c.pitch, 0.0f, 0.0f));
    cam.Add<Camera>(CameraDef{.clearColor = glm::vec4(clear, 1.0f)});
    w.Frames(1);
    const Picture p = w.Shot();
    const glm::ivec3 clearPx = glm::ivec3(glm::round(clear * 255.0f));
    EXPECT_EQ(glm::any(glm::greaterThan(glm::abs(p.At({270.0f, 958.0f}) - clearPx), glm::ivec3(4))),
              c.skyShown)
        << c.pitch << ": the top of the screen";
    // Down the middle column no step between rows is larger than the gradient's own.
    int steepest = 0;
    for (int y = 958; y > 0; --y) {
      const glm::ivec3 d = glm::abs(p.At({270.0f, float(y)}) - p.At({270.0f, float(y - 1)}));
      steepest = std::max({steepest, d.r, d.g, d.b});
    }
    EXPECT_LE(steepest, 3) << c.pitch;
    if (c.pitch >= 0.0f) {
      EXPECT_TRUE(Near(p.At({270.0f, 1.0f}), clearPx)) << c.pitch << ": below the horizon";
    }
  }
}

// Plain shapes, glyphs and the costly shapes are drawn by different shader variants, opaque
// upright rectangles by clears; what is added later still covers what was added before,
// across every change, and a viewport's clip holds for all of them.
TEST(RenderQuality, UiShapesKeepTheirOrderAcrossShaderVariants) {
  WindowedScene w;
  ASSERT_TRUE(w.Ready());
  const PictureId star = PictureLibrary::Register(
      "order star", PictureDef{.shape = PictureShape::Star, .starPoints = 5, .innerRadius = 0.5f});
  const PictureId circle =
      PictureLibrary::Register("order circle", PictureDef{.shape = PictureShape::Circle});
  const PictureId triangle =
      PictureLibrary::Register("order triangle", PictureDef{.shape = PictureShape::Triangle});
  SceneObject& canvas = w.S().CreateObject("canvas");
  canvas.Add<Canvas>();
  auto add = [&](glm::vec2 pos, glm::vec2 size, PictureId picture, glm::vec4 colour,
                 FillMethod fill = FillMethod::None) -> SceneObject& {
    SceneObject& o = w.S().CreateObject("item", &canvas);
    o.Add<RectTransform>(RectTransformDef{.anchoredPosition = pos, .sizeDelta = size});
    o.Add<Image>(
        ImageDef{.picture = picture, .color = colour, .fillMethod = fill, .fillAmount = 0.5f});
    return o;
  };
  const glm::vec4 blue{0.1f, 0.2f, 0.95f, 1}, white{1, 1, 1, 1}, red{0.95f, 0.1f, 0.1f, 1},
      green{0.1f, 0.8f, 0.2f, 1}, yellow{1.0f, 0.9f, 0.1f, 1};
  // An opaque backdrop over the whole screen and opaque upright rectangles are filled by
  // clears, in their place among the draws.
  SceneObject& backdrop = w.S().CreateObject("backdrop", &canvas);
  backdrop.Add<RectTransform>(
      RectTransformDef{.sizeDelta = {0, 0}, .anchorMin = {0, 0}, .anchorMax = {1, 1}});
  backdrop.Add<Image>(ImageDef{.color = {0.3f, 0.3f, 0.3f, 1.0f}});
  add({0, 0}, {900, 900}, kNoPicture, blue);                    // a large plain panel
  SceneObject& s1 = add({-250, 250}, {100, 100}, star, white);  // a costly shape on it
  SceneObject& t1 = w.S().CreateObject("label", &canvas);       // glyphs
  t1.Add<RectTransform>(RectTransformDef{.anchoredPosition = {0, 250}, .sizeDelta = {300, 150}});
  t1.Add<Text>(TextDef{.text = "88", .fontSize = 120.0f, .color = white, .bold = true});
  SceneObject& c1 = add({250, 250}, {100, 100}, circle, red);       // a small plain shape
  SceneObject& hidden = add({200, -100}, {100, 100}, star, white);  // to be covered
  SceneObject& hiddenText = w.S().CreateObject("covered label", &canvas);
  hiddenText.Add<RectTransform>(
      RectTransformDef{.anchoredPosition = {0, -320}, .sizeDelta = {300, 120}});
  hiddenText.Add<Text>(TextDef{.text = "88", .fontSize = 100.0f, .color = white, .bold = true});
  SceneObject& g1 = add({0, -200}, {600, 400}, kNoPicture, green);    // a large panel over them
  SceneObject& r1 = add({-150, -200}, {120, 120}, triangle, yellow);  // a costly shape on it
  SceneObject& f1 = add({150, -200}, {160, 160}, circle, red, FillMethod::Radial);
  SceneObject& over = add({-250, 250}, {40, 40}, kNoPicture, red);  // a plain speck on the star
  // A viewport clips what lies under it, opaque rectangles too.
  SceneObject& view = w.S().CreateObject("viewport", &canvas);
  view.Add<RectTransform>(RectTransformDef{.anchoredPosition = {0, 700}, .sizeDelta = {200, 100}});
  SceneObject& content = w.S().CreateObject("content", &view);
  content.Add<RectTransform>(RectTransformDef{.sizeDelta = {200, 100}});
  view.Add<ScrollView>(ScrollViewDef{.content = content.Get<RectTransform>()});
  SceneObject& clipped = w.S().CreateObject("clipped", &content);
  clipped.Add<RectTransform>(RectTransformDef{.sizeDelta = {600, 60}});
  clipped.Add<Image>(ImageDef{.color = red});
  w.Frames(1);
  const Picture p = w.Shot();
  auto centre = [](SceneObject& o) { return o.Get<RectTransform>()->ScreenRect().Center(); };
  auto at = [&](SceneObject& o, glm::vec2 share) {
    const UIRect r = o.Get<RectTransform>()->ScreenRect();
    return p.At(r.min + share * r.size);
  };
  EXPECT_TRUE(Near(p.At({3.0f, 3.0f}), glm::ivec3(77, 77, 77), 2)) << "the backdrop";
  const UIRect viewRect = view.Get<RectTransform>()->ScreenRect();
  const float row = viewRect.Center().y;
  EXPECT_TRUE(Reddish(p.At({viewRect.min.x + 2.0f, row}))) << "inside the viewport";
  EXPECT_TRUE(Reddish(p.At({viewRect.Max().x - 2.0f, row}))) << "inside the viewport";
  EXPECT_TRUE(Near(p.At({viewRect.min.x - 3.0f, row}), glm::ivec3(77, 77, 77), 2))
      << "clipped off left of it";
  EXPECT_TRUE(Near(p.At({viewRect.Max().x + 3.0f, row}), glm::ivec3(77, 77, 77), 2))
      << "clipped off right of it";
  const UIRect starRect = s1.Get<RectTransform>()->ScreenRect();
  const int starPx = int(starRect.size.x * starRect.size.y);
  EXPECT_GT(p.Count(starRect.min, starRect.Max(), Whitish), starPx / 8) << "the star's arms";
  EXPECT_GT(p.Count(starRect.min, starRect.Max(), Bluish), starPx / 5) << "the panel between them";
  EXPECT_TRUE(Reddish(p.At(centre(over)))) << "the speck over the star";
  EXPECT_GT(p.Count(t1.Get<RectTransform>()->ScreenRect().min,
                    t1.Get<RectTransform>()->ScreenRect().Max(), Whitish),
            300)
      << "the glyphs";
  EXPECT_TRUE(Reddish(p.At(centre(c1)))) << "the circle";
  for (SceneObject* covered : {&hidden, &hiddenText}) {
    const UIRect r = covered->Get<RectTransform>()->ScreenRect();
    EXPECT_EQ(p.Count(r.min, r.Max(), Whitish), 0) << "a star and glyphs under the later panel";
  }
  const glm::ivec3 panel = at(g1, {0.5f, 0.95f});
  EXPECT_TRUE(panel.g > 150 && panel.r < 90 && panel.b < 90) << "the green panel over the blue";
  EXPECT_TRUE(Yellowish(at(r1, {0.5f, 0.4f}))) << "the triangle over the green panel";
  EXPECT_TRUE(Reddish(at(f1, {0.75f, 0.5f}))) << "the filled half of the round fill";
  const glm::ivec3 unfilled = at(f1, {0.25f, 0.5f});
  EXPECT_TRUE(unfilled.g > 150 && unfilled.r < 90) << "its empty half shows the panel";
}

// Pass times are kept only while asked for, and only the passes that ran take time.
TEST(RenderQuality, PassTimesAreKeptOnlyWhileAsked) {
  WindowedScene w;
  ASSERT_TRUE(w.Ready());
  Yard yard(w.S());
  FullQuality();
  w.Frames(1);
  EXPECT_EQ(w.renderer->Stats().passMs.Total(), 0.0) << "off by default";
  w.renderer->SetPassTiming(true);
  for (bool shadows : {true, false}) {
    RenderQuality::shadows = shadows;
    w.Frames(1);
    const RenderPassTimes& t = w.renderer->Stats().passMs;
    EXPECT_GT(t.meshes, 0.0);
    EXPECT_GT(t.present, 0.0);
    EXPECT_EQ(t.shadows > 0.0, shadows) << "the shadow map's time";
    EXPECT_EQ(t.smoothing, 0.0) << "smoothing is off";
  }
  w.renderer->SetPassTiming(false);
  w.Frames(1);
  EXPECT_EQ(w.renderer->Stats().passMs.Total(), 0.0);
  RenderQuality::Reset();
}

// The window shows the picture at a lower rendering resolution scaled up into the game's
// viewport, and the bars' colour beside it when the window is wider than the game.
TEST(RenderQuality, TheWindowShowsThePictureScaledWithBarsAround) {
  struct Case {
    int windowW, windowH;
    int pictureW, pictureH;
  };
  for (const Case& c :
       {Case{540, 960, 386, 686}, Case{800, 960, 386, 686}, Case{540, 960, 540, 960}}) {
    WindowedScene w(c.windowW, c.windowH);
    ASSERT_TRUE(w.Ready());
    Screen::SetResolution(c.pictureW, c.pictureH);
    SceneObject& canvas = w.S().CreateObject("canvas");
    canvas.Add<Canvas>();
    // Red on the left half of the game's screen, blue on the right.
    SceneObject& left = w.S().CreateObject("left", &canvas);
    left.Add<RectTransform>(
        RectTransformDef{.sizeDelta = {0, 0}, .anchorMin = {0, 0}, .anchorMax = {0.5f, 1}});
    left.Add<Image>(ImageDef{.color = {0.95f, 0.1f, 0.1f, 1}});
    SceneObject& right = w.S().CreateObject("right", &canvas);
    right.Add<RectTransform>(
        RectTransformDef{.sizeDelta = {0, 0}, .anchorMin = {0.5f, 0}, .anchorMax = {1, 1}});
    right.Add<Image>(ImageDef{.color = {0.1f, 0.1f, 0.95f, 1}});
    w.Frames(1);
    std::vector<std::uint8_t> rgb;
    int ww = 0, wh = 0;
    ASSERT_TRUE(w.renderer->ReadWindowPixels(rgb, ww, wh));
    ASSERT_EQ(ww, c.windowW);
    Picture shown{ww, wh, rgb};
    const Viewport& v = w.window->GameViewport();
    EXPECT_EQ(v.width, 540) << c.windowW;
    const float mid = float(v.y) + float(v.height) * 0.5f;
    EXPECT_TRUE(Reddish(shown.At({float(v.x) + 3.0f, mid}))) << c.windowW << ": the left edge";
    EXPECT_TRUE(Reddish(shown.At({float(v.x + v.width / 2) - 4.0f, mid}))) << c.windowW;
    EXPECT_TRUE(Bluish(shown.At({float(v.x + v.width / 2) + 4.0f, mid}))) << c.windowW;
    EXPECT_TRUE(Bluish(shown.At({float(v.x + v.width) - 3.0f, mid})))
        << c.windowW << ": the right edge";
    const glm::ivec3 bars{9, 10, 15};  // the letterbox bars' near-black blue
    if (v.x > 0) {
      EXPECT_EQ(shown.At({float(v.x) / 2.0f, mid}), bars) << "the bar on the left";
      EXPECT_EQ(shown.At({float(ww) - float(v.x) / 2.0f, mid}), bars) << "the bar on the right";
    }
  }
}
