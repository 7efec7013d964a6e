/*
 * Switches a slot from empty to taken and runs its cooldown sweep: AnimateCooldown shows the sweep
 * and tweens its fill to 0, and EndCooldown hides and refills it for the next one.
 */
#include "cards/PickedItemHolder.h"

#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void PickedItemHolder::SetMyIcon(dh::PictureId icon) {
  if (QuestionMarkObject) QuestionMarkObject->SetActive(false);
  if (!MyIcon) return;
  MyIcon->SetPicture(icon);
  MyIcon->GetObject().SetActive(true);
}

dh::PictureId PickedItemHolder::GetMyIcon() const {
  // The icon object being switched on is what marks the slot as taken, so a picture on a hidden
  // icon does not count.
  if (!MyIcon || !MyIcon->GetObject().ActiveSelf()) return dh::kNoPicture;
  return MyIcon->Picture();
}

void PickedItemHolder::ChangeUpgradeLevelTextTo(int level) {
  if (UpgradeLevelText) UpgradeLevelText->SetNumber(level);
}

void PickedItemHolder::AnimateCooldown(float cooldownTime) {
  if (!CooldownImage) return;
  dh::Image* image = CooldownImage;
  // A sweep still running ends first, so the new one starts from a full fill.
  dh::TweenManager::Get().Complete(image);
  // Must follow Complete, since EndCooldown for the old sweep switches this same parent off.
  if (dh::SceneObject* parent = image->GetObject().Parent()) parent->SetActive(true);
  dh::Tweens::To<float>(
      image, &GetObject(), [image] { return image->FillAmount(); },
      [image](float v) { image->SetFillAmount(v); }, 0.0f, cooldownTime)
      .SetEase(dh::Ease::Linear)
      .OnComplete([this] { EndCooldown(); });
}

void PickedItemHolder::EndCooldown() {
  if (!CooldownImage) return;
  // The next tween starts from the current fill, so it has to be full again here.
  CooldownImage->SetFillAmount(1.0f);
  if (dh::SceneObject* parent = CooldownImage->GetObject().Parent()) parent->SetActive(false);
}
