#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace dh {

enum class HapticSide { Both, Left, Right };

// One transient vibration. Amplitude, frequency and intensity run from 0 to 1; a pulse of
// several loops lasts loops x durationSec.
struct HapticPulse {
  float durationSec = 0.03f;
  float amplitude = 1.0f;
  float frequency = 1.0f;
  float intensity = 1.0f;
  int loops = 1;
  HapticSide side = HapticSide::Both;
};

struct HapticRecord {
  HapticPulse pulse;
  long long frame = 0;  // Time::frameCount
  double time = 0.0;    // Time::unscaledTime
};

// What rumbles: the window's game-controller support (UseWindowBackends).
struct HapticDevice {
  bool (*open)();  // false when there is no support at all
  void (*close)();
  bool (*present)();  // a controller that can rumble is there
  void (*pulse)(const HapticPulse& pulse);
};

// Short vibration pulses. Every pulse is recorded (tests read the list, which keeps the last
// kCapacity pulses). In the window, InitDevice() also looks for a game controller and pulses
// rumble it; without one, pulses are only recorded. Main thread only.
class Haptics {
 public:
  static constexpr std::size_t kCapacity = 1024;

  static void PlayTransient(const HapticPulse& pulse);

  // The device InitDevice opens; none in a program built without the window's backends.
  static void SetDevice(const HapticDevice* device);
  // Opens the device (windowed only); true when a controller can rumble.
  static bool InitDevice();
  static void ShutdownDevice();
  static bool HasDevice();

  // The kept pulses, oldest first.
  static std::vector<HapticRecord> Records();
  static std::uint64_t TotalPulses();
  static void ClearRecords();
};

}  // namespace dh
