// The renderer on a real OpenGL context (Mesa's software GL on the test's own Xvfb): what
// a frame shows of a small world and its HUD, what it leaves out, the UI's pictures, fills,
// texts and transitions, and a mouse click reaching a button through a letterboxed window.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DrawFixture.h"
#include "game/GameLayers.h"
#include "platform/core/Layers.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DamagePopupSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/PictureLibrary.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenTransition.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIGroup.h"
#include "platform/ui/WorldText.h"

using namespace dh;

namespace {

// The colour is opaque: alpha is set to 1, so a test that needs a see-through material has to
// build it by hand, as the transparent-car case does.
dh::Material Colour(glm::vec3 c) { return dh::Material{.color = glm::vec4(c, 1.0f)}; }

// A camera over a green field with a grey road and a red box of a car on it, and a yellow
// bar across the top of the HUD.
struct World {
  // These pointers refer to objects made through the scene handed to the constructor. World frees
  // none of them, so it must not be used once that scene is gone, and in the tests it is declared
  // after the WindowedScene for that reason.
  Camera* camera = nullptr;
  SceneObject* car = nullptr;
  MeshRenderer* carMesh = nullptr;
  SceneObject* canvas = nullptr;
  SceneObject* bar = nullptr;

  // The constructor builds everything and draws nothing; a test may still change the objects
  // before it asks for its first frame.
  explicit World(Scene& s) {
    SceneObject& cam = s.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.GetTransform().SetPositionAndRotation({0.0f, 7.0f, -14.0f}, Euler(25.0f, 0.0f, 0.0f));
    camera = &cam.Add<Camera>(CameraDef{.clearColor = {0.55f, 0.7f, 0.88f, 1.0f}});
    // The sun shades the meshes, so the pixels of a mesh are not exactly its material colour. The
    // tests therefore ask for kinds of colour, such as Reddish, and not for exact values.
    s.CreateObject("Sun").Add<Light>().GetTransform().SetRotation(Euler(50.0f, 30.0f, 0.0f));

    s.CreateObject("Ground").Add<MeshRenderer>(
        MeshRendererDef{.mesh = PrimitiveMesh::Plane,
                        .material = Colour({0.25f, 0.55f, 0.2f}),
                        .size = {3.0f, 1.0f, 3.0f}});
    SceneObject& road = s.CreateObject("Road");
    // The road is 0.02 high and its centre stands at 0.01, so its underside lies on the ground at
    // y 0 and its top just above it. With both surfaces at the same height they would compete in
    // the depth test and the road could flicker or vanish. The car follows the same sum: 1.2 high,
    // centred at 0.6.
    road.GetTransform().SetPosition({0.0f, 0.01f, 0.0f});
    road.Add<MeshRenderer>(
        MeshRendererDef{.material = Colour({0.3f, 0.3f, 0.32f}), .size = {5.0f, 0.02f, 30.0f}});
    car = &s.CreateObject("Car");
    car->SetLayer(GameLayers::kCar);
    car->GetTransform().SetPosition({0.0f, 0.6f, 0.0f});
    carMesh = &car->Add<MeshRenderer>(
        MeshRendererDef{.material = Colour({0.9f, 0.12f, 0.1f}), .size = {2.0f, 1.2f, 4.0f}});

    canvas = &s.CreateObject("HUD");
    canvas->SetLayer(Layers::kUI);
    canvas->Add<Canvas>();
    bar = &s.CreateObject("Bar", canvas);
    // Both anchors are the same point, the middle of the top edge, so sizeDelta is the bar's full
    // size and the -100 moves it down from that edge.
    bar->Add<RectTransform>(RectTransformDef{.anchoredPosition = {0.0f, -100.0f},
                                             .sizeDelta = {900.0f, 120.0f},
                                             .anchorMin = {0.5f, 1.0f},
                                             .anchorMax = {0.5f, 1.0f}});
    bar->Add<Image>(ImageDef{.color = {1.0f, 0.85f, 0.2f, 1.0f}});
  }

  // The projected point has a depth as its third component; the conversion to vec2 drops it and
  // leaves the pixel position that Picture::At takes.
  glm::vec2 CarOnScreen() const {
    return glm::vec2(camera->WorldToScreenPoint(car->GetTransform().Position()));
  }
  // The point has to stay clear of the road and the car. The road is 5 wide around x 0 and so ends
  // at 2.5, while this point is at x 9.
  glm::vec2 GroundOnScreen() const {
    return glm::vec2(camera->WorldToScreenPoint({9.0f, 0.0f, 6.0f}));
  }
  // The place comes from the laid-out rectangle and not from a fixed pixel, so it follows the bar
  // if its definition changes.
  glm::vec2 BarOnScreen() const { return bar->Get<RectTransform>()->ScreenRect().Center(); }
};

// Anchors are left at their defaults, so pos and size are read against those. All these objects
// share the name "rect"; callers must hold on to the returned reference, as a search by name could
// not tell them apart.
SceneObject& UiRect(Scene& s, SceneObject& parent, glm::vec2 pos, glm::vec2 size) {
  SceneObject& o = s.CreateObject("rect", &parent);
  o.Add<RectTransform>(RectTransformDef{.anchoredPosition = pos, .sizeDelta = size});
  return o;
}

SceneObject& UiCanvas(Scene& s, int sortOrder = 0) {
  SceneObject& o = s.CreateObject("canvas");
  o.Add<Canvas>(CanvasDef{.sortOrder = sortOrder});
  return o;
}

}  // namespace

TEST(Renderer, DrawsTheWorldUnderTheHud) {
  WindowedScene w;
  ASSERT_TRUE(w.Ready());
  World world(w.S());
  w.Frames(3);
  Picture p = w.Shot();

  ASSERT_EQ(p.width, 540);
  ASSERT_EQ(p.height, 960);
  EXPECT_TRUE(Reddish(p.At(world.CarOnScreen()))) << "the car";
  // Green must lead red and blue by more than 30 of 255. A lead is tested and not a value, because
  // the light changes the brightness of the field but leaves green the strongest channel.
  const glm::ivec3 ground = p.At(world.GroundOnScreen());
  EXPECT_TRUE(ground.g > ground.r + 30 && ground.g > ground.b + 30) << "the field";
  EXPECT_TRUE(Yellowish(p.At(world.BarOnScreen()))) << "the HUD bar";
  // Row 955 of 960 is just under the top edge, as rows count from the bottom. That is above the
  // HUD bar too, which would otherwise hide the sky here.
  EXPECT_TRUE(SkyLike(p.At({270.0f, 955.0f}))) << "the sky above the horizon";
  EXPECT_GT(w.renderer->Stats().meshInstances, 0);
}

TEST(Renderer, DrawsOnlyWhatIsLiveAndInTheCameraMask) {
  // The change runs on a finished World before its first frame, so what it switches off has not
  // been drawn in that window at all.
  struct Case {
    const char* what;
    std::function<void(World&)> change;
    bool carShown;
  };
  const std::vector<Case> cases = {
      {"nothing changed", [](World&) {}, true},
      {"the result panel's UI-only mask",
       [](World& w) { w.camera->SetCullingMask(Layers::Bit(Layers::kUI)); }, false},
      {"the car's layer left out",
       [](World& w) {
         // Every bit stays set except the car's, so the field, the road and the HUD are still in
         // the mask.
         w.camera->SetCullingMask(Layers::kEverything & ~Layers::Bit(GameLayers::kCar));
       },
       false},
      {"the car switched off", [](World& w) { w.car->SetActive(false); }, false},
      {"the car's renderer disabled", [](World& w) { w.carMesh->SetEnabled(false); }, false},
      {"the car's colour fully transparent",
       [](World& w) {
         // The colour is still a red one, so if alpha were ignored the car would turn up in the
         // count of reddish pixels below.
         w.carMesh->SetMaterial(dh::Material{.color = {0.9f, 0.1f, 0.1f, 0.0f}});
       },
       false},
  };
  for (const Case& c : cases) {
    // Each case gets its own window and world, so a mask or a disabled object cannot carry over
    // into the next one.
    WindowedScene w;
    ASSERT_TRUE(w.Ready());
    World world(w.S());
    c.change(world);
    w.Frames(2);
    Picture p = w.Shot();
    // The whole picture is counted, not just the car's place. Nothing else in the world is red, so
    // a hidden car must leave exactly 0 such pixels, while a visible one has to give more than
    // 1000 and not a few stray ones.
    const int red = p.Count({0, 0}, {540, 960}, Reddish);
    if (c.carShown)
      EXPECT_GT(red, 1000) << c.what;
    else
      EXPECT_EQ(red, 0) << c.what;
    // Both masks in the table keep the UI bit, and the other changes touch the car alone, so the
    // bar has to survive every case.
    EXPECT_TRUE(Yellowish(p.At(world.BarOnScreen()))) << c.what << ": the HUD stays";
  }

  // Behind the result panel the UI-only camera still clears to its sky: no road, no field.
  WindowedScene w;
  ASSERT_TRUE(w.Ready());
  World world(w.S());
  // The mask is looked up by the layer's name here, while the table above builds it from the
  // layer's number; both have to lead to a view without meshes.
  world.camera->SetCullingMask(Layers::MaskOf("UI"));
  w.Frames(2);
  Picture p = w.Shot();
  // A count of 0 shows that the meshes were left out of the drawing, not merely painted over by
  // something later.
  EXPECT_EQ(w.renderer->Stats().meshInstances, 0);
  EXPECT_TRUE(SkyLike(p.At(world.GroundOnScreen())));
  // The count stops at row 700, below the HUD bar, so it covers the part where the road would be
  // seen.
  EXPECT_EQ(p.Count({0, 0}, {540, 700}, Greyish), 0) << "no road in the 3D region";
}

TEST(Renderer, MouseClickReachesAButtonThroughTheLetterbox) {
  // A window wider than 9:16: the game stands in the middle with bars left and right.
  WindowedScene w(900, 960);
  ASSERT_TRUE(w.Ready());
  EXPECT_EQ(Screen::width, 540);
  EXPECT_EQ(Screen::height, 960);
  // At a height of 960 a 9:16 picture is 540 wide. The window has 900 - 540 = 360 columns to
  // spare, half on each side, so the game starts at column 180.
  EXPECT_EQ(w.window->GameViewport().x, 180);

  int clicks = 0;
  SceneObject& canvas = UiCanvas(w.S());
  SceneObject& o = UiRect(w.S(), canvas, {0.0f, -400.0f}, {300.0f, 200.0f});
  o.Add<Image>();
  o.Add<Button>().AddListener([&] { ++clicks; });
  w.Frames(1);
  // The button's place is read after a frame has run and is in game pixels. ScreenToWindow then
  // turns it into the window position that a mouse event carries, which adds the 180 columns of
  // the left bar.
  const glm::vec2 centre = o.Get<RectTransform>()->ScreenRect().Center();
  const glm::vec2 at = w.window->ScreenToWindow(centre);
  EXPECT_NEAR(at.x, 180.0f + centre.x, 1.0f);
  // Going back through WindowToScreen must give the same height again. This checks that the two
  // conversions agree on the direction in which y runs.
  EXPECT_NEAR(w.window->WindowToScreen(at).y, centre.y, 1.0f);

  // Press and release are followed by a frame each, so the button meets them in separate updates,
  // as with a real click. The listener has run by the time tap returns, and clicks can be checked
  // at once.
  auto tap = [&](glm::vec2 window) {
    w.window->PushMouse(MouseAction::Press, window);
    w.Frames(1);
    w.window->PushMouse(MouseAction::Release, window);
    w.Frames(1);
  };
  tap(at);
  EXPECT_EQ(clicks, 1) << "a click on the button";
  // Column 60 is inside the left bar, which ends at 180. The height is still the button's, so only
  // the sideways position can make this click miss.
  tap({60.0f, at.y});
  EXPECT_EQ(clicks, 1) << "a click in the bar beside the game is no touch";
  // The 120 window pixels must be more than half the button's height in the window, or the click
  // would still land on it.
  tap(at + glm::vec2(0.0f, 120.0f));
  EXPECT_EQ(clicks, 1) << "a click above the button misses it";
  tap(at);
  EXPECT_EQ(clicks, 2);

  // A lower quality setting draws fewer pixels into the same window spot: the button is
  // still where the player sees it, and the picture shrinks with the resolution.
  Screen::SetResolution(270, 480);
  w.Frames(1);
  EXPECT_LT(
      glm::distance(w.window->ScreenToWindow(o.Get<RectTransform>()->ScreenRect().Center()), at),
      1.0f);
  tap(at);
  EXPECT_EQ(clicks, 3);
  Picture p = w.Shot();
  EXPECT_EQ(p.width, 270);
  EXPECT_EQ(p.height, 480);
}

TEST(Renderer, PicturesAndFillsShowTheirShare) {
  // Both pictures are registered before the loop makes its first window, and the ids are then used
  // in several windows, so an id must not be tied to one of them.
  const PictureId circle =
      PictureLibrary::Register("test circle", PictureDef{.shape = PictureShape::Circle});
  const PictureId padlock =
      PictureLibrary::Register("test padlock", PictureDef{.shape = PictureShape::Padlock});
  struct Probe {
    // A fraction is turned into a pixel as r.min + at * r.size, so the probes hold for any size or
    // place of the image.
    glm::vec2 at;  // in the image's rectangle, 0..1, origin bottom-left
    bool coloured;
  };
  struct Case {
    const char* what;
    PictureId picture;
    FillMethod method;
    float amount;
    bool reversed;
    std::vector<Probe> probes;
  };
  // The probes stand well away from the edges of the shape. The circle's radius is 0.5, and its
  // corner probe at 0.05, 0.05 is about 0.64 from the centre, so it is outside. The radial quarter
  // covers the top right alone, which also fixes its direction as clockwise: counter-clockwise it
  // would be the top left.
  const std::vector<Case> cases = {
      {"whole rectangle",
       kNoPicture,
       FillMethod::None,
       1.0f,
       false,
       {{{0.05f, 0.05f}, true}, {{0.95f, 0.95f}, true}}},
      {"circle",
       circle,
       FillMethod::None,
       1.0f,
       false,
       {{{0.5f, 0.5f}, true}, {{0.05f, 0.05f}, false}}},
      {"left half",
       kNoPicture,
       FillMethod::Horizontal,
       0.5f,
       false,
       {{{0.25f, 0.5f}, true}, {{0.75f, 0.5f}, false}}},
      {"right half",
       kNoPicture,
       FillMethod::Horizontal,
       0.5f,
       true,
       {{{0.25f, 0.5f}, false}, {{0.75f, 0.5f}, true}}},
      {"bottom quarter",
       kNoPicture,
       FillMethod::Vertical,
       0.25f,
       false,
       {{{0.5f, 0.1f}, true}, {{0.5f, 0.5f}, false}}},
      {"a quarter turn from twelve o'clock",
       kNoPicture,
       FillMethod::Radial,
       0.25f,
       false,
       {{{0.75f, 0.75f}, true}, {{0.25f, 0.75f}, false}, {{0.75f, 0.25f}, false}}},
      {"nothing", kNoPicture, FillMethod::Horizontal, 0.0f, false, {{{0.5f, 0.5f}, false}}},
      // The body below, the keyhole in it, the shackle's arch above with the gap under it,
      // and nothing beside the shackle.
      {"padlock",
       padlock,
       FillMethod::None,
       1.0f,
       false,
       {{{0.2f, 0.3f}, true},
        {{0.8f, 0.15f}, true},
        {{0.5f, 0.39f}, false},
        {{0.5f, 0.9f}, true},
        {{0.5f, 0.72f}, false},
        {{0.27f, 0.7f}, true},
        {{0.1f, 0.85f}, false},
        {{0.5f, 0.04f}, false}}},
  };
  for (const Case& c : cases) {
    WindowedScene w;
    ASSERT_TRUE(w.Ready());
    // There is no World here, so a bluish pixel can only come from the image under test.
    SceneObject& o = UiRect(w.S(), UiCanvas(w.S()), {0.0f, 0.0f}, {400.0f, 400.0f});
    o.Add<Image>(ImageDef{.picture = c.picture,
                          .color = {0.1f, 0.3f, 1.0f, 1.0f},
                          .fillMethod = c.method,
                          .fillAmount = c.amount,
                          .fillReversed = c.reversed});
    w.Frames(1);
    Picture p = w.Shot();
    const UIRect r = o.Get<RectTransform>()->ScreenRect();
    for (const Probe& probe : c.probes)
      EXPECT_EQ(Bluish(p.At(r.min + probe.at * r.size)), probe.coloured)
          << c.what << " at " << probe.at.x << "," << probe.at.y;
  }
}

TEST(Renderer, GroupAlphaAndTheScreenTransition) {
  // Nothing in World is magenta, so a pixel of this colour must come from the transition. The sky,
  // the field and the yellow bar all have too much green to pass the test below.
  const glm::vec4 magenta{1.0f, 0.0f, 1.0f, 1.0f};
  auto isMagenta = [](glm::ivec3 c) { return c.r > 200 && c.g < 60 && c.b > 200; };
  struct Case {
    const char* what;
    std::function<void(Scene&, World&)> add;
    // What four fixed pixels must show: the bar, a point near the middle, the bottom left corner
    // and a point near the right edge. Together they tell the kinds of transition apart; the
    // circle, for example, leaves the middle open and covers the other three.
    bool barShown, middleCovered, cornerCovered, rightCovered;
  };
  // Progress runs from covered at 0 to open at 1. The transitions have revealOnStart off, so that
  // the frame shows the given progress and not a reveal that has begun to run.
  const std::vector<Case> cases = {
      {"the HUD's group at alpha 0",
       [](Scene&, World& w) { w.canvas->Add<UIGroup>(UIGroupDef{.alpha = 0.0f}); }, false, false,
       false, false},
      {"a fade at its start covers everything",
       [&](Scene& s, World&) {
         s.CreateObject("fade").Add<ScreenTransition>(
             ScreenTransitionDef{.kind = TransitionKind::Fade,
                                 .color = magenta,
                                 .revealOnStart = false,
                                 .progress = 0.0f});
       },
       false, true, true, true},
      {"a circle half open shows the middle",
       [&](Scene& s, World&) {
         s.CreateObject("circle").Add<ScreenTransition>(
             ScreenTransitionDef{.kind = TransitionKind::Circle,
                                 .color = magenta,
                                 .revealOnStart = false,
                                 .progress = 0.5f});
       },
       false, false, true, false},
      {"a wipe half way covers the right half",
       [&](Scene& s, World&) {
         // The opening side is the left one: at 0.5 the columns up to 270 are clear and those
         // beyond are still covered.
         s.CreateObject("wipe").Add<ScreenTransition>(
             ScreenTransitionDef{.kind = TransitionKind::Wipe,
                                 .color = magenta,
                                 .revealOnStart = false,
                                 .progress = 0.5f});
       },
       true, false, false, true},
      {"a fade below the HUD's sort order leaves the HUD on top",
       [&](Scene& s, World&) {
         // The HUD's canvas keeps its default order, and -1 puts the fade beneath it. The bar
         // stays yellow while the three other points, where there is no HUD, turn magenta.
         s.CreateObject("fade").Add<ScreenTransition>(
             ScreenTransitionDef{.kind = TransitionKind::Fade,
                                 .color = magenta,
                                 .sortOrder = -1,
                                 .revealOnStart = false,
                                 .progress = 0.0f});
       },
       true, true, true, true},
  };
  for (const Case& c : cases) {
    WindowedScene w;
    ASSERT_TRUE(w.Ready());
    World world(w.S());
    c.add(w.S(), world);
    w.Frames(1);
    Picture p = w.Shot();
    // The bar is probed 150 pixels left of its centre, at column 120. The centre is at column 270,
    // right on the edge of the half-way wipe, where the result would hang on rounding. The middle
    // probe at column 240 keeps off that edge too.
    EXPECT_EQ(Yellowish(p.At(world.BarOnScreen() - glm::vec2(150.0f, 0.0f))), c.barShown) << c.what;
    EXPECT_EQ(isMagenta(p.At({240.0f, 480.0f})), c.middleCovered) << c.what;
    EXPECT_EQ(isMagenta(p.At({10.0f, 10.0f})), c.cornerCovered) << c.what;
    EXPECT_EQ(isMagenta(p.At({500.0f, 480.0f})), c.rightCovered) << c.what;
  }
}

TEST(Renderer, TextsAreDrawnAndTheirGlyphsRasterisedOnce) {
  WindowedScene w;
  ASSERT_TRUE(w.Ready());
  World world(w.S());
  SceneObject& panel = UiRect(w.S(), *world.canvas, {0.0f, 200.0f}, {800.0f, 300.0f});
  // The nearly black panel hides the world behind the text, so the whitish pixels counted in its
  // rectangle are those of the digits.
  panel.Add<Image>(ImageDef{.color = {0.05f, 0.05f, 0.08f, 1.0f}});
  SceneObject& label = UiRect(w.S(), panel, {0.0f, 0.0f}, {800.0f, 300.0f});
  // Four times the same digit needs a single glyph. That is what makes the counts further down
  // exact: "88" adds nothing to the cache, and "887" adds just the 7.
  Text& text = label.Add<Text>(TextDef{.text = "8888", .fontSize = 160.0f, .bold = true});
  w.Frames(1);
  // The count is taken after the first frame, when the label's glyph has been rasterised. It is
  // compared with and not fixed to a number, so glyphs cached for other reasons do no harm.
  const std::size_t cached = w.renderer->Stats().glyphsCached;
  w.Frames(30);
  EXPECT_EQ(w.renderer->Stats().glyphsCached, cached) << "unchanged text rasterises nothing";

  Picture p = w.Shot();
  const UIRect r = panel.Get<RectTransform>()->ScreenRect();
  const int lit = p.Count(r.min, r.Max(), Whitish);
  EXPECT_GT(lit, 800) << "the digits' strokes";
  EXPECT_LT(lit, int(r.size.x * r.size.y) / 2) << "strokes, not a filled box";

  text.SetText("88");
  w.Frames(2);
  // The shorter string must not drop a glyph either, since the count has to be equal and not just
  // no higher.
  EXPECT_EQ(w.renderer->Stats().glyphsCached, cached) << "the same glyphs in a new string";
  text.SetText("887");
  w.Frames(2);
  EXPECT_EQ(w.renderer->Stats().glyphsCached, cached + 1) << "one new glyph";

  // World text and a damage pop-up stand over the car, facing the camera.
  SceneObject& sign = w.S().CreateObject("sign");
  sign.GetTransform().SetPosition({-4.0f, 3.0f, 0.0f});
  sign.Add<WorldText>(WorldTextDef{.text = "ZZZ", .fontSize = 1.5f, .bold = true});
  // Ten seconds of life keep the pop-up alive through the frames before the picture. It and the
  // sign stand 4 to either side of the car, so neither is counted for the other.
  w.S().System<DamagePopupSystem>().Spawn(
      DamagePopupTemplate{.fontSize = 1.5f, .durationSec = 10.0f}, {4.0f, 2.5f, 0.0f}, 777);
  w.Frames(2);
  p = w.Shot();
  // The three are the label on the panel, the sign and the pop-up.
  EXPECT_EQ(w.renderer->Stats().texts, 3);
  // The box is 80 by 80 pixels around the projected point, 6400 in all, of which the strokes have
  // to fill more than 100.
  auto whiteAround = [&](glm::vec3 world3) {
    const glm::vec2 c(world.camera->WorldToScreenPoint(world3));
    return p.Count(c - glm::vec2(40.0f), c + glm::vec2(40.0f), Whitish);
  };
  EXPECT_GT(whiteAround({-4.0f, 3.0f, 0.0f}), 100) << "world text";
  // The position is read back from the system and not repeated from the spawn, so the box follows
  // the pop-up if it has moved since.
  EXPECT_GT(whiteAround(w.S().System<DamagePopupSystem>().Popups()[0].position), 100)
      << "damage pop-up";
}

TEST(Renderer, OrthographicCameraDrawsOverThePerspectiveView) {
  WindowedScene w;
  ASSERT_TRUE(w.Ready());
  World world(w.S());
  // No other object here uses this layer. The perspective camera leaves it out and the
  // orthographic one draws nothing else, so the piece can come from the second camera alone.
  constexpr int kBoard = 12;
  world.camera->SetCullingMask(Layers::kEverything & ~Layers::Bit(kBoard));
  SceneObject& cam2d = w.S().CreateObject("Camera 2D");
  cam2d.GetTransform().SetPosition({100.0f, 0.0f, -10.0f});
  // DepthOnly keeps the colours of the 3D view already drawn and clears just the depth. Clearing
  // colour would wipe the car away, and keeping the old depth could hide the piece behind the
  // world's meshes.
  cam2d.Add<Camera>(CameraDef{.projection = CameraProjection::Orthographic,
                              .orthographicSize = 5.0f,
                              .cullingMask = Layers::Bit(kBoard),
                              .depth = -5.0f,
                              .clear = CameraClear::DepthOnly});
  SceneObject& piece = w.S().CreateObject("board piece");
  piece.SetLayer(kBoard);
  // Measured from the camera at x 100, the piece is 1.6 to the right and 3 up.
  piece.GetTransform().SetPosition({101.6f, 3.0f, 0.0f});  // beside the car, above it
  piece.Add<MeshRenderer>(
      MeshRendererDef{.material = Colour({0.1f, 0.2f, 0.95f}), .size = {2.0f, 2.0f, 2.0f}});
  w.Frames(1);
  Picture p = w.Shot();
  // A lower depth does not put it under the perspective view: orthographic cameras come last.
  const glm::vec2 onBoard(cam2d.Get<Camera>()->WorldToScreenPoint(piece.GetTransform().Position()));
  EXPECT_TRUE(Bluish(p.At(onBoard))) << "the board piece";
  EXPECT_GT(p.Count({0, 0}, {540, 960}, Reddish), 1000) << "the 3D view under it";
  EXPECT_EQ(w.renderer->Stats().cameras, 2);
}

TEST(Renderer, ParticlesAndTrailsAreDrawn) {
  WindowedScene w;
  ASSERT_TRUE(w.Ready());
  World world(w.S());
  SceneObject& burst = w.S().CreateObject("burst");
  burst.GetTransform().SetPosition({-4.0f, 2.0f, 0.0f});
  // With speed 0 the 30 particles stay stacked on one spot, and with equal start and end values
  // they neither shrink nor fade. The long lifetime means none has died when the picture is taken.
  burst.Add<ParticleEffect>(ParticleEffectDef{.burstCount = 30,
                                              .lifetimeSec = 100.0f,
                                              .speed = 0.0f,
                                              .size = 1.5f,
                                              .endSize = 1.5f,
                                              .color = {1, 1, 1, 1},
                                              .endColor = {1, 1, 1, 1}});
  SceneObject& shot = w.S().CreateObject("shot");
  shot.GetTransform().SetPosition({4.0f, 2.0f, -4.0f});
  shot.Add<TrailRenderer>(TrailRendererDef{.timeSec = 100.0f,
                                           .width = 0.8f,
                                           .endWidth = 0.8f,
                                           .color = {1.0f, 0.85f, 0.1f, 1.0f},
                                           .endColor = {1.0f, 0.85f, 0.1f, 1.0f}});
  // The trail is made from the places the shot has been, so each step needs its own frame; one
  // jump would not test that. The last of the 20 steps ends at z -4 + 0.4 * 19 = 3.6, and the
  // probe at z -1 is well inside the path.
  for (int i = 0; i < 20; ++i) {
    shot.GetTransform().SetPosition({4.0f, 2.0f, -4.0f + 0.4f * float(i)});
    w.Frames(1);
  }
  Picture p = w.Shot();
  // The box is 20 by 20 pixels, about 400, so the particles must fill over half of it. The colour
  // test is a parameter because the two effects differ in colour.
  auto around = [&](glm::vec3 at, auto test) {
    const glm::vec2 c(world.camera->WorldToScreenPoint(at));
    return p.Count(c - glm::vec2(10.0f), c + glm::vec2(10.0f), test);
  };
  EXPECT_GT(around({-4.0f, 2.0f, 0.0f}, Whitish), 200) << "the particles";
  EXPECT_GT(around({4.0f, 2.0f, -1.0f}, Yellowish), 100) << "the trail behind the shot";
  // The 30 particles account for 30 quads at most, so more than 30 means that the trail has added
  // its own.
  EXPECT_GT(w.renderer->Stats().effectQuads, 30);
}
