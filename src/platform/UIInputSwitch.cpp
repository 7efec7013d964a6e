/*
 * Turns the scene's UI input on when this component is enabled and off when it is disabled.
 */
#include "platform/UIInputSwitch.h"

#include "platform/Scene.h"
#include "platform/UIInputDispatcher.h"

namespace dh {

void UIInputSwitch::OnEnable() { GetScene().System<UIInputDispatcher>().SetEnabled(true); }

void UIInputSwitch::OnDisable() {
  if (auto* d = GetScene().FindSystem<UIInputDispatcher>()) d->SetEnabled(false);
}

}  // namespace dh
