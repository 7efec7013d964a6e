#include "menu/ButtonHoverSFX.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"

void ButtonHoverSFX::OnPointerEnter() {
  if (!hoverSound) return;
  hoverSound->SetPitch(dh::Random::Range(0.9f, 1.1f));
  hoverSound->PlayOneShot(hoverSound->Clip());
}
