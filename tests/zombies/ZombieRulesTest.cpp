/*
 * Checks the number rules for zombies against worked values: base hit points growing by wave, the
 * level bonus on top of them, and the distance band that starts and stops an attack. The base is
 * carried from wave to wave, while the bonus is worked out afresh from it each time.
 */
#include <gtest/gtest.h>

#include "zombies/ZombieRules.h"

// An ordinary zombie with editor maximum 250, at its start level (the player's level) and
// with no raise: base and hit points from wave 1 to 6.
TEST(ZombieRules, HitPointsByPlayerLevelAndWaveMatchTheWorkedTable) {
  struct Row {
    int playerLevel;
    int base[6];
    int hp[6];
  };
  const Row rows[] = {
      {1, {250, 257, 265, 274, 284, 295}, {250, 257, 265, 274, 284, 295}},
      {3, {283, 294, 308, 326, 347, 371}, {306, 318, 333, 352, 375, 401}},
      {10, {283, 308, 344, 390, 447, 515}, {385, 419, 468, 530, 608, 700}},
  };
  for (const Row& row : rows) {
    int base = 250 + (row.playerLevel >= 2 ? 33 : 0);
    for (int wave = 1; wave <= 6; ++wave) {
      // Each result is fed back in as the next base, so the waves must run in order. At level 3 in
      // wave 1 the bonus is 283 * 0.04 * 2 = 22.64, rounded to 23, which gives 306.
      if (wave >= 2) base = ZombieRules::CalculateBaseFactor(base, row.playerLevel, wave);
      EXPECT_EQ(base, row.base[wave - 1]) << "level " << row.playerLevel << " wave " << wave;
      EXPECT_EQ(ZombieRules::LevelHp(base, row.playerLevel, 0.04f), row.hp[wave - 1])
          << "level " << row.playerLevel << " wave " << wave;
    }
  }
}

TEST(ZombieRules, LevelBonusRoundsHalvesToEven) {
  EXPECT_EQ(ZombieRules::LevelHp(250, 6, 0.04f), 300);
  EXPECT_EQ(ZombieRules::LevelHp(250, 1, 0.04f), 250);
  EXPECT_EQ(ZombieRules::LevelHp(308, 10, 0.04f), 419);  // 110.88
  // Exact halves (0.5 is exact in binary): 2.5 goes down to 2, 3.5 up to 4.
  EXPECT_EQ(ZombieRules::LevelHp(5, 2, 0.5f), 7);
  EXPECT_EQ(ZombieRules::LevelHp(7, 2, 0.5f), 11);
}

TEST(ZombieRules, AttackBandStartsBelowTheOffsetAndStopsBeyondItsMargin) {
  using M = ZombieRules::AttackMove;
  // With an offset of 3 an attack starts below 3 but stops only beyond 3.2, so a zombie hovering
  // at the edge does not flip between the two. At 0.1 or closer none starts.
  struct Case {
    float distance;
    bool attacking;
    M move;
  };
  for (auto c :
       {Case{3.1f, false, M::Keep}, Case{3.1f, true, M::Keep}, Case{2.9f, false, M::Start},
        Case{2.9f, true, M::Keep}, Case{3.2f, true, M::Keep}, Case{3.21f, true, M::Stop},
        Case{0.1f, false, M::Keep}, Case{0.05f, false, M::Keep}, Case{0.11f, false, M::Start}})
    EXPECT_EQ(ZombieRules::AttackBand(c.distance, 3.0f, c.attacking), c.move)
        << c.distance << " attacking " << c.attacking;
}
