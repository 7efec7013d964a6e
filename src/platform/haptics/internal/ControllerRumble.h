#pragma once
#include "platform/haptics/Haptics.h"

namespace dh {

// Haptic pulses on a game controller's rumble motors, through SDL (the window's backends).
const HapticDevice& ControllerRumble();

}  // namespace dh
