#pragma once
#include "platform/core/Component.h"

namespace dh {

// The scene object that stands for UI input: while it is active (and this component
// enabled) its scene's UI dispatcher routes the pointer; switched off, no UI input at all.
// A scene without one routes input whenever it has a canvas.
class UIInputSwitch : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace dh
