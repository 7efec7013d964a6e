/*
 * Runs a pooled zombie through its life: set up at start, activated to chase the car, knocked
 * down, and switched off for reuse. While isActivated is set, each physics step steers the agent
 * and decides between walking and attacking. EnableRagdoll ends that phase, hands the bones to
 * physics and starts a timed routine that restores the pose and calls ReturnToPool. The health bar
 * is linked from both sides, and the link is cut on the way down and again on the return.
 */
#include "zombies/ZombieController.h"

#include "game/GameLayers.h"

#include "platform/animation/Animator.h"
#include "platform/core/Random.h"
#include "platform/core/Saturate.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/haptics/Haptics.h"
#include "platform/navigation/NavAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Slider.h"
#include "progress/SaveDataManager.h"
#include "run/GameController.h"
#include "vehicle/CarMovement.h"
#include "zombies/HPBAR.h"
#include "zombies/RestoreTransforms.h"
#include "zombies/ZombieBody.h"
#include "zombies/ZombieManager.h"
#include "zombies/ZombieRules.h"

namespace {

void SetLayerTree(dh::SceneObject& o, int layer) {
  o.SetLayer(layer);
  for (dh::SceneObject* c : o.Children()) SetLayerTree(*c, layer);
}

}  // namespace

void ZombieController::OnCreate() {
  if (!dontDisableMeAtStart) GetObject().SetActive(false);
}

void ZombieController::OnStart() {
  RandomizeAnimator();
  if (!AmIBoss && myMesh && ZombieManager::Instance)
    if (const ZombieBodyMesh* mesh = ZombieManager::Instance->GetRandomMesh())
      myMesh->SetMesh(*mesh);
  // SetRagdollState walks the list filled here, so the search has to come first.
  FindRagdollBodies();
  SetRagdollState(true);
  UpgradeZombieHP();
  CalculateMyDamageBasedOnLevel();
}

void ZombieController::FindRagdollBodies() {
  ragdollRigidbodies.clear();
  if (RootParent) RootParent->GetAllInChildren<dh::RigidBody>(ragdollRigidbodies);
}

void ZombieController::CalculateMyDamageBasedOnLevel() {
  // Multiplies in place: 10 at player level 3 becomes 30, and a second call would make it 90.
  myDamage = dh::SaturatingMul(myDamage, SaveDataManager::PlayerLevel);
}

// --- hit points and looks ---

void ZombieController::UpgradeZombieHP() {
  int base;
  // The first call remembers the unscaled maximum, with 0 meaning not remembered yet. Later calls
  // scale from that number, so a pooled zombie's increases do not pile up over its lives. The hit
  // points are refilled as well.
  if (myHpBeforeInGameIncrease != 0) {
    base = myHpBeforeInGameIncrease;
    myMaxHp = base;
  } else {
    base = myMaxHp;
    myHpBeforeInGameIncrease = base;
  }
  myHP = myMaxHp = ZombieRules::LevelHp(base, myLevel, HpIncreaseByLevel);
}

void ZombieController::ResetZombieHpToStartLevel() {
  myLevel = myStartLevel;
  UpgradeZombieHP();
}

void ZombieController::RandomizeMyLevelDifficulty(bool isBoost) {
  // The upper bound is left out, as the bone pick in AddKnockbackForce also relies on: a start
  // level of 1 gives 1 to 6 here and 7 to 13 in the boosted roll below. A first roll of exactly 1
  // keeps its material and skips the boost.
  myLevel = dh::Random::Range(myStartLevel, myStartLevel + 6);
  GameController* gc = GameController::Instance;
  if (myLevel != 1 && myMesh && gc) myMesh->SetMaterial(gc->EmmisionMaterial);
  bool lastWave = gc && gc->waveValue == gc->WinWave;
  if ((lastWave || isBoost) && myLevel != 1) {
    myLevel = dh::Random::Range(myStartLevel + 6, myStartLevel + 13);
    GetTransform().SetLocalScale(glm::vec3(1.8f));
  }
  UpgradeZombieHP();
}

// Undoes the looks and level of RandomizeMyLevelDifficulty; the hit points stay as they are until
// UpgradeZombieHP runs.
void ZombieController::ResetMaterial() {
  myLevel = myStartLevel;
  if (myMesh) myMesh->SetMaterial(myDefaultMat);
  if (!AmIBoss) GetTransform().SetLocalScale(glm::vec3(1.3f));
}

void ZombieController::ChangeLayerOfAllObjects(int layerID) { SetLayerTree(GetObject(), layerID); }

// --- standing up ---

void ZombieController::SetRagdollState(bool isKinematic) {
  // A kinematic bone only follows the body's pose, which the hit volumes stand in for, so it
  // also stays out of the physics world until the zombie goes down.
  for (dh::RigidBody* body : ragdollRigidbodies) {
    body->SetKinematic(isKinematic);
    body->SetEnabled(!isKinematic);
  }
}

void ZombieController::EnableMeshRendering(bool value) {
  if (myMesh) myMesh->SetVisible(value);
}

void ZombieController::DisableRagdoll() {
  if (boxCol1) boxCol1->SetEnabled(true);
  if (boxCol2) boxCol2->SetEnabled(true);
  if (Agent) Agent->SetEnabled(true);
  // The bones are taken from physics before RestoreBones places them. The animator comes back
  // after that, since ZombieBody swings the limbs only while it is enabled.
  SetRagdollState(true);
  if (RestoreT) RestoreT->RestoreBones();
  if (myAnimator) {
    myAnimator->SetEnabled(true);
    myAnimator->Rebind();
    if (GetObject().ActiveInHierarchy()) myAnimator->Update(0.0f);
  }
}

void ZombieController::ResetAnimator() {
  GetObject().SetActive(true);
  if (!myAnimator) return;
  myAnimator->SetEnabled(true);
  myAnimator->Rebind();
  myAnimator->Update(0.0f);
}

void ZombieController::ActivateAgent() {
  if (Agent) Agent->SetEnabled(true);
}

// --- chase ---

void ZombieController::ActivateTemporalRunFollow() {
  canAddKnockForce = true;
  isActivated = true;
  // Keeps MoveAgent at speed 5 instead of 2 when the car is not driving, and holds back its walk
  // trigger, until RunDelay clears it about 3.1 s later.
  overrideWalkSpeed = true;
  StartRoutine(RunDelay());
}

dh::Routine ZombieController::RunDelay() {
  co_await dh::Wait{0.1f};
  if (Agent) Agent->SetSpeed(5.0f);
  CrossfadeToAnimation("RUN");
  co_await dh::Wait{0.3f};
  co_await dh::Wait{2.7f};
  if (Agent) Agent->SetSpeed(2.0f);
  CrossfadeToAnimation("WALK");
  overrideWalkSpeed = false;
  co_await dh::Wait{0.3f};
}

void ZombieController::ActivatePlayerFollow() {
  // A repeated call must not restart the animation; EnableRagdoll and HardDisableMe clear the flag
  // for the next life.
  if (isActivated) return;
  canAddKnockForce = true;
  isActivated = true;
  bool driving = GameController::Instance && GameController::Instance->isDrive;
  CrossfadeToAnimation(driving ? "RUN" : "WALK");
}

void ZombieController::CrossfadeToAnimation(std::string_view animationStateName) {
  // The random last argument keeps a crowd from moving in step.
  if (myAnimator) myAnimator->CrossFade(animationStateName, 0.2f, dh::Random::Range(0.0f, 1.0f));
}

void ZombieController::RandomizeAnimator() {
  if (myAnimator && myAnimator->CurrentState() >= 0)
    myAnimator->CrossFade(myAnimator->CurrentState(), 0.2f, dh::Random::Range(0.0f, 1.0f));
}

void ZombieController::OnAnimationEvent(std::string_view handler) {
  if (handler == "AttackEvent")
    AttackEvent();
  else if (handler == "TurnOffPhysicsFallDownAnimation")
    TurnOffPhysicsFallDownAnimation();
}

void ZombieController::OnPhysicsStep() {
  if (isActivated && Agent && Agent->IsActiveAndEnabled() && Agent->IsOnNavMesh()) MoveAgent();
  // Runs for idle zombies too. With steps of 0.03 s the sum passes 0.1 on the fourth, which allows
  // a sound again.
  timer += dh::Time::deltaTime;
  if (timer > 0.1f) {
    timer = 0.0f;
    canPlaySFX = true;
  }
}

void ZombieController::MoveAgent() {
  GameController* gc = GameController::Instance;
  if (!Agent->Enabled() || !Agent->IsOnNavMesh() || !gc || !gc->CarObject) return;
  CarMovement* car = gc->CarObject;
  Agent->SetStoppingDistance(distanceOffset);
  if (gc->isDrive) {
    // No attack while driving: run at the car itself.
    Agent->SetStoppingDistance(0.0f);
    Agent->SetSpeed(5.0f);
    myTarget = car->GetTransform().Position();
  } else {
    Agent->SetSpeed(overrideWalkSpeed ? 5.0f : 2.0f);
    myTarget = car->CarObjectForAgents ? car->CarObjectForAgents->GetTransform().Position()
                                       : car->GetTransform().Position();
    // Measured against the destination of an earlier step, because the new one is set only at the
    // end of this method.
    float d = Agent->RemainingDistance();
    ZombieRules::AttackMove move = ZombieRules::AttackBand(d, distanceOffset, isAttacking);
    if (move == ZombieRules::AttackMove::Start) {
      isAttacking = true;
      if (myAnimator) {
        myAnimator->SetBool("attacking", true);
        myAnimator->Play("attack");
      }
    } else {
      // A result that is neither Start nor Stop leaves isAttacking as it was.
      if (move == ZombieRules::AttackMove::Stop) {
        isAttacking = false;
        if (myAnimator) myAnimator->SetBool("attacking", false);
        Agent->SetUpdateRotation(true);
      }
      if (myAnimator && myAnimator->IsInState("IDLE") && !overrideWalkSpeed)
        myAnimator->SetTrigger("walk");
    }
    if (isAttacking) {
      if (myAnimator && !myAnimator->GetBool("attacking")) myAnimator->SetBool("attacking", true);
      // The flag is spent with the hit, so raising it once costs the car one hit, however many
      // steps the attack lasts.
      if (canDealDamage) {
        canDealDamage = false;
        car->DealDamageToCar(myDamage);
      }
      // The agent gives up turning while the code below faces the zombie to the car. Stop and
      // ReturnToPool hand it back.
      Agent->SetUpdateRotation(false);
      dh::Transform& t = GetTransform();
      glm::vec3 offset = myTarget - t.Position();
      offset.y = 0.0f;
      // Straight above or below the target there is no direction to face.
      if (glm::dot(offset, offset) >= 1e-10f) {
        // The share of the remaining turn made in this step: a rotationSpeed of 10 over 0.02 s
        // gives 0.2. The clamp keeps a long step from turning past the target.
        float k = dh::Clamp01(rotationSpeed * dh::Time::deltaTime);
        t.SetRotation(glm::slerp(t.Rotation(), dh::LookRotation(offset), k));
      }
    }
  }
  if (Agent->IsOnNavMesh()) Agent->SetDestination(myTarget);
}

// --- damage and health bar ---

void ZombieController::DealDMG(int dmg) {
  // Widened so that the subtraction cannot overflow. The result stays within 0 and myMaxHp: 30
  // minus 50 gives 0, and a negative dmg heals, but not past the maximum. Reaching 0 does not
  // start the fall here.
  long long hp = static_cast<long long>(myHP) - dmg;
  myHP = static_cast<int>(hp < 0 ? 0 : (hp > myMaxHp ? myMaxHp : hp));
  UpdateHealthBar();
  UpdateHealthBarText();
}

void ZombieController::UpdateHealthBar() {
  if (AssignedHPBAR && AssignedHPBAR->mySlider)
    AssignedHPBAR->mySlider->SetValue(
        myMaxHp > 0 ? static_cast<float>(myHP) / static_cast<float>(myMaxHp) : 0.0f);
}

void ZombieController::UpdateHealthBarText() {
  if (!AssignedHPBAR) return;
  AssignedHPBAR->AssignLevel(myLevel);
  if (GameController::Instance) AssignedHPBAR->UpdateHpText(GameController::Instance->GetSb(myHP));
}

void ZombieController::AssignHealthBar(HPBAR* hpBar) {
  if (AssignedHPBAR || !hpBar) return;
  AssignedHPBAR = hpBar;
  UpdateHealthBarText();
  UpdateHealthBar();
  hpBar->GetObject().SetActive(true);
}

void ZombieController::DeactivateHpBar() {
  if (!AssignedHPBAR) return;
  AssignedHPBAR->GetObject().SetActive(false);
  // CanvasHPBARS_Manager hands out only bars that are off and have no target, so both must be
  // undone to free this one.
  AssignedHPBAR->AssignedTarget = nullptr;
  AssignedHPBAR = nullptr;
}

// --- going down ---

void ZombieController::EnableRagdoll() {
  // Since isActivated is cleared below, a second hit on a falling zombie stops here and does not
  // start another fall.
  if (dontEnableRagdoll || !isActivated) return;
  DeactivateHpBar();
  if (boxCol1) boxCol1->SetEnabled(false);
  if (boxCol2) boxCol2->SetEnabled(false);
  if (rb) rb->SetKinematic(true);
  isActivated = false;
  if (Agent) Agent->SetEnabled(false);
  PlayHaptic();
  GetObject().SetLayer(GameLayers::kFallen);
  // The animator goes off before the bones are released; otherwise ZombieBody would keep posing
  // limbs that physics is moving.
  if (myAnimator) myAnimator->SetEnabled(false);
  if (simulateRagdoll) SetRagdollState(false);
  for (dh::RigidBody* body : ragdollRigidbodies) body->GetObject().SetLayer(GameLayers::kRagdoll);
  ++timesKnockedDown;
  StartRoutine(FallDownAnimation());
}

void ZombieController::AddKnockbackForce(dh::SceneObject& weaponTransform) {
  if (!canAddKnockForce) return;
  // One shove per activation; both follow methods allow it again.
  canAddKnockForce = false;
  if (ragdollRigidbodies.empty()) return;
  glm::vec3 d = GetTransform().Position() - weaponTransform.GetTransform().Position();
  float len = glm::length(d);
  // When the two positions nearly coincide, dividing by the length would blow up, so the push
  // becomes zero.
  glm::vec3 dir = len > 1e-5f ? d / len : glm::vec3(0.0f);
  dh::RigidBody* body =
      ragdollRigidbodies[dh::Random::Range(0, static_cast<int>(ragdollRigidbodies.size()))];
  body->AddForce(dir * 120.0f, dh::ForceMode::Impulse);
}

void ZombieController::PlayHaptic() {
  if (canPlayHaptic) StartRoutine(PlayHaptics());
}

dh::Routine ZombieController::PlayHaptics() {
  if (!SaveDataManager::isVibrationOn) co_return;
  // Blocks further pulses until this one has run out; with vibration off the flag is never
  // touched.
  canPlayHaptic = false;
  dh::Haptics::PlayTransient(dh::HapticPulse{});  // the default pulse: 0.03 s, full strength
  co_await dh::Wait{0.03f};
  canPlayHaptic = true;
}

void ZombieController::ReturnToPool() {
  // A bar left on a pooled zombie would hang where it fell, and its slot be lost to the pool.
  DeactivateHpBar();
  myHP = myMaxHp;
  EnableMeshRendering(true);
  isKilled = false;
  if (Agent) Agent->SetUpdateRotation(true);
  // Last, because switching the object off ends the routines it runs itself, FallDownAnimation
  // among them.
  GetObject().SetActive(false);
}

dh::Routine ZombieController::FallDownAnimation() {
  co_await dh::Wait{5.0f};
  ChangeLayerOfAllObjects(GameLayers::kLyingZombie);
  co_await dh::Wait{2.0f};
  // Hidden first, so the jump from the fallen pose back to the rest pose is not seen. ReturnToPool
  // makes the mesh visible again for the next life.
  EnableMeshRendering(false);
  DisableRagdoll();
  co_await dh::Wait{0.2f};
  ReturnToPool();
}

dh::Routine ZombieController::FallDownFAST() {
  // On an active zombie this also starts its own FallDownAnimation of 7.2 s. The return to the
  // pool here comes after 0.6 s and ends that one by switching the object off.
  EnableRagdoll();
  co_await dh::Wait{0.2f};
  ChangeLayerOfAllObjects(GameLayers::kLyingZombie);
  co_await dh::Wait{0.2f};
  EnableMeshRendering(false);
  DisableRagdoll();
  co_await dh::Wait{0.2f};
  ReturnToPool();
}

dh::Routine ZombieController::HardDisableMe() {
  isActivated = false;
  StopAllRoutines();
  DisableRagdoll();
  // A RunDelay stopped halfway can no longer clear this itself.
  overrideWalkSpeed = false;
  co_await dh::Wait{0.2f};
  ReturnToPool();
}

// Gives a fall played as an animation the same timed clean-up, without releasing the bones to
// physics.
void ZombieController::TurnOffPhysicsFallDownAnimation() { StartRoutine(FallDownAnimation()); }
