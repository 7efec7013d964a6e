/*
 * Tracks a button's press state, picks the tint its image is drawn with and runs handlers on a
 * click. OnCreate ties the button to an image through the image's tintSource_, a back pointer that
 * SetTargetImage and the destructor keep in step. A click reaches the click handlers, the refused
 * ones or neither, depending on IsInteractable and its separate conditions.
 */
#include "platform/ui/Button.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIGroup.h"

namespace dh {

Button::~Button() {
  // Another button may have claimed the image since, so the pointer is cleared only while it still
  // names this one.
  if (target_ && target_->tintSource_ == this) target_->tintSource_ = nullptr;
}

void Button::OnCreate() {
  SetTargetImage(def_.targetImage ? def_.targetImage : GetObject().Get<Image>());
}

void Button::SetTargetImage(Image* image) {
  if (target_ && target_->tintSource_ == this) target_->tintSource_ = nullptr;
  target_ = image;
  if (target_) target_->tintSource_ = this;
}

bool Button::IsInteractable() const {
  return def_.interactable && IsActiveAndEnabled() && UIGroup::InteractableAt(GetObject());
}

glm::vec4 Button::CurrentTint() const { return TintGiven(UIGroup::InteractableAt(GetObject())); }

glm::vec4 Button::TintGiven(bool groupsInteractable) const {
  if (!def_.interactable || !IsActiveAndEnabled() || !groupsInteractable) return def_.disabledTint;
  return pressed_ ? def_.pressedTint : def_.normalTint;
}

void Button::RemoveAllListeners() {
  // Clearing now would destroy the std::function that is executing, so InvokeClick does it after
  // its loop.
  if (invoking_) {
    clearAfterInvoke_ = true;
    return;
  }
  handlers_.clear();
}

void Button::InvokeClick() {
  if (invoking_) return;  // a handler clicking its own button would recurse forever
  invoking_ = true;
  const std::size_t n = handlers_.size();
  // The handlers present when the click began all run, even if one of them clears the list.
  for (std::size_t i = 0; i < n; ++i)
    if (handlers_[i]) handlers_[i]();
  invoking_ = false;
  if (clearAfterInvoke_) {
    clearAfterInvoke_ = false;
    handlers_.clear();
  }
}

void Button::OnPointerDown() {
  if (IsInteractable()) pressed_ = true;
}

void Button::OnPointerClick() {
  if (IsInteractable()) {
    InvokeClick();
    return;
  }
  // Past this line the button's own flag is the sole reason the tap was refused.
  if (def_.interactable || !IsActiveAndEnabled() || !UIGroup::InteractableAt(GetObject())) return;
  const std::size_t n = refused_.size();
  for (std::size_t i = 0; i < n; ++i)
    if (refused_[i]) refused_[i]();
}

}  // namespace dh
