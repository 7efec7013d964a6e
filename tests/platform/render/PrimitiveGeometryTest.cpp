#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/render/internal/PrimitiveGeometry.h"

using namespace dh;

namespace {

struct Extent {
  glm::vec3 half;  // half the size along each axis
};

}  // namespace

// Unit sizes as MeshRenderer documents them, every face turned outward (the renderer culls
// by winding: a face wound the wrong way vanishes on screen), normals of unit length.
TEST(PrimitiveGeometry, UnitSizesAndOutwardFaces) {
  struct Case {
    PrimitiveMesh mesh;
    const char* name;
    Extent extent;
  };
  const Case cases[] = {{PrimitiveMesh::Box, "box", {{0.5f, 0.5f, 0.5f}}},
                        {PrimitiveMesh::Cylinder, "cylinder", {{0.5f, 1.0f, 0.5f}}},
                        {PrimitiveMesh::Sphere, "sphere", {{0.5f, 0.5f, 0.5f}}},
                        {PrimitiveMesh::Capsule, "capsule", {{0.5f, 1.0f, 0.5f}}},
                        {PrimitiveMesh::Plane, "plane", {{5.0f, 0.0f, 5.0f}}}};
  for (const Case& c : cases)
    for (MeshDetail detail : {MeshDetail::Fine, MeshDetail::Coarse, MeshDetail::Tiny}) {
      const std::string name = std::string(c.name) + " cut " + std::to_string(int(detail));
      const MeshData m = PrimitiveGeometry::Build(c.mesh, detail);
      ASSERT_FALSE(m.indices.empty()) << name;
      ASSERT_EQ(m.indices.size() % 3, 0u) << name;
      glm::vec3 lo(1e9f), hi(-1e9f);
      for (const MeshVertex& v : m.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << name;
        EXPECT_LE(glm::length(v.position), m.boundingRadius + 1e-4f) << name;
      }
      for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(hi[axis], c.extent.half[axis], 1e-4f) << name << " axis " << axis;
        EXPECT_NEAR(lo[axis], -c.extent.half[axis], 1e-4f) << name << " axis " << axis;
      }
      for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        ASSERT_LT(m.indices[i + 2], m.vertices.size()) << name;
        const MeshVertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                         &d = m.vertices[m.indices[i + 2]];
        const glm::vec3 face = glm::cross(b.position - a.position, d.position - a.position);
        ASSERT_GT(glm::length(face), 1e-7f) << name << ": triangle " << i / 3 << " has no area";
        const glm::vec3 normal = glm::normalize(a.normal + b.normal + d.normal);
        EXPECT_GT(glm::dot(face, normal), 0.0f)
            << name << ": triangle " << i / 3 << " winds inward";
        // Closed bodies: the face also points away from the middle.
        const glm::vec3 centre = (a.position + b.position + d.position) / 3.0f;
        if (c.mesh != PrimitiveMesh::Plane) {
          EXPECT_GT(glm::dot(face, centre), 0.0f) << name << " " << i / 3;
        }
      }
    }
}

// A coarser cut stands in for the finer ones below its size (PrimitiveGeometry::DetailFor):
// no edge of its round surface may cut further inside the true surface than half a pixel
// at that size, and it must have clearly fewer triangles than the next finer cut, or it is
// not worth a cut. (A silhouette of a convex body is made of its edges, so their midpoints
// are the deepest points that can show.)
TEST(PrimitiveGeometry, ACoarserCutStaysWithinHalfAPixelOfTheRoundSurface) {
  struct Case {
    PrimitiveMesh mesh;
    const char* name;
    float halfAxis;  // the round surface lies 0.5 from the Y axis between -halfAxis and halfAxis
  };
  struct Cut {
    MeshDetail detail, finer;
    float belowPx;
  };
  for (const Cut& cut :
       {Cut{MeshDetail::Coarse, MeshDetail::Fine, PrimitiveGeometry::kCoarseBelowPx},
        Cut{MeshDetail::Tiny, MeshDetail::Coarse, PrimitiveGeometry::kTinyBelowPx}})
    for (const Case& c : {Case{PrimitiveMesh::Sphere, "sphere", 0.0f},
                          Case{PrimitiveMesh::Capsule, "capsule", 0.5f},
                          Case{PrimitiveMesh::Cylinder, "cylinder", 1.0f}}) {
      const std::string name = std::string(c.name) + " cut " + std::to_string(int(cut.detail));
      EXPECT_EQ(PrimitiveGeometry::DetailFor(cut.belowPx * 0.99f), cut.detail) << name;
      EXPECT_NE(PrimitiveGeometry::DetailFor(cut.belowPx), cut.detail) << name;
      const MeshData coarse = PrimitiveGeometry::Build(c.mesh, cut.detail);
      const MeshData finer = PrimitiveGeometry::Build(c.mesh, cut.finer);
      EXPECT_LE(coarse.indices.size() * 3, finer.indices.size() * 2) << name;
      float deepest = 0.0f;
      for (std::size_t i = 0; i < coarse.indices.size(); i += 3)
        for (int e = 0; e < 3; ++e) {
          const MeshVertex& a = coarse.vertices[coarse.indices[i + std::size_t(e)]];
          const MeshVertex& b = coarse.vertices[coarse.indices[i + std::size_t((e + 1) % 3)]];
          // The cylinder's flat caps are exact: only edges of the round side count.
          if (std::abs(a.normal.y) > 0.99f || std::abs(b.normal.y) > 0.99f) continue;
          const glm::vec3 mid = (a.position + b.position) * 0.5f;
          const glm::vec3 axis(0.0f, std::clamp(mid.y, -c.halfAxis, c.halfAxis), 0.0f);
          deepest = std::max(deepest, 0.5f - glm::length(mid - axis));
        }
      EXPECT_GT(deepest, 0.0f) << name;
      // Half a pixel at the size in pixels of the radius (0.5 here).
      EXPECT_LE(deepest * cut.belowPx / 0.5f, 0.5f) << name;
    }
}
