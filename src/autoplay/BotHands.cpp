/*
 * Finds scene objects by name and taps buttons through the input queue. A press and its release
 * are separate calls, with held_ remembering the point in between, so a successful Tap needs a
 * Release after it.
 */
#include "autoplay/BotHands.h"

#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

dh::SceneObject* BotHands::Find(const dh::Scene& scene, std::string_view name,
                                const dh::SceneObject* under) {
  // The first match in scene order wins, active or not; Tap is what refuses inactive objects.
  for (const auto& o : scene.Objects())
    if (o && o->Name() == name && (!under || o->IsChildOf(*under))) return o.get();
  return nullptr;
}

bool BotHands::Tap(dh::SceneObject* o) {
  if (!o || !o->ActiveInHierarchy()) return false;
  const dh::Button* button = o->Get<dh::Button>();
  const dh::RectTransform* rect = o->Get<dh::RectTransform>();
  if (!button || !rect || !button->IsInteractable()) return false;
  const glm::vec2 at = rect->ScreenRect().Center();
  dh::Input::PointerDown(at);
  held_ = at;
  return true;
}

bool BotHands::Release() {
  // With nothing held this does nothing, and the result tells the caller whether a release was
  // queued.
  if (!held_) return false;
  dh::Input::PointerUp(*held_);
  held_.reset();
  return true;
}
