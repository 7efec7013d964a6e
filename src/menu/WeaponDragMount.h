#pragma once
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Component.h"

namespace dh {
class AudioClip;
class AudioSource;
class Button;
class RectTransform;
class SceneObject;
}  // namespace dh

// The guide's hand: it follows the pointer and carries the picked item picture; the next
// press mounts the item into the next slot (its icon and weapon come on, a sound, the car
// jolts). Slots fill strictly in order, at most one mount per slot.
class WeaponDragMount : public dh::Component {
 public:
  dh::RectTransform* HAND = nullptr;
  std::vector<dh::SceneObject*> QuestioNMarks;  // slot placeholders, in slot order
  std::vector<dh::SceneObject*> Icons;
  std::vector<dh::SceneObject*> Weapons;
  dh::AudioSource* AsBuy = nullptr;  // the mount sound (its own clip) and the pick sound
  const dh::AudioClip* MarkClip = nullptr;
  dh::SceneObject* car = nullptr;

  void OnFrame() override;

  // Bound to the guide's item buttons: the hand now carries `image`.
  void SetMyTarget(dh::RectTransform* image);
  void DisableMyButton(dh::Button* btn);

  dh::RectTransform* Target() const { return target; }
  int NextSlot() const { return index; }
  // Slots the three lists all have.
  int SlotCount() const;

 private:
  void Mount();
  void PlayBuy();
  void RotateCar();
  void PlayMark();

  dh::RectTransform* target = nullptr;
  glm::vec2 offset{0.0f};
  int index = 0;
  // The picture shrinking into its slot; a second press meanwhile mounts nothing more.
  dh::RectTransform* mounting_ = nullptr;
};
