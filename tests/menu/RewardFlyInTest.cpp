/*
 * Tests the reward manager on its own: icons are taken from a shared pool, scatter around a
 * source, fly to a counter and play one sound each on arrival. Bursts start from the reward flag
 * when the menu opens, from a direct call or from a gas purchase. Tests look at the pool to see
 * what is flying, at the sound records to time arrivals and at the progress record to show that
 * flights alone never pay anything. Purchases and added amounts are also read back from the save
 * store.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "MenuPiecesFixture.h"
#include "platform/core/Time.h"

namespace {

// Free icons are skipped whatever picture they still carry, so only icons in use count.
int ShowingPicture(const CoinsAnimationManager& m, dh::PictureId picture) {
  int n = 0;
  for (const CoinHolder* c : m.coins) n += !c->IsFree() && c->myIMG->Picture() == picture;
  return n;
}

// Keeps the order of the records, which the spacing check below relies on to compare neighbours.
std::vector<double> PlayTimes(const char* clip) {
  std::vector<double> times;
  for (const dh::AudioPlayRecord& r : dh::Audio::Recorder().Records())
    if (r.clip == clip) times.push_back(r.time);
  return times;
}

}  // namespace

TEST(RewardFlyIn, RewardedRunShowsOneCoinAndOneGasBurstOnlyOnce) {
  MenuPiecesFixture f(24, /*showReward=*/true);
  SaveDataManager::GoldCoins = 700;
  SaveDataManager::GasTanks = 3;
  f.Open();
  f.Frames(1);
  // Cleared as soon as the show starts, which is what keeps a second opening quiet.
  EXPECT_FALSE(SaveDataManager::ShowRewardAnimationAtStart);
  EXPECT_EQ(ShowingPicture(*f.rewards, f.rewards->CoinSprite), 12);
  EXPECT_EQ(ShowingPicture(*f.rewards, f.rewards->GasSprite), 12);
  f.Seconds(3.0f);
  EXPECT_EQ(f.rewards->IconsInFlight(), 0);
  EXPECT_EQ(MenuPiecesFixture::Plays("coin"), 12);
  EXPECT_EQ(MenuPiecesFixture::Plays("gascan"), 12);
  // The reward was paid by the run; the show changes nothing.
  EXPECT_EQ(SaveDataManager::GoldCoins, 700);
  EXPECT_EQ(SaveDataManager::GasTanks, 3);

  // The menu opened again in the same process: nothing flies.
  dh::SceneObject& again = f.Make("CoinsAnimationManager2", f.layer);
  again.Add<dh::RectTransform>();
  auto& second = again.Add<CoinsAnimationManager>();
  // Shares the first manager's pool, whose icons are all back by now, so any icon in flight would
  // come from a new burst.
  second.coins = f.rewards->coins;
  f.Frames(2);
  EXPECT_EQ(second.IconsInFlight(), 0);
}

TEST(RewardFlyIn, TwoBurstsShareAShortPool) {
  MenuPiecesFixture f(20, /*showReward=*/true);
  f.Open();
  f.Frames(1);
  // Coins draw first and get their full twelve; gas takes the eight that are left.
  EXPECT_EQ(ShowingPicture(*f.rewards, f.rewards->CoinSprite), 12);
  EXPECT_EQ(ShowingPicture(*f.rewards, f.rewards->GasSprite), 8);
  f.Seconds(3.0f);
  EXPECT_EQ(MenuPiecesFixture::Plays("gascan"), 8);
  // Every icon went back to the pool.
  EXPECT_EQ(f.rewards->IconsInFlight(), 0);
}

TEST(RewardFlyIn, IconsSpringUpPopInTurnAndArriveATenthApart) {
  MenuPiecesFixture f;
  f.Open();
  f.Frames(1);
  // Taken just before the spawn, as the zero point for the arrival times.
  const double start = dh::Time::unscaledTime;
  f.rewards->SpawnCoins(&f.rewards->GetObject());
  f.Frames(1);
  // Scattered within 80 units around the source, the first at full size at once, the last
  // still growing.
  const glm::vec2 source{0.0f, 170.0f};
  for (const CoinHolder* c : f.rewards->coins) {
    if (c->IsFree()) continue;
    // The small excess over 80 allows for float rounding.
    EXPECT_LE(glm::distance(c->GetMyRect()->AnchoredPosition(), source), 80.001f);
  }
  EXPECT_FLOAT_EQ(f.rewards->coins[0]->GetTransform().LocalScale().x, 1.0f);
  EXPECT_LT(f.rewards->coins[11]->GetTransform().LocalScale().x, 0.5f);

  f.Seconds(2.5f);
  const std::vector<double> arrivals = PlayTimes("coin");
  // Stops here on a wrong count, before the entries are indexed.
  ASSERT_EQ(arrivals.size(), 12u);
  // The first icon lands after 1.1 s and each later one 0.1 s behind, so the twelfth lands at 1.1
  // + 11 × 0.1 = 2.2 s, inside the 2.5 s run above. Tolerances are in frames of 1/60 s: two and a
  // half for the first arrival, one and a half for each gap.
  EXPECT_NEAR(arrivals[0] - start, 1.1, 2.5 / 60.0);
  for (std::size_t i = 1; i < arrivals.size(); ++i)
    EXPECT_NEAR(arrivals[i] - arrivals[i - 1], 0.1, 1.5 / 60.0) << "arrival " << i;
  // The counter's punches ended where they began; no gas flew.
  EXPECT_NEAR(f.coinCounter->GetTransform().LocalScale().x, 1.0f, 1e-5f);
  EXPECT_EQ(MenuPiecesFixture::Plays("gascan"), 0);
}

TEST(RewardFlyIn, CounterPunchesOnEveryArrival) {
  MenuPiecesFixture f;
  f.Open();
  f.Frames(1);
  f.rewards->SpawnGas(&f.rewards->GetObject());
  float largest = 0.0f;
  // The punch returns to full size, so a check at the end alone would miss it. Sampling every
  // frame keeps the peak, and 200 frames outlast the whole burst.
  for (int i = 0; i < 200; ++i) {
    f.Frames(1);
    largest = std::max(largest, f.gasCounter->GetTransform().LocalScale().x);
  }
  EXPECT_GT(largest, 1.05f);
  EXPECT_NEAR(f.gasCounter->GetTransform().LocalScale().x, 1.0f, 1e-5f);
  // A gas burst must leave the other counter alone.
  EXPECT_NEAR(f.coinCounter->GetTransform().LocalScale().x, 1.0f, 1e-6f);
}

TEST(RewardFlyIn, GasShopSellsTwentyFiveGasForFifteenHundredCoins) {
  struct Case {
    int coins;
    bool sold;
  };
  // 1500 and 1499 sit on either side of the price: having exactly enough buys, leaving 0.
  for (Case c : {Case{1500, true}, Case{4000, true}, Case{1499, false}, Case{0, false}}) {
    MenuPiecesFixture f;
    SaveDataManager::GoldCoins = c.coins;
    SaveDataManager::GasTanks = 2;
    f.Open();
    f.Frames(1);
    EXPECT_EQ(f.rewards->SpawnGasWithPrice(&f.rewards->GetObject()), c.sold) << c.coins;
    f.Frames(1);
    EXPECT_EQ(SaveDataManager::GoldCoins, c.sold ? c.coins - 1500 : c.coins) << c.coins;
    EXPECT_EQ(SaveDataManager::GasTanks, c.sold ? 27 : 2) << c.coins;
    EXPECT_EQ(MenuPiecesFixture::Plays("refuse"), c.sold ? 0 : 1) << c.coins;
    EXPECT_EQ(MenuPiecesFixture::Plays("purchase"), c.sold ? 1 : 0) << c.coins;
    EXPECT_EQ(ShowingPicture(*f.rewards, f.rewards->GasSprite), c.sold ? 12 : 0) << c.coins;
    EXPECT_EQ(f.menu->GasText->GetText(), c.sold ? "27" : "2") << c.coins;

    // What the store holds after the purchase.
    SaveDataManager::ResetToDefaults();
    // The record was just wiped, so the values below can only come from the file. A refused sale
    // writes nothing, and in a fresh folder the load then has no save to return.
    const bool saved = SaveManager::LoadData() == dh::SaveStatus::Ok;
    EXPECT_EQ(saved, c.sold) << c.coins;
    if (saved) {
      EXPECT_EQ(SaveDataManager::GoldCoins, c.coins - 1500);
      EXPECT_EQ(SaveDataManager::GasTanks, 27);
    }
  }
}

TEST(RewardFlyIn, BurstsNeverChangeABalanceButAddingDoesAndIsSaved) {
  MenuPiecesFixture f;
  SaveDataManager::GoldCoins = 10;
  SaveDataManager::GasTanks = 1;
  f.Open();
  f.Frames(1);
  f.rewards->SpawnCoins(&f.rewards->GetObject());
  // A null source is accepted as well.
  f.rewards->SpawnGas(nullptr);
  f.Seconds(3.0f);
  EXPECT_EQ(SaveDataManager::GoldCoins, 10);
  EXPECT_EQ(SaveDataManager::GasTanks, 1);

  // 10 + 250 and 1 + 4 must show in the texts at once, with no frame run in between, and reach the
  // store without a save call here.
  f.rewards->AddCoins(250);
  f.rewards->AddGas(4);
  EXPECT_EQ(f.menu->GoldCoinsText->GetText(), "260");
  EXPECT_EQ(f.menu->GasText->GetText(), "5");
  SaveDataManager::ResetToDefaults();
  ASSERT_EQ(SaveManager::LoadData(), dh::SaveStatus::Ok);
  EXPECT_EQ(SaveDataManager::GoldCoins, 260);
  EXPECT_EQ(SaveDataManager::GasTanks, 5);
}
