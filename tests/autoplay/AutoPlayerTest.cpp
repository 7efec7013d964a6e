/*
 * Plays the bot against a real run scene and checks what it buys, rerolls, skips and taps by
 * reading the game's own state afterwards. Most tests deal an offer, some then overwrite its cards
 * and the ball count by hand, and all let PlayUntil alternate one bot step with one frame until a
 * result shows or time runs out. The last test skips the dealt offer and plays from the first
 * drive through the puzzle.
 */
#include <vector>

#include <gtest/gtest.h>

#include "../run/RunSceneFixture.h"
#include "autoplay/AutoPlayer.h"
#include "cards/CardData.h"
#include "cards/CardItemHolder.h"
#include "cards/Upgrade.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIGroup.h"
#include "puzzle/GameManager.h"
#include "puzzle/RoboArmController.h"

namespace {

using Type = Upgrade::UpgradeType;

// A run scene with the card offer dealt and shown, and the bot pressing before every frame.
struct BotAtTheOffer {
  RunSceneFixture f;
  AutoPlayer bot;
  explicit BotAtTheOffer(RunSceneFixture::Setup setup = {}, unsigned botSeed = 7,
                         AutoPlayer::Policy policy = AutoPlayer::Policy::WeaponsFirst)
      : f(setup), bot(botSeed, policy) {
    // Input is shared by the whole process, so a press left over from an earlier test is cleared
    // first; the single frame then lets the scene run once before a test changes it.
    dh::Input::Reset();
    f.Frames(1);
  }
  GameController& gc() { return f.Gc(); }
  void OpenOffer() {
    gc().RandomizeUpgradeCards();
    gc().CG_Upgrades_Panels->GetObject().SetActive(true);
  }
  // Frames until `done` holds or `seconds` pass; the frame it held on, or -1.
  template <class Done>
  long long PlayUntil(Done done, float seconds) {
    const int frames = static_cast<int>(seconds / RunSceneFixture::kDt);
    for (int i = 0; i < frames; ++i) {
      // The bot acts before the frame, so that frame can already take its press; `done` is asked
      // only afterwards.
      bot.BeforeFrame(&f.Scene());
      f.Frames(1);
      if (done()) return dh::Time::frameCount;
    }
    return -1;
  }
};

}  // namespace

TEST(AutoPlayer, BuysAFreeWeaponFromTheFirstOfferByTapping) {
  BotAtTheOffer b;
  b.OpenOffer();
  const long long frame = b.PlayUntil([&] { return !b.gc().cardsBought.empty(); }, 5.0f);
  ASSERT_GE(frame, 0) << "the bot never bought";
  EXPECT_TRUE(b.gc().cardsBought.front()->amIWeapon);
  EXPECT_GE(b.bot.Taps(), 1);
  EXPECT_EQ(b.f.Car().AssignedWeapons.size(), 1u);
}

TEST(AutoPlayer, PrefersANewWeaponThenTheDearerCardItCanAfford) {
  BotAtTheOffer b;
  GameController& gc = b.gc();
  // Two weapons owned; the deal below is set by hand: an owned weapon's upgrade, a new
  // weapon it cannot afford, and a new weapon it can.
  gc.pickedItemsCount = 2;
  // A level of 1 marks the Revolver as owned, which turns its card into an upgrade rather than a
  // new weapon.
  gc.cardDataList[static_cast<std::size_t>(Type::Revolver)]->currentLevel = 1;
  b.OpenOffer();
  struct Slot {
    Type type;
    int price;
  };
  const Slot deal[] = {{Type::Revolver, 10}, {Type::Shotgun, 500}, {Type::SMG, 30}};
  // The deal is written over the cards OpenOffer has just dealt, so it has to come after that
  // call. Card data and car weapons are both indexed by the upgrade type's value.
  for (std::size_t i = 0; i < gc.Cards.size() && i < 3; ++i) {
    CardItemHolder& h = *gc.Cards[i];
    h.myCurrentCard = gc.cardDataList[static_cast<std::size_t>(deal[i].type)];
    h.AttachedWeapon = gc.CarWeapons[static_cast<std::size_t>(deal[i].type)];
    h.SetMyData(h.myCurrentCard->upgrade->icon, "", deal[i].price);
  }
  gc.ballsCount = 100;
  gc.UpdateBallsText();
  ASSERT_GE(b.PlayUntil([&] { return !gc.cardsBought.empty(); }, 5.0f), 0);
  EXPECT_EQ(gc.cardsBought.front()->upgradeType, Type::SMG);
  // 100 - 30 = 70: the Shotgun at 500 is out of reach, and the Revolver at 10 loses although it is
  // cheaper.
  EXPECT_EQ(gc.ballsCount, 70);
}

TEST(AutoPlayer, EachPolicyPicksItsOwnCardFromTheSameDeal) {
  // A new weapon at 30 balls beside a dearer hit-point card at 80 and a cheap heal.
  struct Case {
    const char* policy;
    Type bought;
    int ballsLeft;
  };
  // Both policies can pay for any of the three cards, so only the preference decides: 100 - 30
  // leaves 70, 100 - 80 leaves 20, and the heal at 10 is bought by neither.
  for (Case c : {Case{"weapons-first", Type::SMG, 70}, Case{"greedy", Type::MaxHP, 20}}) {
    AutoPlayer::Policy policy;
    ASSERT_TRUE(AutoPlayer::ParsePolicy(c.policy, policy));
    BotAtTheOffer b({}, 7, policy);
    GameController& gc = b.gc();
    gc.pickedItemsCount = 2;
    b.OpenOffer();
    struct Slot {
      Type type;
      int price;
    };
    const Slot deal[] = {{Type::SMG, 30}, {Type::MaxHP, 80}, {Type::HealHp, 10}};
    for (std::size_t i = 0; i < gc.Cards.size() && i < 3; ++i) {
      CardItemHolder& h = *gc.Cards[i];
      h.myCurrentCard = gc.cardDataList[static_cast<std::size_t>(deal[i].type)];
      // A hit-point card has no weapon, so its type must not be used to index CarWeapons.
      h.AttachedWeapon = h.myCurrentCard->upgrade->amIWeapon
                             ? gc.CarWeapons[static_cast<std::size_t>(deal[i].type)]
                             : nullptr;
      h.SetMyData(h.myCurrentCard->upgrade->icon, "", deal[i].price);
    }
    gc.ballsCount = 100;
    gc.UpdateBallsText();
    ASSERT_GE(b.PlayUntil([&] { return !gc.cardsBought.empty(); }, 5.0f), 0) << c.policy;
    EXPECT_EQ(gc.cardsBought.front()->upgradeType, c.bought) << c.policy;
    EXPECT_EQ(gc.ballsCount, c.ballsLeft) << c.policy;
  }
  // A name that is no policy must be refused rather than fall back to one.
  AutoPlayer::Policy unused;
  EXPECT_FALSE(AutoPlayer::ParsePolicy("random", unused));
}

TEST(AutoPlayer, RerollsWhileItKeepsEnoughBallsThenSkips) {
  BotAtTheOffer b(RunSceneFixture::Setup{.edit = [](RunContent& c) {
    c.offer.rerollPrice = 10;
    for (RunContent::UpgradeEntry& e : c.upgrades) e.upgrade.price = 900;
  }});
  GameController& gc = b.gc();
  gc.pickedItemsCount = 2;  // past the free picks: every card costs 900
  int skips = 0;
  // Listening on the offer's own button means a skip counts only when the bot really presses it.
  gc.CG_Upgrades_Panels->GetObject()
      .FindChild("SkipButton")
      ->Get<dh::Button>()
      ->AddListener([&skips] { ++skips; });
  b.OpenOffer();
  gc.ballsCount = 300;
  gc.UpdateBallsText();
  ASSERT_GE(b.PlayUntil([&] { return skips > 0; }, 10.0f), 0) << "the bot never skipped";
  EXPECT_EQ(gc.rerolls, 2) << "two paid rerolls per offer, then it gives up";
  // 300 - 2 x 10 = 280. That would still pay for another reroll, so it is the limit of two that
  // stops the bot, not the price.
  EXPECT_EQ(gc.ballsCount, 280);
  EXPECT_TRUE(gc.cardsBought.empty());
}

TEST(AutoPlayer, SameSeedSamePresses) {
  // Each call builds a fresh scene and bot, so equal results also need the deal and the frame
  // count to start over with the scene. The -1 for no purchase avoids calling front() on an empty
  // list.
  auto purchaseFrame = [](unsigned botSeed) {
    BotAtTheOffer b({}, botSeed);
    b.OpenOffer();
    const long long frame = b.PlayUntil([&] { return !b.gc().cardsBought.empty(); }, 5.0f);
    return std::make_pair(
        frame, b.gc().cardsBought.empty() ? -1 : int(b.gc().cardsBought.front()->upgradeType));
  };
  EXPECT_EQ(purchaseFrame(11), purchaseFrame(11));
}

TEST(AutoPlayer, TapsTheSweepingArmAndBuysFromTheOfferThatFollows) {
  BotAtTheOffer b;
  GameController& gc = b.gc();
  // The first drive ends, the arm comes down and sweeps; the bot's tap must land during the
  // sweep, since a tap during the entry is not taken.
  const long long bought = b.PlayUntil([&] { return !gc.cardsBought.empty(); }, 40.0f);
  ASSERT_GE(bought, 0) << "no card bought after the first puzzle";
  EXPECT_EQ(gc.puzzlesPlayed, 1);
  // The expected drop follows the wave: at wave 1 it is 6 balls.
  EXPECT_EQ(GameManager::Instance->ballsDropped, gc.waveValue + 5) << "the arm was stopped";
  EXPECT_EQ(b.bot.PuzzleTaps(), 1) << "one tap was enough";
  EXPECT_TRUE(gc.cardsBought.front()->amIWeapon);
}
