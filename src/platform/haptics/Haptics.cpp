/*
 * Keeps the latest kCapacity pulses in a ring and also passes each new pulse to the device while
 * it is open. One State holds the ring, the device pointer and the open flag.
 */
#include "platform/haptics/Haptics.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace dh {
namespace {

struct State {
  std::vector<HapticRecord> ring;
  std::size_t next = 0;
  std::uint64_t total = 0;
  const HapticDevice* device = nullptr;  // the window's, once set
  bool open = false;
};

State& S() {
  static State state;
  return state;
}

}  // namespace

void Haptics::SetDevice(const HapticDevice* device) {
  // Closes through the old device before the pointer changes, so open always implies a non-null
  // device.
  ShutdownDevice();
  S().device = device;
}

void Haptics::PlayTransient(const HapticPulse& pulse) {
  State& s = S();
  if (s.ring.capacity() < kCapacity) s.ring.reserve(kCapacity);
  HapticRecord rec{pulse, Time::frameCount, Time::unscaledTime};
  if (s.ring.size() < kCapacity) {
    s.ring.push_back(rec);
  } else {
    s.ring[s.next] = rec;
    s.next = (s.next + 1) % kCapacity;
  }
  ++s.total;
  if (s.open) s.device->pulse(pulse);
}

bool Haptics::InitDevice() {
  State& s = S();
  if (!s.device) return false;
  s.open = s.device->open();  // looks for a controller again
  // With no controller present this is false, yet the device stays open and still receives pulses.
  return s.open && s.device->present();
}

void Haptics::ShutdownDevice() {
  State& s = S();
  if (s.open) s.device->close();
  s.open = false;
}

bool Haptics::HasDevice() {
  const State& s = S();
  return s.open && s.device->present();
}

std::vector<HapticRecord> Haptics::Records() {
  const State& s = S();
  std::vector<HapticRecord> out;
  out.reserve(s.ring.size());
  // Once the ring is full, next marks the oldest entry: after 1025 pulses slot 0 holds the newest
  // and reading starts at slot 1.
  for (std::size_t i = 0; i < s.ring.size(); ++i)
    out.push_back(s.ring[(s.next + i) % s.ring.size()]);
  return out;
}

std::uint64_t Haptics::TotalPulses() { return S().total; }

void Haptics::ClearRecords() {
  State& s = S();
  s.ring.clear();
  s.next = 0;
  s.total = 0;
}

}  // namespace dh
