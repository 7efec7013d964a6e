#pragma once
#include "platform/core/Component.h"

namespace dh {

// While active, swallows every touch: nothing below it in the UI hears the pointer. Under a
// canvas it covers the whole screen at its place in the draw order (UI drawn after it still
// takes touches); on an object outside any canvas it sits above all UI.
class InputBlock final : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace dh
