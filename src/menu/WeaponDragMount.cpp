/*
 * Moves the hand and the carried picture with the pointer and mounts the picture on a press.
 * SetMyTarget starts the carrying, a press in OnFrame starts a short shrink tween, and its
 * completion calls Mount, which fills the slot at index and moves on.
 */
#include "menu/WeaponDragMount.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/Input.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

int WeaponDragMount::SlotCount() const {
  // The shortest list sets the limit, so a slot index below it is valid in all three: sizes 4, 4
  // and 3 give 3 slots.
  return int(std::min({QuestioNMarks.size(), Icons.size(), Weapons.size()}));
}

void WeaponDragMount::OnFrame() {
  if (HAND) {
    const dh::RectFrame parent = dh::RectTransform::ParentFrameOf(HAND->GetObject());
    HAND->SetAnchoredPosition(parent.FromScreen(dh::Input::MousePosition()));
    if (target) target->SetAnchoredPosition(HAND->AnchoredPosition() + offset);
  }
  // Past the last slot there is nothing to mount into.
  if (!dh::Input::GetMouseButtonDown(0) || !target || mounting_ || index >= SlotCount()) return;
  mounting_ = target;
  dh::Tweens::Scale(target->GetTransform(), glm::vec3(0.0f), 0.1f).OnComplete([this] { Mount(); });
}

void WeaponDragMount::Mount() {
  target = nullptr;
  mounting_ = nullptr;
  PlayBuy();
  if (index >= SlotCount()) return;
  const std::size_t slot = std::size_t(index);
  if (QuestioNMarks[slot]) QuestioNMarks[slot]->SetActive(false);
  if (Icons[slot]) Icons[slot]->SetActive(true);
  if (Weapons[slot]) Weapons[slot]->SetActive(true);
  ++index;
}

void WeaponDragMount::PlayBuy() {
  if (AsBuy) AsBuy->PlayOneShot(AsBuy->Clip());
  RotateCar();
}

void WeaponDragMount::RotateCar() {
  if (!car) return;
  dh::Transform& t = car->GetTransform();
  // A jolt still running is completed first, so quick mounts do not pile one rotation on another.
  dh::TweenManager::Get().Complete(&t);
  dh::Tweens::PunchRotation(t, glm::vec3(0.0f, 0.0f, 3.0f), 0.2f, 10, 1.0f);
}

void WeaponDragMount::SetMyTarget(dh::RectTransform* image) {
  target = image;
  if (!image || !HAND) return;
  PlayMark();
  // Keeps the gap between hand and picture from the moment of picking, so the picture does not
  // jump. A hand at (100, 50) and a picture at (130, 40) give (30, -10).
  offset = image->AnchoredPosition() - HAND->AnchoredPosition();
}

void WeaponDragMount::PlayMark() {
  if (!AsBuy) return;
  AsBuy->SetPitch(dh::Random::Range(0.9f, 1.1f));
  AsBuy->PlayOneShot(MarkClip);
}

void WeaponDragMount::DisableMyButton(dh::Button* btn) {
  if (btn) btn->SetInteractable(false);
}
