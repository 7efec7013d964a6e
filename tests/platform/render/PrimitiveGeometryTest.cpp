#include <gtest/gtest.h>

#include <cmath>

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
  for (const Case& c : cases) {
    const MeshData m = PrimitiveGeometry::Build(c.mesh);
    ASSERT_FALSE(m.indices.empty()) << c.name;
    ASSERT_EQ(m.indices.size() % 3, 0u) << c.name;
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const MeshVertex& v : m.vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
      EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << c.name;
      EXPECT_LE(glm::length(v.position), m.boundingRadius + 1e-4f) << c.name;
    }
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(hi[axis], c.extent.half[axis], 1e-4f) << c.name << " axis " << axis;
      EXPECT_NEAR(lo[axis], -c.extent.half[axis], 1e-4f) << c.name << " axis " << axis;
    }
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
      ASSERT_LT(m.indices[i + 2], m.vertices.size()) << c.name;
      const MeshVertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                       &d = m.vertices[m.indices[i + 2]];
      const glm::vec3 face = glm::cross(b.position - a.position, d.position - a.position);
      ASSERT_GT(glm::length(face), 1e-7f) << c.name << ": triangle " << i / 3 << " has no area";
      const glm::vec3 normal = glm::normalize(a.normal + b.normal + d.normal);
      EXPECT_GT(glm::dot(face, normal), 0.0f)
          << c.name << ": triangle " << i / 3 << " winds inward";
      // Closed bodies: the face also points away from the middle.
      const glm::vec3 centre = (a.position + b.position + d.position) / 3.0f;
      if (c.mesh != PrimitiveMesh::Plane) {
        EXPECT_GT(glm::dot(face, centre), 0.0f) << c.name << " " << i / 3;
      }
    }
  }
}
