#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "zombies/ZombieBodyMesh.h"

namespace dh {
class Animator;
class MeshRenderer;
class Transform;
}  // namespace dh

// The zombie's visible body: primitives on its ragdoll bones that take a body mesh's colours
// and proportions and a material's glow, shown or hidden together, and posed from the
// animator's state while the zombie stands.
class ZombieBody : public dh::Component {
 public:
  enum class Role { Skin, Shirt, Pants };
  struct Piece {
    dh::MeshRenderer* renderer = nullptr;
    Role role = Role::Skin;
    glm::vec3 baseSize{1.0f};
  };

  std::vector<Piece> pieces;
  glm::vec3 tint{1.0f};  // the kind's colour cast (bosses, chubby zombies)
  dh::Animator* animator = nullptr;
  dh::Transform* legL = nullptr;
  dh::Transform* legR = nullptr;
  dh::Transform* armL = nullptr;
  dh::Transform* armR = nullptr;

  void SetMesh(const ZombieBodyMesh& mesh);
  const ZombieBodyMesh& Mesh() const { return mesh_; }
  void SetMaterial(const dh::Material& material);
  const dh::Material& GetMaterial() const { return material_; }
  void SetVisible(bool visible);
  bool Visible() const { return visible_; }

  void OnFrame() override;

 private:
  void Apply();

  // How a state swings the limbs, in degrees.
  struct Gait {
    float legSwing = 0.0f;
    float armSwing = 0.0f;
    bool attack = false;  // the arms beat up and down instead
    float armLift = 70.0f;
  };
  static Gait GaitOf(const std::string& state);

  ZombieBodyMesh mesh_;
  dh::Material material_;
  bool visible_ = true;
  int gaitState_ = -2;  // the animator state gait_ belongs to; -1 is no state
  Gait gait_;
};
