#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/GameSounds.h"
#include "platform/audio/Audio.h"
#include "platform/audio/SoundBank.h"

using namespace dh;

namespace {

// Exits 0 when a headless process gets silent clips as long as the real ones, and the same
// clips sound once sound is required; otherwise names the first fault and exits 1.
[[noreturn]] void CheckSilentBankThenSound() {
  auto fail = [](const char* what, const AudioClip& c) {
    std::fprintf(stderr, "%s: %s\n", c.Name().c_str(), what);
    std::exit(1);
  };
  Audio::Init(false);
  const SoundBank bank(GameSounds::Recipes());
  if (!bank.Silent()) std::exit(2);
  struct Seen {
    const AudioClip* clip;
    std::string name;
    std::size_t samples;
    int rate;
    bool loop;
  };
  std::vector<Seen> seen;
  for (const AudioClip& c : bank.Clips()) {
    // The recorder plays a clip only while it has samples, for as long as they last.
    if (c.Samples().empty()) fail("no samples", c);
    for (std::int16_t s : c.Samples())
      if (s != 0) fail("not silent", c);
    seen.push_back({&c, c.Name(), c.Samples().size(), c.SampleRate(), c.Loop()});
  }

  SoundBank::RequireSound();
  if (bank.Silent() || bank.Clips().size() != seen.size()) std::exit(3);
  for (std::size_t i = 0; i < seen.size(); ++i) {
    const AudioClip& c = bank.Clips()[i];
    if (&c != seen[i].clip) fail("moved: sources would keep a stale pointer", c);
    if (c.Name() != seen[i].name || c.SampleRate() != seen[i].rate || c.Loop() != seen[i].loop)
      fail("not the clip its silent stand-in named", c);
    if (c.Samples().size() != seen[i].samples) fail("not as long as its silent stand-in", c);
    int peak = 0;
    for (std::int16_t s : c.Samples()) peak = std::max(peak, std::abs(int(s)));
    if (peak < 1000) fail("still silent", c);
  }
  std::exit(0);
}

}  // namespace

// Silence and sound are chosen process-wide, so the check runs in a fresh process.
TEST(SoundBankHeadlessTest, SilentClipsKeepNamesAndLengthsAndSoundWhenRequired) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(CheckSilentBankThenSound(), ::testing::ExitedWithCode(0), "");
}
