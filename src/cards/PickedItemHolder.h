#pragma once
#include "platform/core/Component.h"
#include "platform/ui/PictureLibrary.h"

namespace dh {
class Image;
class SceneObject;
class Text;
}  // namespace dh

// One slot of the picked-items bar: an empty slot shows a question mark; a taken one shows
// the item's icon and level, and for a weapon a cooldown sweep each time it fires.
class PickedItemHolder : public dh::Component {
 public:
  dh::Image* MyIcon = nullptr;  // its object is off until the slot is taken
  // A filled image under a parent object that is shown only while a sweep runs.
  dh::Image* CooldownImage = nullptr;
  dh::SceneObject* QuestionMarkObject = nullptr;
  dh::Text* UpgradeLevelText = nullptr;

  void SetMyIcon(dh::PictureId icon);
  // None while the slot is empty.
  dh::PictureId GetMyIcon() const;
  void ChangeUpgradeLevelTextTo(int level);
  // Restarts the sweep from a full fill; it empties over `cooldownTime` seconds, linear.
  void AnimateCooldown(float cooldownTime);

 private:
  void EndCooldown();
};
