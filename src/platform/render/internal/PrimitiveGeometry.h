#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/MathUtil.h"
#include "platform/render/MeshRenderer.h"

namespace dh {

struct MeshVertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f};
};

// The triangles of one primitive, built once at start-up.
struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint16_t> indices;
  // Of the sphere around the origin that holds every vertex (for culling).
  float boundingRadius = 0.0f;
};

// How finely a round primitive is cut: the renderer draws a coarser cut where a body covers
// only a few pixels, and its silhouette stays within half a pixel of the true one.
enum class MeshDetail { Fine, Coarse, Tiny };

// The unit primitives MeshRenderer names (sizes in its header). Every triangle winds
// counter-clockwise seen from the side its normal points to, measured with the right-hand
// rule; the renderer picks the face to cull for the view's handedness. Boxes and planes have
// one cut only.
class PrimitiveGeometry {
 public:
  static MeshData Build(PrimitiveMesh mesh, MeshDetail detail = MeshDetail::Fine);
  // Screen radius in pixels below which a cut stands in for the finer ones.
  static constexpr float kCoarseBelowPx = 8.0f;
  static constexpr float kTinyBelowPx = 2.5f;
  // The cut for a body of this screen radius.
  static MeshDetail DetailFor(float radiusPx) {
    return radiusPx < kTinyBelowPx     ? MeshDetail::Tiny
           : radiusPx < kCoarseBelowPx ? MeshDetail::Coarse
                                       : MeshDetail::Fine;
  }
};

}  // namespace dh
