#include "menu/ButtonHoverSFX.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Input.h"
#include "platform/core/Random.h"

void ButtonHoverSFX::OnPointerEnter() {
  // A touch comes over a button only by pressing it: that is a tap, not a hover.
  if (!hoverSound || dh::Input::GetMouseButton(0)) return;
  hoverSound->SetPitch(dh::Random::Range(0.9f, 1.1f));
  hoverSound->PlayOneShot(hoverSound->Clip());
}
