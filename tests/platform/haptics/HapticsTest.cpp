/*
 * Plays pulses through the static Haptics interface and reads back the log it keeps of them, which
 * fills whether or not a controller answers. Log and frame counter outlive a single test, so each
 * test clears the records before it plays anything.
 */
#include <gtest/gtest.h>

#include "platform/WindowBackends.h"
#include "platform/core/Time.h"
#include "platform/haptics/Haptics.h"

using namespace dh;

namespace {

TEST(HapticsTest, PulsesAreRecordedAsPlayed) {
  Haptics::ClearRecords();
  Time::frameCount = 7;
  Haptics::PlayTransient({.durationSec = 0.025f});
  Haptics::PlayTransient({.durationSec = 0.03f,
                          .amplitude = 0.5f,
                          .frequency = 0.2f,
                          .intensity = 0.8f,
                          .loops = 2,
                          .side = HapticSide::Left});
  auto records = Haptics::Records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_FLOAT_EQ(records[0].pulse.durationSec, 0.025f);
  // The first pulse set no side, so this checks the default.
  EXPECT_EQ(records[0].pulse.side, HapticSide::Both);
  EXPECT_EQ(records[0].frame, 7);
  const HapticPulse& p = records[1].pulse;
  EXPECT_FLOAT_EQ(p.amplitude, 0.5f);
  EXPECT_FLOAT_EQ(p.frequency, 0.2f);
  EXPECT_FLOAT_EQ(p.intensity, 0.8f);
  EXPECT_EQ(p.loops, 2);
  EXPECT_EQ(p.side, HapticSide::Left);
  // The counter is global, so it goes back to zero for whatever test runs next.
  Time::frameCount = 0;
}

TEST(HapticsTest, RecordKeepsTheLatestPulses) {
  Haptics::ClearRecords();
  const int n = int(Haptics::kCapacity) + 100;
  // loops serves as a serial number: with 100 pulses too many, 0 to 99 drop out and the oldest one
  // left is 100.
  for (int i = 0; i < n; ++i) Haptics::PlayTransient({.loops = i});
  auto records = Haptics::Records();
  ASSERT_EQ(records.size(), Haptics::kCapacity);
  EXPECT_EQ(Haptics::TotalPulses(), std::uint64_t(n));
  EXPECT_EQ(records.front().pulse.loops, 100);
  EXPECT_EQ(records.back().pulse.loops, n - 1);
}

TEST(HapticsTest, DeviceLookupWithoutAControllerStillRecords) {
  UseWindowBackends();
  Haptics::ClearRecords();
  const bool rumbles = Haptics::InitDevice();
  // Whether a device is found depends on the machine, so only the agreement of the two answers is
  // checked.
  EXPECT_EQ(rumbles, Haptics::HasDevice());
  Haptics::PlayTransient({});
  EXPECT_EQ(Haptics::TotalPulses(), 1u);
  Haptics::ShutdownDevice();
  EXPECT_FALSE(Haptics::HasDevice());
  Haptics::PlayTransient({});
  EXPECT_EQ(Haptics::TotalPulses(), 2u);
}

}  // namespace
