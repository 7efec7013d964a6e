/*
 * Checks the sound bank built by the game: each named clip has its expected length, loop flag and
 * loudness, and no two clips hold the same samples. Both tests read the one bank shared by the
 * process and change nothing in it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "game/GameSounds.h"

using dh::AudioClip;

TEST(GameSounds, ClipsAreAudibleAndAsLongAsMade) {
  struct Case {
    const char* name;
    float seconds;
    bool loop;
  };
  for (auto [name, seconds, loop] : {
           Case{"shot", 0.18f, false},
           Case{"hit", 0.12f, false},
           Case{"explosion", 1.3f, false},
           Case{"click", 0.045f, false},
           Case{"coin", 0.4f, false},
           Case{"refuse", 0.32f, false},
           Case{"bucket", 0.1f, false},
           Case{"engine", 1.0f, true},
           Case{"metal", 1.0f, true},
           Case{"music", 4.0f, true},
           Case{"win", 1.6f, false},
           Case{"defeat", 1.6f, false},
       }) {
    const AudioClip* c = GameSounds::Bank().Clip(name);
    ASSERT_NE(c, nullptr) << name;
    // The tolerance is one sample period, as a length in whole samples can miss the wanted time by
    // a fraction of one.
    EXPECT_NEAR(c->LengthSec(), seconds, 1.0f / c->SampleRate()) << name;
    EXPECT_EQ(c->Loop(), loop) << name;
    EXPECT_TRUE(c->SampleRate() == 22050 || c->SampleRate() == 44100) << name;
    // Loud somewhere, and not a click followed by silence: a tenth of the clip carries sound.
    int peak = 0, loud = 0;
    for (std::int16_t s : c->Samples()) {
      peak = std::max(peak, std::abs(int(s)));
      loud += std::abs(int(s)) > 1000;
    }
    EXPECT_GT(peak, 16000) << name;
    // A clip of 3969 samples, for example, needs more than 396 of them beyond 1000 in either
    // direction.
    EXPECT_GT(loud, int(c->Samples().size() / 10)) << name;
  }
  // An unknown name gives null, not a substitute clip.
  EXPECT_EQ(GameSounds::Bank().Clip("trumpet"), nullptr);
}

TEST(GameSounds, OneBankPerProcessEveryClipADistinctSound) {
  const dh::SoundBank& a = GameSounds::Bank();
  EXPECT_EQ(&a, &GameSounds::Bank());
  // One clip per recipe, so the pairwise comparison below covers them all.
  ASSERT_EQ(a.Clips().size(), GameSounds::Recipes().size());
  // No copy-paste recipe.
  for (std::size_t i = 0; i < a.Clips().size(); ++i)
    for (std::size_t j = i + 1; j < a.Clips().size(); ++j)
      EXPECT_NE(a.Clips()[i].Samples(), a.Clips()[j].Samples())
          << a.Clips()[i].Name() << " " << a.Clips()[j].Name();
}
