#include "zombies/ZombieBody.h"

#include <cmath>

#include "platform/Animator.h"
#include "platform/MeshRenderer.h"
#include "platform/Transform.h"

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

void ZombieBody::OnFrame() {
  // A fallen body lies as physics left it; only a standing one swings its limbs.
  if (!animator || !animator->Enabled()) return;
  const std::string& state = animator->CurrentStateName();
  float phase = animator->NormalizedTime() * 6.2831853f;
  float legSwing = 0.0f, armSwing = 0.0f, armLift = 70.0f;
  if (state == "WALK") {
    legSwing = 25.0f;
    armSwing = 10.0f;
  } else if (state == "RUN") {
    legSwing = 40.0f;
    armSwing = 20.0f;
  } else if (state == "attack") {
    armLift = 70.0f + 40.0f * std::sin(phase);
  } else {
    armLift = 60.0f;
  }
  float s = std::sin(phase);
  // Zombies walk along their local +Z; a positive turn about X swings a leg forward.
  if (legL) legL->SetLocalRotation(dh::Euler(-legSwing * s, 0.0f, 0.0f));
  if (legR) legR->SetLocalRotation(dh::Euler(legSwing * s, 0.0f, 0.0f));
  if (armL) armL->SetLocalRotation(dh::Euler(-armLift + armSwing * s, 0.0f, 0.0f));
  if (armR) armR->SetLocalRotation(dh::Euler(-armLift - armSwing * s, 0.0f, 0.0f));
}
