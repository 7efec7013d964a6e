/*
 * Updates registered animators in the order they were added, nulling slots removed mid-walk and
 * compacting the list afterwards.
 */
#include "platform/animation/internal/AnimatorSystem.h"

#include <algorithm>

#include "platform/animation/Animator.h"

namespace dh {

void AnimatorSystem::Add(Animator& animator) { animators_.push_back(&animator); }

void AnimatorSystem::Remove(Animator& animator) {
  auto it = std::find(animators_.begin(), animators_.end(), &animator);
  if (it == animators_.end()) return;
  *it = nullptr;
  ++holes_;
  // Erasing mid-walk would shift later animators down, so Advance would skip one and index past
  // the end.
  if (!walking_) {
    animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());
    holes_ = 0;
  }
}

void AnimatorSystem::Advance(float dt) {
  walking_ = true;
  // Animators created by an event handler during the walk start next frame.
  const std::size_t n = animators_.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Indexed afresh each pass, since an earlier Update may null this slot or reallocate the
    // vector by adding.
    Animator* a = animators_[i];
    if (a && a->IsActiveAndEnabled()) a->Update(dt);
  }
  walking_ = false;
  if (holes_) {
    animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());
    holes_ = 0;
  }
}

}  // namespace dh
