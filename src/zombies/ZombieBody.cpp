#include "zombies/ZombieBody.h"

#include <cmath>

#include "platform/animation/Animator.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"

void ZombieBody::SetMesh(const ZombieBodyMesh& mesh) {
  mesh_ = mesh;
  Apply();
}

void ZombieBody::SetMaterial(const dh::Material& material) {
  material_ = material;
  Apply();
}

void ZombieBody::SetVisible(bool visible) {
  visible_ = visible;
  for (Piece& p : pieces) p.renderer->SetEnabled(visible);
}

void ZombieBody::Apply() {
  for (Piece& p : pieces) {
    glm::vec3 base = p.role == Role::Skin    ? mesh_.skin
                     : p.role == Role::Shirt ? mesh_.shirt
                                             : mesh_.pants;
    dh::Material m = material_;
    m.color = glm::vec4(base * tint, 1.0f) * material_.color;
    p.renderer->SetMaterial(m);
    p.renderer->SetSize(p.baseSize * glm::vec3(mesh_.girth, mesh_.height, mesh_.girth));
  }
}

ZombieBody::Gait ZombieBody::GaitOf(const std::string& state) {
  if (state == "WALK") return {25.0f, 10.0f, false};
  if (state == "RUN") return {40.0f, 20.0f, false};
  if (state == "attack") return {0.0f, 0.0f, true};
  return {0.0f, 0.0f, false, 60.0f};
}

void ZombieBody::OnFrame() {
  // A fallen body lies as physics left it; only a standing one swings its limbs.
  if (!animator || !animator->Enabled()) return;
  // The state's name is looked at only when the state changes.
  if (animator->CurrentState() != gaitState_) {
    gaitState_ = animator->CurrentState();
    gait_ = GaitOf(animator->CurrentStateName());
  }
  const float s = std::sin(animator->NormalizedTime() * 6.2831853f);
  const float armLift = gait_.attack ? 70.0f + 40.0f * s : gait_.armLift;
  // Zombies walk along their local +Z; a positive turn about X swings a leg forward.
  auto pitch = [](float degrees) { return glm::angleAxis(glm::radians(degrees), dh::kRight); };
  if (legL) legL->SetLocalRotation(pitch(-gait_.legSwing * s));
  if (legR) legR->SetLocalRotation(pitch(gait_.legSwing * s));
  if (armL) armL->SetLocalRotation(pitch(-armLift + gait_.armSwing * s));
  if (armR) armR->SetLocalRotation(pitch(-armLift - gait_.armSwing * s));
}
