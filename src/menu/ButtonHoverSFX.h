#pragma once
#include "platform/core/Component.h"
#include "platform/ui/IPointerHandler.h"

namespace dh {
class AudioSource;
}

// A short sound when the mouse comes over its button without a press (touches do not hover).
class ButtonHoverSFX : public dh::Component, public dh::IPointerHandler {
 public:
  dh::AudioSource* hoverSound = nullptr;

  void OnPointerEnter() override;
};
