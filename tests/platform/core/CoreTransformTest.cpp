/*
 * Checks a scene object's transform against plain matrix arithmetic. The expected world matrix is
 * rebuilt from the locals at every use, so a stale cache shows up as a difference between the two.
 * The tests go from conversions under rotated and scaled parents, through re-parenting with and
 * without the world placement kept, to the version counter that tells a reader whether a node
 * moved. The last one mixes moves, re-parents and reads at random, because a cache can go wrong
 * through the order of calls alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Scene.h"

using namespace dh;

namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tol, const char* what) {
  EXPECT_LT(glm::length(a - b), tol) << what << ": (" << a.x << ", " << a.y << ", " << a.z
                                     << ") vs (" << b.x << ", " << b.y << ", " << b.z << ")";
}
// q and -q are the same rotation, so only the size of the dot product counts. The dot is the
// cosine of half the angle between them, and 1 - 1e-5 lets through about half a degree.
void ExpectSameRotation(const glm::quat& a, const glm::quat& b, const char* what) {
  EXPECT_GT(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f - 1e-5f) << what;
}

// The world matrix built from the locals alone, without the cache under test.
glm::mat4 Reference(const Transform& t) {
  // Scale first, then rotation, then translation, reading from the right as a column vector meets
  // them. Another order would let the scale stretch the offset.
  glm::mat4 local = glm::translate(glm::mat4(1.0f), t.LocalPosition()) *
                    glm::mat4_cast(t.LocalRotation()) * glm::scale(glm::mat4(1.0f), t.LocalScale());
  // Climbs to the root and puts each parent on the left, so the cost grows with the depth, but
  // nothing is remembered between calls.
  return t.Parent() ? Reference(*t.Parent()) * local : local;
}
// The largest difference of a single element, so one wrong element can't hide in an average. glm
// indexes the column first.
float MaxDiff(const glm::mat4& a, const glm::mat4& b) {
  float d = 0.0f;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) d = std::max(d, std::fabs(a[c][r] - b[c][r]));
  return d;
}

struct Placement {
  glm::vec3 position;
  glm::vec3 euler;
  glm::vec3 scale;
};

// Every scale is uniform, so no rotation below it can turn into shear and a world rotation stays a
// plain product of quaternions. The first entry is the identity, which leaves only the grandparent
// at work.
const Placement kParents[] = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {{5, -2, 3}, {0, 90, 0}, {2, 2, 2}},
    {{-1, 4, 7}, {30, -45, 60}, {0.5f, 0.5f, 0.5f}},
    {{2, 0, -3}, {10, 200, -35}, {1.5f, 1.5f, 1.5f}},
};

}  // namespace

TEST(CoreTransform, WorldAndLocalConversionsUnderRotatedAndScaledParents) {
  Scene scene(0, "t");
  for (const auto& [pos, euler, scale] : kParents) {
    SceneObject& grand = scene.CreateObject("grand");
    grand.GetTransform().SetLocalPosition({1, 2, 3});
    grand.GetTransform().SetLocalEulerAngles({0, 15, 0});
    SceneObject& parent = scene.CreateObject("parent", &grand);
    Transform& pt = parent.GetTransform();
    pt.SetLocalPosition(pos);
    pt.SetLocalEulerAngles(euler);
    pt.SetLocalScale(scale);
    SceneObject& child = scene.CreateObject("child", &parent);
    Transform& ct = child.GetTransform();
    ct.SetLocalPosition({1, -2, 0.5f});
    ct.SetLocalEulerAngles({5, 10, 15});

    // The child's local position goes in as a point (w = 1), so the parent's translation applies
    // to it too.
    const glm::mat4 world = Reference(pt);
    ExpectNear(ct.Position(), glm::vec3(world * glm::vec4(1, -2, 0.5f, 1)), 1e-4f,
               "child position");
    ExpectSameRotation(ct.Rotation(), pt.Rotation() * Euler(5, 10, 15), "child rotation");
    // A direction takes the rotation alone: below the parent scaled by 2 it must not come out
    // twice as long.
    ExpectNear(ct.TransformDirection(kForward), ct.Rotation() * kForward, 1e-5f, "direction");
    const glm::vec3 p{3, -1, 2};
    ExpectNear(ct.InverseTransformPoint(ct.TransformPoint(p)), p, 1e-4f, "point round trip");
    ExpectNear(ct.InverseTransformDirection(ct.TransformDirection(p)), p, 1e-4f,
               "direction round trip");

    // The setters take world values and must turn them into locals through both ancestors. Each is
    // read back in world terms, and the matrix comparison at the end shows that the locals
    // themselves were written.
    ct.SetPosition({-4, 9, 1});
    ExpectNear(ct.Position(), {-4, 9, 1}, 1e-4f, "set world position");
    const glm::quat q = Euler(-20, 70, 10);
    ct.SetRotation(q);
    ExpectSameRotation(ct.Rotation(), q, "set world rotation");
    ct.SetPositionAndRotation({7, 7, 7}, Euler(0, 0, 90));
    ExpectNear(ct.Position(), {7, 7, 7}, 1e-4f, "set both");
    ExpectSameRotation(ct.Rotation(), Euler(0, 0, 90), "set both");
    EXPECT_LT(MaxDiff(ct.LocalToWorld(), Reference(ct)), 1e-4f);
  }
}

TEST(CoreTransform, SetParentKeepingWorldPlacementKeepsIt) {
  struct Case {
    Placement parent;
    Placement child;
  };
  // In the third case the scale is uneven but nothing is rotated, so no shear arises: the child at
  // (4, 3, 8) needs the local position ((4 - 2) / 2, 3 / 3, 8 / 4) = (1, 1, 2). In the mirrored
  // fourth, x becomes (3 - 1) / -2 = -1. The last mirrors two axes, which leaves the determinant
  // positive, so its sign alone doesn't reveal them.
  const Case cases[] = {
      {{{5, -2, 3}, {0, 90, 0}, {2, 2, 2}}, {{1, 1, 1}, {0, 30, 0}, {1, 1, 1}}},
      {{{-1, 4, 7}, {30, -45, 60}, {0.5f, 0.5f, 0.5f}}, {{3, 0, -2}, {10, 20, 30}, {2, 2, 2}}},
      {{{2, 0, 0}, {0, 0, 0}, {2, 3, 4}}, {{4, 3, 8}, {0, 0, 0}, {1, 1, 1}}},
      // A mirrored parent needs a mirrored local scale, not a huge one.
      {{{1, 0, 0}, {0, 0, 0}, {-2, 1, 1}}, {{3, 1, 0}, {0, 0, 0}, {1, 1, 1}}},
      {{{0, 0, 0}, {0, 0, 0}, {-1, -1, 1}}, {{2, 5, 1}, {0, 0, 0}, {2, 1, 3}}},
  };
  Scene scene(0, "t");
  for (const auto& [pp, cp] : cases) {
    SceneObject& parent = scene.CreateObject("parent");
    parent.GetTransform().SetLocalPosition(pp.position);
    parent.GetTransform().SetLocalEulerAngles(pp.euler);
    parent.GetTransform().SetLocalScale(pp.scale);
    SceneObject& child = scene.CreateObject("child");
    Transform& ct = child.GetTransform();
    ct.SetLocalPosition(cp.position);
    ct.SetLocalEulerAngles(cp.euler);
    ct.SetLocalScale(cp.scale);
    // The child has no parent yet, so its locals are its world placement and cp can serve as the
    // expected world values below.
    const glm::mat4 before = ct.LocalToWorld();

    child.SetParent(&parent, true);
    ExpectNear(ct.Position(), cp.position, 1e-4f, "position");
    ExpectSameRotation(ct.Rotation(), Euler(cp.euler), "rotation");
    ExpectNear(ct.LossyScale(), cp.scale, 1e-4f, "scale");
    EXPECT_LT(MaxDiff(ct.LocalToWorld(), before), 1e-4f);

    // Back to the root, still in place; without keepWorld the locals are kept instead.
    child.SetParent(nullptr, true);
    EXPECT_LT(MaxDiff(ct.LocalToWorld(), before), 1e-4f);
    child.SetParent(&parent, false);
    ExpectNear(ct.LocalPosition(), cp.position, 1e-5f, "local kept");
    // Back at the root the child's locals equalled its world placement, so `before` is now its
    // local matrix and the parent's matrix simply goes in front.
    EXPECT_LT(MaxDiff(ct.LocalToWorld(), Reference(parent.GetTransform()) * before), 1e-3f);
  }
}

TEST(CoreTransform, VersionReadAloneStillSeesEveryLaterMove) {
  Scene scene(0, "t");
  SceneObject& p = scene.CreateObject("p");
  SceneObject& c = scene.CreateObject("c", &p);
  SceneObject& g = scene.CreateObject("g", &c);
  // Moved and never drawn: the whole chain is dirty when the version is read.
  p.GetTransform().SetLocalPosition({1, 0, 0});
  // No matrix is asked for here, so reading the version has to settle the chain by itself. If g
  // merely stayed dirty, the next move could pass without giving it a new version.
  const std::uint64_t seen = g.GetTransform().WorldVersion();
  p.GetTransform().SetLocalPosition({2, 0, 0});
  EXPECT_NE(g.GetTransform().WorldVersion(), seen);
  // The same for the node in the middle, which has both a parent and a child.
  const std::uint64_t seenC = c.GetTransform().WorldVersion();
  p.GetTransform().SetLocalPosition({3, 0, 0});
  EXPECT_NE(c.GetTransform().WorldVersion(), seenC);
  ExpectNear(g.GetTransform().Position(), {3, 0, 0}, 1e-6f, "grandchild follows");
}

// Random moves, re-parents and reads over a small tree: the cached matrix always matches one
// built from the locals, and a node whose version did not change did not move.
TEST(CoreTransform, CachedMatricesAndVersionsFollowEveryChange) {
  Scene scene(0, "t");
  std::vector<SceneObject*> nodes;
  // Node i hangs below node (i - 1) / 2: 1 and 2 below 0, 3 and 4 below 1, 5 and 6 below 2, 7
  // below 3.
  for (int i = 0; i < 8; ++i)
    nodes.push_back(&scene.CreateObject("n", i == 0 ? nullptr : nodes[(i - 1) / 2]));
  // Version 0 stands for "not read yet". A node that reported 0 on its first read would be
  // compared with the zero matrix and fail, as a world matrix has a 1 in its last corner.
  struct Seen {
    std::uint64_t version = 0;
    glm::mat4 world{0.0f};
  };
  std::vector<Seen> seen(nodes.size());
  std::mt19937 rng(12345);
  auto pick = [&] { return nodes[rng() % nodes.size()]; };
  // Gives -4 to 3.96 in steps of 0.04: a remainder of 150 becomes 50 / 25 = 2. The cast to int
  // comes before the subtraction, which would wrap around on the generator's unsigned type.
  auto value = [&] { return float(int(rng() % 200) - 100) / 25.0f; };
  for (int step = 0; step < 4000; ++step) {
    SceneObject* n = pick();
    Transform& t = n->GetTransform();
    switch (rng() % 6) {
      case 0:
        t.SetLocalPosition({value(), value(), value()});
        break;
      case 1:
        t.SetLocalRotation(Euler(value() * 20, value() * 20, value() * 20));
        break;
      case 2:
        // Uniform and between 1 and 1.4, so there is neither shear nor a zero scale and a kept
        // world placement can always be written as locals.
        t.SetLocalScale(glm::vec3(1.0f + std::fabs(value()) * 0.1f));
        break;
      case 3: {
        SceneObject* to = pick();
        // A node can't hang below itself or its own descendants, since that would make a loop with
        // no root. Such a pick moves it to the root instead.
        if (to == n || to->IsChildOf(*n)) to = nullptr;
        n->SetParent(to, rng() % 2 == 0);
        break;
      }
      default: {
        std::size_t index = 0;
        while (nodes[index] != n) ++index;
        const glm::mat4 truth = Reference(t);
        const std::uint64_t v = t.WorldVersion();
        // The check goes one way: an equal version promises that nothing moved, while a new
        // version without a move is allowed.
        if (v == seen[index].version) {
          ASSERT_LT(MaxDiff(truth, seen[index].world), 1e-3f)
              << "moved without a new version, step " << step;
        }
        // Half the readers take the matrix as well, half only the version.
        if (rng() % 2 == 0) {
          ASSERT_LT(MaxDiff(t.LocalToWorld(), truth), 1e-3f) << "stale matrix, step " << step;
        }
        seen[index] = {v, truth};
      }
    }
  }
}
