/*
 * Keeps the transition in the scene's UIRegistry while enabled and, when asked, plays the opening
 * reveal frame by frame.
 */
#include "platform/ui/ScreenTransition.h"

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/UIRegistry.h"

namespace dh {

void ScreenTransition::OnEnable() { GetScene().System<UIRegistry>().Add(*this); }

void ScreenTransition::OnDisable() {
  if (auto* r = GetScene().FindSystem<UIRegistry>()) r->Remove(*this);
}

void ScreenTransition::OnStart() {
  if (!def_.revealOnStart) return;
  def_.progress = 0.0f;
  revealing_ = true;
}

void ScreenTransition::OnFrame() {
  if (!revealing_) return;
  const float half = 0.5f * def_.durationSec;
  // With a durationSec of 0.6 half is 0.3, so a 0.03 s frame adds 0.1; a zero duration opens at
  // once.
  def_.progress = half <= 0.0f ? 1.0f : Clamp01(def_.progress + Time::deltaTime / half);
  if (def_.progress >= 1.0f) revealing_ = false;
}

}  // namespace dh
