/*
 * Passes this component's enabled state on to its model, if set.
 */
#include "menu/ShowroomSlot.h"

#include "platform/core/SceneObject.h"

void ShowroomSlot::OnEnable() {
  if (Model) Model->SetActive(true);
}

void ShowroomSlot::OnDisable() {
  if (Model) Model->SetActive(false);
}
