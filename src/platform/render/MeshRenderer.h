#pragma once
#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"
#include "platform/render/Material.h"

namespace dh {

// Unit-sized primitives centred on the object: a box of side 1, a cylinder and a capsule of
// diameter 1 and height 2 along Y (as the game's colliders are sized), a sphere of
// diameter 1, a plane of 10 x 10 in X and Z facing +Y.
enum class PrimitiveMesh { Box, Cylinder, Sphere, Capsule, Plane };

struct MeshRendererDef {
  PrimitiveMesh mesh = PrimitiveMesh::Box;
  Material material{};
  glm::vec3 size{1.0f};    // scales the primitive before the object's transform
  glm::vec3 offset{0.0f};  // from the object's origin, in its local axes
};

// Draws a primitive with a material at its object's placement, for cameras whose culling
// mask holds the object's layer. Data only: the renderer reads it.
class MeshRenderer : public Component {
 public:
  explicit MeshRenderer(MeshRendererDef def = {}) : def_(def) {}

  PrimitiveMesh Mesh() const { return def_.mesh; }
  void SetMesh(PrimitiveMesh mesh) { def_.mesh = mesh; }
  const Material& GetMaterial() const { return def_.material; }
  // This object's own copy: other objects wearing the same material are unaffected.
  void SetMaterial(const Material& m) { def_.material = m; }
  glm::vec3 Size() const { return def_.size; }
  void SetSize(glm::vec3 size) { def_.size = size; }
  glm::vec3 Offset() const { return def_.offset; }
  void SetOffset(glm::vec3 offset) { def_.offset = offset; }
  // Object placement times the primitive's own offset and size.
  glm::mat4 ModelMatrix() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  MeshRendererDef def_;
};

}  // namespace dh
