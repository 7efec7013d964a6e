/*
 * Recolours the image every frame by comparing the time scale exactly with the fast-forward speed.
 */
#include "run/ForwardSpeedLook.h"

#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "run/TimeScaleManager.h"

void ForwardSpeedLook::OnFrame() {
  if (!image) return;
  image->SetColor(dh::Time::timeScale == TimeScaleManager::kForwardSpeed ? fastColor : normalColor);
}
