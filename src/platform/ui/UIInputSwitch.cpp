/*
 * Passes the component's on and off state to the scene's UI dispatcher, skipping the switch-off
 * when there is none.
 */
#include "platform/ui/UIInputSwitch.h"

#include "platform/core/Scene.h"
#include "platform/ui/UIInputDispatcher.h"

namespace dh {

void UIInputSwitch::OnEnable() { GetScene().System<UIInputDispatcher>().SetEnabled(true); }

void UIInputSwitch::OnDisable() {
  if (auto* d = GetScene().FindSystem<UIInputDispatcher>()) d->SetEnabled(false);
}

}  // namespace dh
