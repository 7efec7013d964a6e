/*
 * Plays the run scene frame by frame and checks what changes by itself: turning pieces, flickering
 * lamps, circles that fill group by group, cameras that fit the screen and the low-fuel warning.
 * The tests fetch components from the live scene, let time pass and compare the state with what
 * they noted before. The waits build on each other, so changing one shifts the moments at which
 * the later checks look.
 */
#include <gtest/gtest.h>

#include <vector>

#include "RunSceneFixture.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "presentation/CamResize.h"
#include "presentation/FlickerLightWasteland.h"
#include "presentation/PerspectiveCameraResize.h"
#include "presentation/PulsingGlowEffect.h"
#include "presentation/Rotator.h"
#include "presentation/SimpleRotateWasteland.h"
#include "zombies/CircleArrange.h"

namespace {

// Objects that are off, themselves or through a parent, are left out. The pointers belong to the
// scene and must not outlive it.
template <class T>
std::vector<T*> LiveComponents(dh::Scene& s) {
  std::vector<T*> out;
  for (const auto& o : s.Objects())
    if (T* t = o->Get<T>(); t && o->ActiveInHierarchy()) out.push_back(t);
  return out;
}

// Counts each member's own switch, not its parents', so re-laying the road segment does not
// disturb the count.
int ShownMembers(const std::vector<dh::SceneObject*>& group) {
  int n = 0;
  for (auto* o : group) n += o->ActiveSelf();
  return n;
}

}  // namespace

TEST(RunDecor, TheLevelsMapTurnsFlickersAndFillsItsCircleInTurn) {
  for (int level : {1, 2, 3}) {
    RunSceneFixture f(RunSceneFixture::Setup{.playerLevel = level});
    f.Frames(2);
    auto rotators = LiveComponents<Rotator>(f.Scene());
    auto perAxis = LiveComponents<SimpleRotateWasteland>(f.Scene());
    ASSERT_FALSE(rotators.empty() && perAxis.empty()) << "level " << level;
    // A map may turn its pieces by either component. The assertion above makes sure that the list
    // picked here has a first element.
    dh::Transform& head =
        rotators.empty() ? perAxis[0]->GetTransform() : rotators[0]->GetTransform();
    // A copy, because head refers to the live transform, which goes on turning.
    const glm::quat before = head.LocalRotation();

    auto lamps = LiveComponents<FlickerLightWasteland>(f.Scene());
    ASSERT_FALSE(lamps.empty()) << "level " << level;
    auto circles = LiveComponents<CircleArrange>(f.Scene());
    ASSERT_EQ(circles.size(), 1u) << "level " << level;
    EXPECT_EQ(ShownMembers(circles[0]->Wave1), 0);

    // Just past the first group's 3 s. The 3 s steps below keep this margin, so the checks fall at
    // about 3.2, 6.2, 9.2 and 12.2 s, clear of the moments when groups appear.
    f.Seconds(3.2f);
    // The dot product of two unit quaternions is the cosine of half the angle between them, and
    // its sign does not matter. Below 0.999 means turned by more than about 5 degrees.
    EXPECT_LT(std::abs(glm::dot(before, head.LocalRotation())), 0.999f) << "level " << level;
    for (FlickerLightWasteland* lamp : lamps) {
      ASSERT_TRUE(lamp->Enabled());
      EXPECT_GE(lamp->lightAsset->Intensity(), lamp->minIntensity) << "level " << level;
      EXPECT_LE(lamp->lightAsset->Intensity(), lamp->maxIntensity) << "level " << level;
    }
    EXPECT_EQ(ShownMembers(circles[0]->Wave1), int(circles[0]->Wave1.size()));
    EXPECT_EQ(ShownMembers(circles[0]->Wave2), 0);
    // The points ride with their road segment: the members stand where the points are.
    EXPECT_EQ(circles[0]->Wave1[0]->GetTransform().Position(),
              circles[0]->points[0]->GetTransform().Position());

    // The ring's segment is re-laid (switched off and on) on the way; the later groups come
    // all the same, one every 3 s.
    CircleArrange& ring = *circles[0];
    dh::SceneObject& segment = *ring.GetObject().Parent();
    const float segmentX = segment.GetTransform().LocalPosition().x;
    const std::vector<dh::SceneObject*>* groups[] = {&ring.Wave1, &ring.Wave2, &ring.Wave3,
                                                     &ring.Wave4};
    // After step g the groups up to g are full and the rest empty: g = 2 expects Wave1 to Wave3
    // shown and Wave4 hidden.
    for (int g = 1; g < 4; ++g) {
      f.Seconds(3.0f);
      for (int k = 0; k < 4; ++k)
        EXPECT_EQ(ShownMembers(*groups[k]), k <= g ? int(groups[k]->size()) : 0)
            << "level " << level << ", group " << k + 1 << " at " << dh::Time::time << " s";
    }
    // A changed position proves that the segment was re-laid during the waits; level 1 is not held
    // to this.
    if (level > 1)
      EXPECT_NE(segment.GetTransform().LocalPosition().x, segmentX) << "level " << level;
    ASSERT_FALSE(ring.Wave4.empty());
    // Each group starts again at the first point, so the last of 20 members stands on points[19],
    // whatever the earlier groups took.
    EXPECT_EQ(ring.Wave4.back()->GetTransform().Position(),
              ring.points[ring.Wave4.size() - 1]->GetTransform().Position());
  }
}

TEST(RunDecor, CameraKeepsItsAngleAtTheReferenceShapeAndWidensOnATallScreen) {
  RunSceneFixture f;
  f.Frames(2);
  dh::Camera* cam = f.Gc().Cam3D;
  ASSERT_NE(cam->Get<PerspectiveCameraResize>(), nullptr);
  EXPECT_FLOAT_EQ(cam->FieldOfView(), f.content->cameraFov);
  // 2400 is 1.25 times the reference height of 1920 at the same width, hence the factor expected
  // of both cameras.
  dh::Screen::SetResolution(1080, 2400);
  f.Frames(1);
  EXPECT_NEAR(cam->FieldOfView(), f.content->cameraFov * 1.25f, 1e-3f);

  // The puzzle camera fits when the board comes on.
  dh::SceneObject* board = f.Scene().Find("CameraObject2D");
  ASSERT_NE(board, nullptr);
  ASSERT_NE(board->Get<CamResize>(), nullptr);
  const float size = board->Get<CamResize>()->orthographicSizeAt1080p;
  board->SetActive(true);
  EXPECT_NEAR(board->Get<dh::Camera>()->OrthographicSize(), size * 1.25f, 1e-3f);
  board->SetActive(false);
  // Restores the shared screen size for later tests too. The board is off meanwhile because its
  // camera fits on being switched on.
  dh::Screen::Reset();
  board->SetActive(true);
  EXPECT_NEAR(board->Get<dh::Camera>()->OrthographicSize(), size, 1e-4f);
}

TEST(RunDecor, LowFuelWarningPulsesWhileItShows) {
  RunSceneFixture f;
  f.Frames(1);
  dh::SceneObject* warning = f.Scene().Find("NoFuelObject");
  ASSERT_NE(warning, nullptr);
  auto* pulse = warning->Get<PulsingGlowEffect>();
  ASSERT_NE(pulse, nullptr);
  // The car runs low on fuel near the end of its first drive.
  for (int i = 0; i < 60 * 20 && !warning->ActiveInHierarchy(); ++i) f.Frames(1);
  // The wait gives up after 1200 frames, so a warning that never showed fails here and not as a
  // missing pulse.
  ASSERT_TRUE(warning->ActiveInHierarchy());
  // Both start beyond any scale expected, so the first frame replaces them.
  float lo = 10.0f, hi = -10.0f;
  for (int i = 0; i < 60; ++i) {
    f.Frames(1);
    lo = std::min(lo, warning->GetTransform().LocalScale().x);
    hi = std::max(hi, warning->GetTransform().LocalScale().x);
  }
  // The scale has to pass both limits within the 60 frames; one that stands still fails at least
  // one of them.
  EXPECT_LT(lo, 0.95f);
  EXPECT_GT(hi, 1.08f);
}
