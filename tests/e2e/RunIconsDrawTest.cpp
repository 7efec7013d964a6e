// The run's icons as the UI shader draws them: each is its own shape inside its square, not a
// filled square, not empty, and not another icon's shape. DEADHAUL_SHOT_DIR keeps the sheet.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "DrawFixture.h"
#include "platform/core/Layers.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PictureLibrary.h"
#include "platform/ui/RectTransform.h"

using namespace dh;

namespace {

// One row of the table: the name labels the scene object, the picture's key and the failure
// messages.
struct Icon {
  const char* name;
  PictureShape shape;
  // Tells apart the rows that share PictureShape::Gun; the other rows leave it at Rifle.
  GunLook gun = GunLook::Rifle;
};

// Order matters: the test addresses the ball as entry 0 and the flag as entry 3, and each rect and
// mask has the index of its icon here.
const Icon kIcons[] = {
    {"ball", PictureShape::Ball},
    {"heart", PictureShape::Heart},
    {"fuel can", PictureShape::FuelCan},
    {"flag", PictureShape::Flag},
    {"skull", PictureShape::Skull},
    {"coin stack", PictureShape::CoinStack},
    {"level up", PictureShape::LevelUp},
    {"bolt", PictureShape::Bolt},
    {"shield", PictureShape::Shield},
    {"eye", PictureShape::Eye},
    {"drop", PictureShape::Drop},
    {"crosshair", PictureShape::Crosshair},
    {"first-aid cross", PictureShape::MedCross},
    {"bullet", PictureShape::Bullet},
    {"rifle", PictureShape::Gun, GunLook::Rifle},
    {"sniper", PictureShape::Gun, GunLook::Sniper},
    {"launcher", PictureShape::Gun, GunLook::Launcher},
    {"flare gun", PictureShape::Gun, GunLook::FlareGun},
    {"revolver", PictureShape::Gun, GunLook::Revolver},
    {"smg", PictureShape::Gun, GunLook::Smg},
    {"shotgun", PictureShape::Gun, GunLook::Shotgun},
};
constexpr int kCount = int(sizeof kIcons / sizeof kIcons[0]);
constexpr int kColumns = 5;
constexpr float kCell = 200.0f;  // canvas units: 100 pixels in the 540 x 960 window

// Red alone decides. The icons are tinted with full red, so their bright parts pass, while the
// flag's dark squares, looked for below 110, count as uncovered.
bool Lit(glm::ivec3 c) { return c.r > 120; }

// Which of a square's pixels the icon covers, on a 20 x 20 grid of samples.
std::vector<bool> Mask(const Picture& p, const UIRect& r) {
  // Samples sit at the middle of each grid step, row by row, so the same index means the same
  // relative spot in every mask, whatever the square's position.
  std::vector<bool> m;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x)
      m.push_back(Lit(p.At(r.min + r.size * glm::vec2((x + 0.5f) / 20.0f, (y + 0.5f) / 20.0f))));
  return m;
}

// Counts the samples where two masks disagree. It indexes b by a's length, so both must be equally
// long, as Mask's 400 entries are.
int Differing(const std::vector<bool>& a, const std::vector<bool>& b) {
  int n = 0;
  for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
  return n;
}

}  // namespace

TEST(RunIconsDrawing, EveryIconIsItsOwnShapeInsideItsSquare) {
  // The build callback fills this by reference, so it is declared before the scene. The pointers
  // lead to components of that scene and are read only while w lives.
  std::vector<RectTransform*> rects;
  WindowedScene w({.build =
                       [&rects](SceneBuild& b) {
                         b.AddSlice([&rects](Scene& s) {
                           SceneObject& canvas = s.CreateObject("Canvas");
                           canvas.SetLayer(Layers::kUI);
                           canvas.Add<Canvas>();
                           for (int i = 0; i < kCount; ++i) {
                             const Icon& icon = kIcons[i];
                             const PictureId id = PictureLibrary::Register(
                                 std::string("test.icon.") + icon.name,
                                 PictureDef{.shape = icon.shape,
                                            .color = {1.0f, 0.9f, 0.8f, 1.0f},
                                            .gun = icon.gun});
                             SceneObject& o = s.CreateObject(icon.name, &canvas);
                             o.SetLayer(Layers::kUI);
                             // Fills rows from left to right, then downwards: icon 7 has column 2
                             // and row 1, so it stands at (0, 500).
                             const glm::vec2 at{-2.0f * kCell + (i % kColumns) * kCell,
                                                700.0f - (i / kColumns) * kCell};
                             // At nine tenths of a cell, neighbouring squares keep a gap of 20
                             // units and no icon is counted in another's square.
                             rects.push_back(&o.Add<RectTransform>(RectTransformDef{
                                 .anchoredPosition = at, .sizeDelta = glm::vec2(kCell * 0.9f)}));
                             o.Add<Image>(ImageDef{.picture = id});
                           }
                         });
                       },
                   .quietLog = true});
  // Stops here on failure, before rects is indexed.
  ASSERT_TRUE(w.Ready());
  w.Frames(2);
  const Picture p = w.Shot();
  if (const char* dir = std::getenv("DEADHAUL_SHOT_DIR"))
    Screenshot::WritePng(std::string(dir) + "/run-icons.png", p.width, p.height, p.rgb);

  std::vector<std::vector<bool>> masks;
  for (int i = 0; i < kCount; ++i) {
    const UIRect r = rects[i]->ScreenRect();
    const int area = int(r.size.x * r.size.y);
    const int covered = p.Count(r.min, r.Max(), Lit);
    // A square of 90 x 90 pixels has area 8100, so the lit count must lie above 1012 and below
    // 6075.
    EXPECT_GT(covered, area / 8) << kIcons[i].name << " is drawn";
    EXPECT_LT(covered, area * 3 / 4) << kIcons[i].name << " is a shape, not its square";
    masks.push_back(Mask(p, r));
  }
  // Starting j after i compares each pair once. More than 20 of the 400 samples, a twentieth, must
  // differ.
  for (int i = 0; i < kCount; ++i)
    for (int j = i + 1; j < kCount; ++j)
      EXPECT_GT(Differing(masks[i], masks[j]), 20)
          << kIcons[i].name << " and " << kIcons[j].name << " look alike";

  // The shaded ones: the ball has its highlight, the flag its chequers.
  const UIRect ball = rects[0]->ScreenRect();
  // A point left of the middle and above it, as screen rows count from the bottom.
  EXPECT_TRUE(Whitish(p.At(ball.min + ball.size * glm::vec2(0.34f, 0.68f)))) << "the ball's shine";
  const UIRect flag = rects[3]->ScreenRect();
  // Searches the flag's upper part, leaving a tenth free at the top and right edges. For 8100
  // pixels, more than 270 must be dark but not black.
  EXPECT_GT(p.Count(flag.min + flag.size * glm::vec2(0.25f, 0.55f), flag.Max() - flag.size * 0.1f,
                    [](glm::ivec3 c) { return c.r > 40 && c.r < 110; }),
            int(flag.size.x * flag.size.y) / 30)
      << "the flag's dark squares";
}
