#include "platform/render/internal/PrimitiveGeometry.h"

#include <cmath>

namespace dh {

namespace {

constexpr float kTau = 6.2831853f;
constexpr float kPi = 3.14159265f;
// Slices around the Y axis and stacks from pole to pole of each cut. A cut's edges (a
// silhouette is made of edges) run at most 5.2% (coarse) and 14% (tiny) of the radius inside
// the true surface: under half a pixel below the sizes PrimitiveGeometry gives them.
struct Cut {
  int slices;
  int stacks;
};
constexpr Cut kFine{20, 12};
constexpr Cut kCoarse{12, 8};
constexpr Cut kTiny{8, 4};

std::uint16_t Index(const MeshData& m) { return static_cast<std::uint16_t>(m.vertices.size()); }

void Triangle(MeshData& m, int a, int b, int c) {
  m.indices.push_back(static_cast<std::uint16_t>(a));
  m.indices.push_back(static_cast<std::uint16_t>(b));
  m.indices.push_back(static_cast<std::uint16_t>(c));
}

// A flat quad: corners center -u-v, +u-v, +u+v, -u+v, facing u x v.
void Quad(MeshData& m, glm::vec3 center, glm::vec3 u, glm::vec3 v) {
  const int base = Index(m);
  const glm::vec3 normal = glm::normalize(glm::cross(u, v));
  m.vertices.push_back({center - u - v, normal});
  m.vertices.push_back({center + u - v, normal});
  m.vertices.push_back({center + u + v, normal});
  m.vertices.push_back({center - u + v, normal});
  Triangle(m, base, base + 1, base + 2);
  Triangle(m, base, base + 2, base + 3);
}

MeshData Box() {
  MeshData m;
  // (u, v) pairs whose cross product is each face's outward normal.
  const glm::vec3 faces[6][2] = {{{0, 1, 0}, {0, 0, 1}}, {{0, 0, 1}, {0, 1, 0}},
                                 {{0, 0, 1}, {1, 0, 0}}, {{1, 0, 0}, {0, 0, 1}},
                                 {{1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}}};
  for (const auto& f : faces) Quad(m, glm::cross(f[0], f[1]) * 0.5f, f[0] * 0.5f, f[1] * 0.5f);
  m.boundingRadius = std::sqrt(3.0f) * 0.5f;
  return m;
}

MeshData Plane() {
  MeshData m;
  Quad(m, {0, 0, 0}, {0, 0, 5}, {5, 0, 0});
  m.boundingRadius = std::sqrt(50.0f);
  return m;
}

glm::vec3 Around(int slice, int slices) {
  const float phi = kTau * float(slice) / float(slices);
  return {std::cos(phi), 0.0f, std::sin(phi)};
}

// A round body from the top pole down: ring i lies at polar angle theta[i] on a sphere of
// radius 0.5 whose centre is lifted by lift[i] along Y (a capsule's two halves are lifted
// apart, and the strip between its two equator rings is its straight side).
MeshData Rounded(const std::vector<float>& theta, const std::vector<float>& lift, int slices) {
  MeshData m;
  const int rings = static_cast<int>(theta.size());
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j <= slices; ++j) {
      const glm::vec3 dir =
          Around(j, slices) * std::sin(theta[i]) + glm::vec3(0.0f, std::cos(theta[i]), 0.0f);
      m.vertices.push_back({dir * 0.5f + glm::vec3(0.0f, lift[i], 0.0f), dir});
    }
  const int row = slices + 1;
  for (int i = 0; i + 1 < rings; ++i)
    for (int j = 0; j < slices; ++j) {
      const int a = i * row + j, b = (i + 1) * row + j, c = b + 1, d = a + 1;
      // The poles' rings collapse to a point: skip the triangles with no area.
      if (i > 0) Triangle(m, a, d, c);
      if (i + 2 < rings) Triangle(m, a, c, b);
    }
  return m;
}

MeshData Sphere(Cut cut) {
  std::vector<float> theta, lift;
  for (int i = 0; i <= cut.stacks; ++i) {
    theta.push_back(kPi * float(i) / float(cut.stacks));
    lift.push_back(0.0f);
  }
  MeshData m = Rounded(theta, lift, cut.slices);
  m.boundingRadius = 0.5f;
  return m;
}

MeshData Capsule(Cut cut) {
  std::vector<float> theta, lift;
  const int half = cut.stacks / 2;
  for (int i = 0; i <= half; ++i) {
    theta.push_back(kPi * 0.5f * float(i) / float(half));
    lift.push_back(0.5f);
  }
  for (int i = 0; i <= half; ++i) {
    theta.push_back(kPi * 0.5f + kPi * 0.5f * float(i) / float(half));
    lift.push_back(-0.5f);
  }
  MeshData m = Rounded(theta, lift, cut.slices);
  m.boundingRadius = 1.0f;
  return m;
}

MeshData Cylinder(Cut cut) {
  MeshData m;
  const int slices = cut.slices;
  // The side: its own vertices, so the rim keeps a sharp edge against the caps.
  const int side = Index(m);
  for (int j = 0; j <= slices; ++j) {
    const glm::vec3 dir = Around(j, slices);
    m.vertices.push_back({dir * 0.5f + glm::vec3(0, -1, 0), dir});
    m.vertices.push_back({dir * 0.5f + glm::vec3(0, 1, 0), dir});
  }
  for (int j = 0; j < slices; ++j) {
    const int b0 = side + 2 * j, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
    Triangle(m, b0, t0, t1);
    Triangle(m, b0, t1, b1);
  }
  for (float y : {1.0f, -1.0f}) {
    const glm::vec3 normal(0.0f, y, 0.0f);
    const int center = Index(m);
    m.vertices.push_back({normal, normal});
    for (int j = 0; j <= slices; ++j)
      m.vertices.push_back({Around(j, slices) * 0.5f + normal, normal});
    for (int j = 0; j < slices; ++j) {
      const int r0 = center + 1 + j, r1 = r0 + 1;
      if (y > 0.0f)
        Triangle(m, center, r1, r0);
      else
        Triangle(m, center, r0, r1);
    }
  }
  m.boundingRadius = std::sqrt(1.25f);
  return m;
}

}  // namespace

MeshData PrimitiveGeometry::Build(PrimitiveMesh mesh, MeshDetail detail) {
  const Cut cut = detail == MeshDetail::Tiny     ? kTiny
                  : detail == MeshDetail::Coarse ? kCoarse
                                                 : kFine;
  switch (mesh) {
    case PrimitiveMesh::Box:
      return Box();
    case PrimitiveMesh::Cylinder:
      return Cylinder(cut);
    case PrimitiveMesh::Sphere:
      return Sphere(cut);
    case PrimitiveMesh::Capsule:
      return Capsule(cut);
    case PrimitiveMesh::Plane:
      return Plane();
  }
  return Box();
}

}  // namespace dh
