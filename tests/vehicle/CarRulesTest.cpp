/*
 * Pins down the integer arithmetic of the car's rules by calling CarRules directly, with no scene.
 * Each test walks a table of inputs and expected results, chosen around the points where rounding,
 * a floor or a cap changes the answer. Armor hands its remainder back to the caller, so one test
 * also feeds it through a run of hits. Ride groups are random, so their test seeds the generator
 * before each draw and checks ranges instead of single values.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Random.h"
#include "vehicle/CarRules.h"

TEST(CarRules, LifeStealHealsAtLeastOneUpToAProductOf99) {
  struct Case {
    int percentage, damage, heal;
  };
  // 33% of 3 is a product of 99, short of one whole point, yet heals 1; 5% of 40 is 200, so 2.
  for (auto [pct, dmg, heal] : {Case{5, 10, 1}, Case{5, 40, 2}, Case{5, 19, 1}, Case{5, 20, 1},
                                Case{10, 10, 1}, Case{10, 9, 1}, Case{25, 100, 25}, Case{33, 3, 1}})
    EXPECT_EQ(CarRules::LifeStealHeal(pct, dmg), heal) << pct << "% of " << dmg;
}

TEST(CarRules, MaxHpRaiseKeepsTheRatioRoundingHalvesToEven) {
  struct Case {
    int hp, maxHp, percentage, newHp, newMax;
  };
  // Halves show the rounding: 3/4 raised by 50% gives 4.5 of 6, which goes to 4, while 1/2 gives
  // 1.5 of 3, which goes to 2.
  for (auto c : {Case{50, 100, 20, 60, 120}, Case{3, 4, 50, 4, 6}, Case{100, 100, 20, 120, 120},
                 Case{1, 2, 50, 2, 3}, Case{70, 150, 20, 84, 180}}) {
    CarRules::MaxHp r = CarRules::RaiseMaxHp(c.hp, c.maxHp, c.percentage);
    EXPECT_EQ(r.maxHp, c.newMax) << c.hp << "/" << c.maxHp;
    EXPECT_EQ(r.hp, c.newHp) << c.hp << "/" << c.maxHp;
  }
}

TEST(CarRules, AttackRaiseGivesAtLeastOne) {
  struct Case {
    int damage, percentage, raised;
  };
  // 20% of 3 is only 0.6 but still adds 1, and even 0 becomes 1; 20% of 12 is 2.4 and adds 2.
  for (auto [dmg, pct, raised] : {Case{3, 20, 4}, Case{12, 20, 14}, Case{1, 20, 2}, Case{4, 20, 5},
                                  Case{5, 20, 6}, Case{25, 20, 30}, Case{0, 20, 1}})
    EXPECT_EQ(CarRules::RaisedDamage(dmg, pct), raised) << dmg;
}

// Armor blocks its share of every hit in hundredths carried from hit to hit, up to the cap,
// and a hit of 1 or more always takes at least 1.
TEST(CarRules, ArmorBlocksItsShareCarriedFromHitToHit) {
  struct Case {
    int damage, armor, maxArmor, carry, taken, carryAfter;
  };
  // 7 at 30 carrying 50 makes 210 + 50 = 260 hundredths: 2 blocked, 5 taken, 60 carried. For 1 at
  // 80 carrying 90, the 170 still spends a whole point and leaves 70, although the hit takes its
  // minimum of 1. A zero hit keeps the carry, and negative armor counts as none.
  for (auto c : {Case{10, 0, 80, 0, 10, 0}, Case{10, 50, 80, 0, 5, 0}, Case{10, 6, 80, 0, 10, 60},
                 Case{10, 6, 80, 60, 9, 20}, Case{25, 16, 80, 0, 21, 0}, Case{7, 30, 80, 50, 5, 60},
                 Case{10, 100, 80, 0, 2, 0}, Case{10, 80, 80, 0, 2, 0}, Case{10, 79, 80, 0, 3, 90},
                 Case{1, 80, 80, 90, 1, 70}, Case{0, 50, 80, 30, 0, 30}, Case{-5, 50, 80, 0, -5, 0},
                 Case{20, -10, 80, 0, 20, 0}, Case{200, 40, 100, 99, 120, 99}}) {
    const CarRules::ArmoredHit hit = CarRules::ArmorHit(c.damage, c.armor, c.maxArmor, c.carry);
    EXPECT_EQ(hit.damage, c.taken) << c.damage << " at " << c.armor << " carrying " << c.carry;
    EXPECT_EQ(hit.carry, c.carryAfter) << c.damage << " at " << c.armor << " carrying " << c.carry;
  }
  // Ten hits of 5 at 6 per cent take 47: three points blocked, at the 4th, 7th and 10th hit.
  int carry = 0, taken = 0;
  std::vector<int> hits;
  for (int i = 0; i < 10; ++i) {
    const CarRules::ArmoredHit hit = CarRules::ArmorHit(5, 6, 80, carry);
    // Each hit adds 30 hundredths, so without handing the carry on no hit would ever block a
    // point.
    carry = hit.carry;
    taken += hit.damage;
    hits.push_back(hit.damage);
  }
  EXPECT_EQ(taken, 47);
  EXPECT_EQ(hits, (std::vector<int>{5, 5, 5, 4, 5, 5, 4, 5, 5, 4}));
  EXPECT_EQ(carry, 0);
}

TEST(CarRules, LowFuelWarningUsesWholeHundredthsOfTheTank) {
  struct Case {
    int fuel, maxFuel;
    bool shown;
    float speed;
    bool warns;
  };
  // The band is open at both ends: above 10 and below 30 hundredths, at a speed above 5. A tank of
  // 99 has a whole hundredth of 0, which leaves the band empty.
  for (auto c : {Case{29, 100, false, 10, true}, Case{30, 100, false, 10, false},
                 Case{11, 100, false, 10, true}, Case{10, 100, false, 10, false},
                 Case{29, 100, true, 10, false}, Case{29, 100, false, 5, false},
                 Case{29, 100, false, 5.1f, true}, Case{20, 99, false, 10, false},
                 Case{11, 99, false, 10, false}, Case{59, 200, false, 10, true},
                 Case{60, 200, false, 10, false}})
    EXPECT_EQ(CarRules::ShouldWarnLowFuel(c.fuel, c.maxFuel, c.shown, c.speed), c.warns)
        << c.fuel << "/" << c.maxFuel << " shown " << c.shown << " speed " << c.speed;
}

TEST(CarRules, RideGroupSizesByWave) {
  struct Case {
    int wave, zombiesLo, zombiesHi, bombsLo, bombsHi;
  };
  // Up to wave 6 the zombies are exactly 5 + wave; at waves 7 and 15 a further 1 to 4 join, so
  // wave 7 gives 13 to 16.
  for (auto c : {Case{1, 6, 6, 1, 2}, Case{4, 9, 9, 1, 2}, Case{5, 10, 10, 2, 5},
                 Case{6, 11, 11, 2, 5}, Case{7, 13, 16, 2, 5}, Case{15, 21, 24, 2, 5}}) {
    bool seenLo = false, seenHi = false, seenBombLo = false, seenBombHi = false;
    for (unsigned seed = 1; seed <= 400; ++seed) {
      dh::Random::InitState(seed);
      CarRules::RideGroup g = CarRules::DrawRideGroup(5, c.wave);
      ASSERT_GE(g.zombies, c.zombiesLo) << "wave " << c.wave;
      ASSERT_LE(g.zombies, c.zombiesHi) << "wave " << c.wave;
      ASSERT_GE(g.bombs, c.bombsLo) << "wave " << c.wave;
      ASSERT_LE(g.bombs, c.bombsHi) << "wave " << c.wave;
      seenLo |= g.zombies == c.zombiesLo;
      seenHi |= g.zombies == c.zombiesHi;
      seenBombLo |= g.bombs == c.bombsLo;
      seenBombHi |= g.bombs == c.bombsHi;
    }
    // The bounds are reached, so the draws are inclusive where the rules say so.
    EXPECT_TRUE(seenLo && seenHi && seenBombLo && seenBombHi) << "wave " << c.wave;
    // The stated maximum must match the highest draw, so a change to either one alone fails here.
    CarRules::RideGroup largest = CarRules::LargestRideGroup(5, c.wave);
    EXPECT_EQ(largest.zombies, c.zombiesHi);
    EXPECT_EQ(largest.bombs, c.bombsHi);
  }
}
