/*
 * Checks how a ring layout places a list of points and how four groups then appear on them. The
 * helpers build a scene with scattered points and inactive group members. Layout happens in the
 * component's first frame, so a test sets radius, spacing and groups beforehand, steps the
 * fixture, and then compares positions. Later groups depend on elapsed time alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/SceneObject.h"
#include "support/EmptySceneFixture.h"
#include "zombies/CircleArrange.h"

namespace {

struct Circle {
  CircleArrange* arrange;
  std::vector<dh::SceneObject*> points;
};

// `count` marker points, the first at `first`, the rest scattered; the component is added
// but starts only on the next frame.
Circle MakeCircle(EmptySceneFixture& f, int count, glm::vec3 first = {3, 2, -4}) {
  Circle c;
  dh::SceneObject& holder = f.Make("Circle");
  for (int i = 0; i < count; ++i) {
    dh::SceneObject& p = f.Make("Point", &holder);
    // The scatter depends on the index, so a point left alone can be recognised: index 3 stays at
    // (103, 5, 21).
    p.GetTransform().SetPosition(i == 0 ? first : glm::vec3(100.0f + i, 5.0f, 7.0f * i));
    c.points.push_back(&p);
  }
  c.arrange = &holder.Add<CircleArrange>();
  c.arrange->points = c.points;
  return c;
}

std::vector<dh::SceneObject*> MakeGroup(EmptySceneFixture& f, int count) {
  std::vector<dh::SceneObject*> group;
  for (int i = 0; i < count; ++i) {
    dh::SceneObject& o = f.Make("Member");
    o.SetActive(false);
    group.push_back(&o);
  }
  return group;
}

void ExpectOnRing(const dh::SceneObject& p, glm::vec3 centre, float r, float degrees,
                  const char* what) {
  const float a = glm::radians(degrees);
  // Height is expected to be 0 whatever the centre's height; angles run from +x towards +z.
  const glm::vec3 want{centre.x + r * std::cos(a), 0.0f, centre.z + r * std::sin(a)};
  const glm::vec3 got = p.GetTransform().Position();
  EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
  EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

}  // namespace

TEST(CircleArrange, TenPointsFillTheFirstRingThenStartTheSecond) {
  EmptySceneFixture f;
  const glm::vec3 centre{3, 2, -4};
  Circle c = MakeCircle(f, 10, centre);
  f.Frames(1);
  EXPECT_EQ(c.arrange->circleCenter, centre);
  for (int i = 0; i < 7; ++i) ExpectOnRing(*c.points[i], centre, 1.0f, i * 360.0f / 7.0f, "ring 1");
  // A partly filled ring keeps the step of a full one: 360/13 degrees although just three points
  // are left. The counts fit the circumference over the spacing, rounded up: 6.28 gives 7, 12.57
  // gives 13.
  for (int i = 0; i < 3; ++i)
    ExpectOnRing(*c.points[7 + i], centre, 2.0f, i * 360.0f / 13.0f, "ring 2");
}

TEST(CircleArrange, RingCountsGrowWithTheCircumference) {
  EmptySceneFixture f;
  Circle c = MakeCircle(f, 120, {0, 0, 0});
  c.arrange->spacing = 0.5f;
  c.arrange->radius = 2.5f;
  f.Frames(1);
  // 7, 13, 19, 26, 32 points on rings 0.5 .. 2.5 apart: 97 placed; the rest stay put.
  const int rings[] = {7, 13, 19, 26, 32};
  // Runs on across the rings, ending at 97, the first point without a place.
  int index = 0;
  for (int ring = 0; ring < 5; ++ring)
    for (int i = 0; i < rings[ring]; ++i, ++index) {
      const glm::vec3 p = c.points[index]->GetTransform().Position();
      // Measures distance from the centre alone; angles are left to the first test.
      EXPECT_NEAR(std::hypot(p.x, p.z), 0.5f * (ring + 1), 1e-4f) << "point " << index;
    }
  EXPECT_EQ(c.points[97]->GetTransform().Position(), glm::vec3(197, 5, 7 * 97));
}

TEST(CircleArrange, LayoutsThatPlaceNothing) {
  struct Case {
    const char* name;
    float radius, spacing;
    bool centreRead;
  };
  for (Case k :
       {Case{"radius below the first ring", 0.5f, 1.0f, true},
        Case{"negative radius", -1.0f, 1.0f, false}, Case{"no spacing", 5.0f, 0.0f, false}}) {
    EmptySceneFixture f;
    Circle c = MakeCircle(f, 4, {1, 1, 1});
    c.arrange->radius = k.radius;
    c.arrange->spacing = k.spacing;
    f.Frames(1);
    EXPECT_EQ(c.points[0]->GetTransform().Position(), glm::vec3(1, 1, 1)) << k.name;
    EXPECT_EQ(c.points[3]->GetTransform().Position(), glm::vec3(103, 5, 21)) << k.name;
    // The first point sits away from the origin, so a zero centre shows that the layout stopped
    // before reading it.
    EXPECT_EQ(c.arrange->circleCenter, k.centreRead ? glm::vec3(1, 1, 1) : glm::vec3(0)) << k.name;
  }
}

TEST(CircleArrange, GroupsShowEveryThreeSecondsOnTheSamePoints) {
  EmptySceneFixture f;
  Circle c = MakeCircle(f, 10);
  std::vector<dh::SceneObject*>* waves[] = {&c.arrange->Wave1, &c.arrange->Wave2, &c.arrange->Wave3,
                                            &c.arrange->Wave4};
  const int sizes[] = {7, 10, 3, 12};  // the last has two more members than points
  for (int w = 0; w < 4; ++w) *waves[w] = MakeGroup(f, sizes[w]);
  f.Frames(1);  // starts: laid out, waiting

  auto shown = [](const std::vector<dh::SceneObject*>& g) {
    int n = 0;
    for (auto* o : g) n += o->ActiveSelf();
    return n;
  };
  for (int w = 0; w < 4; ++w) {
    // Checks fall just either side of 3, 6, 9 and 12 seconds: 2.9 and 3.1, then 3.1 + 2.8 = 5.9
    // and 6.1, and so on.
    f.Seconds(w == 0 ? 2.9f : 2.8f);  // 0.1 s before the group's time
    EXPECT_EQ(shown(*waves[w]), 0) << "group " << w + 1 << " before its time";
    f.Seconds(0.2f);
    EXPECT_EQ(shown(*waves[w]), std::min(sizes[w], 10)) << "group " << w + 1;
    for (int i = 0; i < std::min(sizes[w], 10); ++i)
      EXPECT_EQ((*waves[w])[i]->GetTransform().Position(), c.points[i]->GetTransform().Position())
          << "group " << w + 1 << " member " << i;
  }
  // Index 10 is the first member with no point to stand on, so it stays hidden.
  EXPECT_FALSE(c.arrange->Wave4[10]->ActiveSelf());
}
