/*
 * Checks the card offer in a running scene: which cards are dealt, what they cost, what their text
 * says and what a purchase changes. Offer builds a scene, deals through RandomizeUpgradeCards and
 * buys through AssignItemIconToLastFreeItemHolder, while the tests read the results off the
 * GameController, the car, the weapons and the item bar. Deals are random, so the tests deal many
 * times and either collect what turned up or stop at the first slot holding the wanted kind. The
 * order of purchases matters: the first two picks are free weapons, and other kinds join the pool
 * after them. Sounds are judged by how far the audio recorder's counts move.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../run/RunSceneFixture.h"
#include "cards/CardData.h"
#include "cards/CardItemHolder.h"
#include "cards/PickedItemHolder.h"
#include "cards/Upgrade.h"
#include "platform/audio/Audio.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIGroup.h"
#include "weapons/WeaponController.h"

namespace {

using Type = Upgrade::UpgradeType;

// A run scene past its first frame (the cards exist), with the offer dealt on demand.
struct Offer {
  // Built in the initializer list, before the constructor body runs the frame that brings the
  // cards into being.
  RunSceneFixture f;
  explicit Offer(RunSceneFixture::Setup setup = {}) : f(setup) { f.Frames(1); }

  GameController& gc() { return f.Gc(); }
  // The enum value is the index, so cardDataList has to keep the order of UpgradeType.
  CardData& Card(Type t) { return *gc().cardDataList[static_cast<std::size_t>(t)]; }
  void Deal() { gc().RandomizeUpgradeCards(); }
  // Filled slots in the order of Cards. A small pool leaves slots without a card, so the result
  // can be shorter than Cards. The holders are reused by the next deal, so read what you need from
  // them before dealing again.
  std::vector<CardItemHolder*> Dealt() {
    std::vector<CardItemHolder*> out;
    for (CardItemHolder* h : gc().Cards)
      if (h->myCurrentCard) out.push_back(h);
    return out;
  }
  // Keeps the slot order and any duplicates, which lets a test compare a whole deal or look for a
  // repeated card.
  std::vector<Type> Kinds() {
    std::vector<Type> out;
    for (CardItemHolder* h : Dealt()) out.push_back(h->myCurrentCard->upgrade->upgradeType);
    return out;
  }
  // Deals until a slot holds `t`, then buys it with enough balls to pay.
  void BuyKind(Type t) {
    // The bound turns a kind that is never offered, such as a maxed card, into a failure instead
    // of an endless loop.
    for (int i = 0; i < 500; ++i) {
      Deal();
      for (CardItemHolder* h : Dealt())
        if (h->myCurrentCard->upgrade->upgradeType == t) {
          // Adds the price to the balls already there, so the purchase can't be refused for lack
          // of them. A free card adds 0.
          gc().ballsCount += std::max(0, h->myPrice);
          gc().AssignItemIconToLastFreeItemHolder(h);
          // One purchase per call: going on through the slots could buy from an offer that has
          // just been closed.
          return;
        }
    }
    // FAIL leaves this helper alone; the calling test runs on, so its later checks may fail as
    // well.
    FAIL() << "never dealt " << Upgrade::TypeName(t);
  }
  // Takes the two free weapon purchases so that every kind is on offer afterwards.
  void PastFreePicks() {
    // Both kinds are among the four that level 1 offers, so this works on a fresh save. The order
    // counts too: the revolver takes the first slot of the item bar and the SMG the second.
    BuyKind(Type::Revolver);
    BuyKind(Type::SMG);
  }
  // Deals until a slot holds `t`; its text on one line.
  std::string Shown(Type t) {
    // Buys nothing, but leaves the last deal in the slots, so holders picked out before this call
    // may show other cards afterwards.
    for (int i = 0; i < 500; ++i) {
      Deal();
      for (CardItemHolder* h : Dealt())
        if (h->myCurrentCard->upgrade->upgradeType == t) {
          std::string text = h->Description->GetText();
          // Card texts carry line breaks to fit the card; with these replaced, the expected
          // strings needn't know where a text wraps.
          std::replace(text.begin(), text.end(), '\n', ' ');
          return text;
        }
    }
    // FAIL needs a void function, so this records the failure and returns an empty text.
    ADD_FAILURE() << "never dealt " << Upgrade::TypeName(t);
    return {};
  }
  // Uses the same enum index as Card, so it is meant for weapon kinds; the index isn't checked.
  WeaponController& Weapon(Type t) { return *gc().CarWeapons[static_cast<std::size_t>(t)]; }
};

bool IsWeapon(Type t) { return Upgrade::IsWeaponType(t); }

}  // namespace

// Goes through three stages: nothing bought, one weapon bought, two bought. The first two must be
// free and hold weapons; the third must charge the card's own price.
TEST(CardOffer, FirstOffersAreFreeDifferentWeaponsAndLevelOneWithholdsFour) {
  Offer o;
  // Of the eight weapons this leaves the revolver, SMG, shotgun and grenade launcher for a level-1
  // offer.
  const std::set<Type> withheld{Type::Rifle01, Type::Rifle02, Type::Sniper, Type::FlareGun};
  for (int deal = 0; deal < 40; ++deal) {
    o.Deal();
    // Four weapons are enough to fill the slots here; the small-pool test covers the case where
    // they aren't.
    ASSERT_EQ(o.Dealt().size(), o.gc().Cards.size());
    for (CardItemHolder* h : o.Dealt()) {
      const Type t = h->myCurrentCard->upgrade->upgradeType;
      EXPECT_TRUE(IsWeapon(t)) << Upgrade::TypeName(t);
      EXPECT_FALSE(withheld.count(t)) << Upgrade::TypeName(t);
      EXPECT_EQ(h->myPrice, 0);
      EXPECT_EQ(h->PriceText->GetText(), "FREE");
    }
  }
  // A free pick also takes its weapon out of the second offer, so the loop below refuses the
  // shotgun along with the withheld four.
  o.BuyKind(Type::Shotgun);
  for (int deal = 0; deal < 40; ++deal) {
    o.Deal();
    for (CardItemHolder* h : o.Dealt()) {
      const Type t = h->myCurrentCard->upgrade->upgradeType;
      EXPECT_TRUE(IsWeapon(t) && t != Type::Shotgun && !withheld.count(t)) << Upgrade::TypeName(t);
      EXPECT_EQ(h->PriceText->GetText(), "FREE");
    }
  }
  o.BuyKind(Type::SMG);
  bool sawNonWeapon = false;
  for (int deal = 0; deal < 40; ++deal) {
    o.Deal();
    for (CardItemHolder* h : o.Dealt()) {
      EXPECT_EQ(h->myPrice, h->myCurrentCard->upgrade->price);
      EXPECT_EQ(h->PriceText->GetText(), std::to_string(h->myPrice));
      // Gathered over all 40 deals, since a single deal may happen to hold nothing but weapons.
      sawNonWeapon |= !IsWeapon(h->myCurrentCard->upgrade->upgradeType);
    }
  }
  EXPECT_TRUE(sawNonWeapon) << "from the third offer on every kind is dealt";
}

TEST(CardOffer, HigherLevelsOfferEveryWeapon) {
  Offer o(RunSceneFixture::Setup{.playerLevel = 3});
  std::set<Type> seen;
  // Nothing is bought in the loop, so all 200 deals are first offers and their union shows the
  // whole pool.
  for (int deal = 0; deal < 200; ++deal) {
    o.Deal();
    for (Type t : o.Kinds()) seen.insert(t);
  }
  EXPECT_EQ(seen.size(), 8u) << "all eight weapons, nothing else, in the first offer";
}

TEST(CardOffer, ADealNeverRepeatsACardAndSkipsMaxedCards) {
  Offer o;
  // Without the two weapon purchases neither of the kinds set below could be dealt.
  o.PastFreePicks();
  // Levels are written straight to the cards, with no purchase and so no effect on the car. 5 and
  // 4 sit on both sides of the limit: level 5 drops out of the pool, level 4 stays in.
  o.Card(Type::HealHp).currentLevel = 5;
  o.Card(Type::CritChance).currentLevel = 4;
  bool sawLevelFour = false;
  for (int deal = 0; deal < 300; ++deal) {
    o.Deal();
    std::vector<Type> kinds = o.Kinds();
    // The set drops duplicates, so it is smaller than the list as soon as one kind fills two
    // slots.
    std::set<Type> unique(kinds.begin(), kinds.end());
    EXPECT_EQ(unique.size(), kinds.size()) << "a card twice in one deal";
    EXPECT_FALSE(unique.count(Type::HealHp)) << "a level-5 card was dealt";
    sawLevelFour |= unique.count(Type::CritChance) > 0;
  }
  EXPECT_TRUE(sawLevelFour) << "level 4 is still offered";
}

TEST(CardOffer, WeaponAtLevelTwoShowsItsLevelUpTextAndTwoStars) {
  Offer o;
  o.PastFreePicks();
  o.BuyKind(Type::Revolver);  // now level 2
  ASSERT_EQ(o.Card(Type::Revolver).currentLevel, 2);
  for (int deal = 0; deal < 300; ++deal) {
    o.Deal();
    for (CardItemHolder* h : o.Dealt()) {
      // The revolver may be missing from a deal, so the loop goes on until it turns up, checks it
      // once and returns; reaching the end means it never came.
      if (h->myCurrentCard->upgrade->upgradeType != Type::Revolver) continue;
      // The revolver is at 24 damage and 0.4 s after one upgrade.
      EXPECT_EQ(h->Description->GetText(), "Revolver: damage 24→26,\nreload 0.4→0.3 s");
      // Fatal on purpose: the star checks below are meaningful for a row of five.
      ASSERT_EQ(h->Stars.size(), 5u);
      for (std::size_t i = 0; i < h->Stars.size(); ++i)
        EXPECT_EQ(h->Stars[i]->Color(), i < 2 ? glm::vec4(1.0f) : h->blackWithAlpha) << i;
      return;
    }
  }
  FAIL() << "the level-2 revolver was never dealt";
}

TEST(CardOffer, StarsClampToTheirCount) {
  Offer o;
  CardItemHolder& h = *o.gc().Cards.front();
  struct Case {
    int level;
    int lit;
  };
  // The cases run in turn on one holder, so a call has to repaint the row whatever the previous
  // one left. Level -3 lights none and level 9 lights all five.
  for (auto [level, lit] : {Case{-3, 0}, Case{0, 0}, Case{3, 3}, Case{5, 5}, Case{9, 5}}) {
    h.AddStarLevel(level);
    int shown = 0;
    // Each comparison adds 1 for a white star and 0 for any other colour.
    for (dh::Image* s : h.Stars) shown += s->Color() == glm::vec4(1.0f);
    EXPECT_EQ(shown, lit) << level;
  }
}

TEST(CardOffer, AfterFourWeaponsOnlyThoseFourAreDealt) {
  Offer o;
  const std::set<Type> bought{Type::Revolver, Type::SMG, Type::Shotgun, Type::GrenadeLauncher};
  o.PastFreePicks();
  o.BuyKind(Type::Shotgun);
  o.BuyKind(Type::GrenadeLauncher);
  // Counts different weapons, not purchases. At four the bar to new weapons applies, so the deals
  // below are worth checking only if this holds.
  ASSERT_EQ(o.gc().pickedWeapons.size(), 4u);
  for (int deal = 0; deal < 200; ++deal) {
    o.Deal();
    // Other kinds stay in the pool beside the four weapons and are passed over here.
    for (Type t : o.Kinds())
      if (IsWeapon(t)) {
        EXPECT_TRUE(bought.count(t)) << Upgrade::TypeName(t);
      }
  }
}

TEST(CardOffer, ASmallPoolDealsFewerCardsAndLeavesTheRestEmpty) {
  Offer o;
  // Level 1, first offer: four weapons; three of them maxed leaves one card to deal.
  o.Card(Type::GrenadeLauncher).currentLevel = 5;
  // Together with the launcher above, this takes three of the four level-1 weapons out of the pool
  // and leaves the shotgun.
  o.Card(Type::Revolver).currentLevel = 5;
  o.Card(Type::SMG).currentLevel = 5;
  o.Deal();
  // Comparing the whole list also proves that one slot, and no more, was filled.
  ASSERT_EQ(o.Kinds(), std::vector<Type>{Type::Shotgun});
  const int balls = o.gc().ballsCount;
  for (CardItemHolder* h : o.gc().Cards) {
    if (h->myCurrentCard) continue;
    EXPECT_FALSE(h->GetObject().ActiveSelf()) << "an empty slot is hidden";
    // Buying from an empty slot must be a quiet no-op. The checks after the loop cover all such
    // slots at once: balls, closed offers and the list of purchases stay as they were.
    o.gc().AssignItemIconToLastFreeItemHolder(h);
  }
  EXPECT_EQ(o.gc().ballsCount, balls);
  EXPECT_EQ(o.gc().offersClosed, 0) << "an empty slot sold something";
  EXPECT_TRUE(o.gc().cardsBought.empty());
}

TEST(CardOffer, TooFewBallsRefusesThePurchaseAndKeepsTheOfferOpen) {
  Offer o;
  o.PastFreePicks();
  o.Deal();
  CardItemHolder* h = o.Dealt().front();
  // One ball short is the nearest miss, so a comparison that is off by one would let the purchase
  // through.
  o.gc().ballsCount = h->myPrice - 1;
  // Opened by hand so that the last check can tell whether a refusal closes the panel.
  o.gc().CG_Upgrades_Panels->GetObject().SetActive(true);
  // The two free purchases have already moved these counts, so they are noted here and compared by
  // difference.
  const int closes = o.gc().offersClosed;
  const int refusals = dh::Audio::Recorder().Count("refuse");
  const int level = h->myCurrentCard->currentLevel;
  o.gc().AssignItemIconToLastFreeItemHolder(h);
  EXPECT_EQ(dh::Audio::Recorder().Count("refuse"), refusals + 1);
  EXPECT_EQ(o.gc().ballsCount, h->myPrice - 1);
  EXPECT_EQ(o.gc().offersClosed, closes);
  EXPECT_EQ(h->myCurrentCard->currentLevel, level);
  EXPECT_TRUE(o.gc().CG_Upgrades_Panels->GetObject().ActiveSelf());
}

TEST(CardOffer, RerollPaysDealsAndClosesBelowAHundredFifty) {
  struct Case {
    int balls;
    int price;
    bool paid;
    bool closes;
  };
  // Whether the offer closes depends on the balls left, paid or not. 199 - 50 = 149 is under 150
  // and closes, while 400 - 50 = 350 stays open. With 40 balls a price of 50 is refused and the
  // offer still closes; with 160 a price of 200 is refused and it stays open. Paying with the
  // exact amount, 50 for 50, is allowed.
  for (auto [balls, price, paid, closes] :
       {Case{50, 50, true, true}, Case{400, 50, true, false}, Case{199, 50, true, true},
        Case{40, 50, false, true}, Case{160, 200, false, false}}) {
    // A new scene for each case, so that rerolls counts from 0.
    Offer o;
    o.PastFreePicks();
    o.Deal();
    // Set after the purchases, which move the balls themselves.
    o.gc().ballsCount = balls;
    const int coins = dh::Audio::Recorder().Count("coin");
    const int refusals = dh::Audio::Recorder().Count("refuse");
    const int closed = o.gc().offersClosed;
    o.gc().RandomizeCardsWithPrice(price);
    EXPECT_EQ(o.gc().ballsCount, paid ? balls - price : balls) << balls << "/" << price;
    EXPECT_EQ(o.gc().rerolls, paid ? 1 : 0) << balls << "/" << price;
    // The same flag picks the sound and its earlier count, so a paid reroll must add one coin
    // sound and a refused one a single refusal.
    EXPECT_EQ(dh::Audio::Recorder().Count(paid ? "coin" : "refuse"), (paid ? coins : refusals) + 1);
    EXPECT_EQ(o.gc().offersClosed, closed + (closes ? 1 : 0)) << balls << "/" << price;
    // The balls were assigned directly above, which doesn't touch the text; a payment is what has
    // to rewrite it.
    if (paid) {
      EXPECT_EQ(o.gc().BallsText->GetText(), std::to_string(balls - price));
    }
  }
}

namespace {

// What the cards change, read off the car and the run; cooldowns in tenths of a millisecond.
struct Stats {
  // Whole numbers make the comparison exact. Read and the base values fill the fields by position,
  // so a new or moved field has to be changed in both.
  int hp, maxHp, armor, attackSpeed, crit, lifeSteal, eyeDrop;
  bool canDropEye;
  int tankTenths, mainDamage, revolverDamage, smgDamage, mainCooldown, revolverCooldown;
  // Compares all fields, so a purchase that also changes something it shouldn't fails the test.
  bool operator==(const Stats&) const = default;
};

// GoogleTest prints both sides of a failed comparison with this, which shows the differing stat by
// name.
std::ostream& operator<<(std::ostream& os, const Stats& s) {
  return os << "hp " << s.hp << "/" << s.maxHp << ", armor " << s.armor << ", attack speed "
            << s.attackSpeed << ", crit " << s.crit << ", life steal " << s.lifeSteal << ", eye "
            << s.eyeDrop << (s.canDropEye ? " on" : " off") << ", tank " << s.tankTenths
            << ", damage " << s.mainDamage << "/" << s.revolverDamage << "/" << s.smgDamage
            << ", cooldown " << s.mainCooldown << "/" << s.revolverCooldown;
}

Stats Read(Offer& o) {
  const CarMovement& car = o.f.Car();
  const WeaponController& revolver = o.Weapon(Type::Revolver);
  // Rounds instead of cutting off, since a float product such as 0.15 * 10000 can land just beside
  // 1500.
  auto tenThousandths = [](float s) { return static_cast<int>(std::lround(s * 10000.0f)); };
  // lround returns long, which braces won't narrow to int without the casts.
  return {car.CarHP,
          car.CarMaxHP,
          car.CarArmor,
          car.attackSpeedPercentage,
          car.totalCritChance,
          o.gc().lifeStealPercentage,
          o.gc().dropEyeAmount,
          o.gc().canDropEyeOnKill,
          static_cast<int>(std::lround(car.TimeToLoseFuel * 10.0f)),
          car.MainWeapon->myDamage,
          revolver.myDamage,
          o.Weapon(Type::SMG).myDamage,
          tenThousandths(car.MainWeapon->Cooldown()),
          tenThousandths(revolver.Cooldown())};
}

}  // namespace

// The first purchase (level 0 to 1) and a repeat one (1 to 2) of every non-weapon kind, with
// the exact numbers: the Scout at 40/100 HP with its 6 armor, the machine gun (25, 0.15 s),
// the revolver (22, 0.5 s) and the SMG (8) mounted.
TEST(CardOffer, EveryKindHasItsEffectOnEachPurchase) {
  // The tank's 100 stands for 10 s, and the cooldowns 1500 and 5000 for 0.15 s and 0.5 s.
  const Stats base{40, 100, 6, 0, 0, 0, 0, false, 100, 25, 22, 8, 1500, 5000};
  struct Case {
    Type kind;
    // Each function writes just the fields its purchase changes; second is applied on top of
    // first, so anything it leaves out must keep its value.
    std::function<void(Stats&)> first, second;
  };
  // Damage grows by 20% of the current whole number and drops the fraction: the SMG goes 8 to 9.6,
  // kept as 9, then 10.8, kept as 10. Attack speed adds up instead and cuts the base cooldown:
  // 0.15 s becomes 0.135 s at 10% and 0.12 s at 20%. Max HP scales the current HP along with the
  // maximum, 40/100 to 48/120. Healing gives half the maximum and stops at it: 40 to 90, then 100
  // instead of 140.
  const Case cases[] = {
      {Type::AttackDamage,
       [](Stats& s) { s.mainDamage = 30, s.revolverDamage = 26, s.smgDamage = 9; },
       [](Stats& s) { s.mainDamage = 36, s.revolverDamage = 31, s.smgDamage = 10; }},
      {Type::AttackSpeed,
       [](Stats& s) { s.attackSpeed = 10, s.mainCooldown = 1350, s.revolverCooldown = 4500; },
       [](Stats& s) { s.attackSpeed = 20, s.mainCooldown = 1200, s.revolverCooldown = 4000; }},
      {Type::MaxHP, [](Stats& s) { s.hp = 48, s.maxHp = 120; },
       [](Stats& s) { s.hp = 58, s.maxHp = 144; }},  // 57.6 rounds to 58
      {Type::ArmorIncrease, [](Stats& s) { s.armor = 16; }, [](Stats& s) { s.armor = 26; }},
      {Type::EyeDrop, [](Stats& s) { s.eyeDrop = 1, s.canDropEye = true; },
       [](Stats& s) { s.eyeDrop = 2; }},
      {Type::FuelEfficiency, [](Stats& s) { s.tankTenths = 110; },
       [](Stats& s) { s.tankTenths = 120; }},
      {Type::LifeSteal, [](Stats& s) { s.lifeSteal = 5; }, [](Stats& s) { s.lifeSteal = 10; }},
      {Type::CritChance, [](Stats& s) { s.crit = 20; }, [](Stats& s) { s.crit = 40; }},
      {Type::HealHp, [](Stats& s) { s.hp = 90; }, [](Stats& s) { s.hp = 100; }},
  };
  for (const Case& c : cases) {
    // A scene of its own for each kind, so that no effect carries over from the one before.
    Offer o;
    o.PastFreePicks();
    // Well below the maximum, so that healing and the scaling of HP show; a full car would hide
    // the heal.
    o.f.Car().CarHP = 40;
    const char* name = Upgrade::TypeName(c.kind).data();
    // If the start differs, the later comparisons say nothing about the card, so this stops the
    // test.
    ASSERT_EQ(Read(o), base) << name;
    Stats expected = base;
    c.first(expected);
    o.BuyKind(c.kind);
    EXPECT_EQ(o.Card(c.kind).currentLevel, 1) << name;
    EXPECT_EQ(Read(o), expected) << name << ", first purchase";
    c.second(expected);
    o.BuyKind(c.kind);
    EXPECT_EQ(o.Card(c.kind).currentLevel, 2) << name;
    EXPECT_EQ(Read(o), expected) << name << ", second purchase";
  }
}

// A card's text says what buying it does, with the numbers the purchase then applies: the
// weapons' from the weapon as it stands (a shotgun's upgrade adds no pellet, and says none),
// the others' from their amounts.
TEST(CardOffer, EveryCardsTextStatesWhatItsPurchaseDoes) {
  Offer o;
  struct Text {
    Type kind;
    const char* shown;
  };
  // Read before anything is bought: the first offer holds these four weapons, and at level 0 their
  // cards describe the weapon itself instead of a change.
  for (auto [kind, shown] :
       {Text{Type::Shotgun, "Shotgun: 5 pellets of 10, reload 0.7 s"},
        Text{Type::Revolver, "Revolver: 22 damage, reload 0.5 s"},
        Text{Type::SMG, "SMG: rapid fire, 8 damage, reload 0.1 s"},
        Text{Type::GrenadeLauncher, "Grenade launcher: 3 grenades of 30, reload 1.2 s"}})
    EXPECT_EQ(o.Shown(kind), shown) << Upgrade::TypeName(kind);
  // Opens the pool to the other kinds and puts the revolver and the SMG at level 1, so their texts
  // below switch to old and new values.
  o.PastFreePicks();
  for (auto [kind, shown] :
       {Text{Type::AttackDamage, "Damage +20% on every weapon"},
        Text{Type::AttackSpeed, "Reloads 10% shorter on every weapon (up to 50% off)"},
        Text{Type::MaxHP, "Max HP +20%"},
        Text{Type::ArmorIncrease, "Armor +10: blocks 10% more of each hit (up to 80%)"},
        Text{Type::EyeDrop, "Kills drop 1 more ball"},
        Text{Type::FuelEfficiency, "A full tank lasts 1 s longer"},
        Text{Type::LifeSteal, "Life steal +5%"}, Text{Type::CritChance, "Critical chance +20%"},
        Text{Type::HealHp, "Heal 50% of max HP"},
        Text{Type::Revolver, "Revolver: damage 22→24, reload 0.5→0.4 s"},
        Text{Type::SMG, "SMG: damage 8→9, reload 0.1→0.05 s"}})
    EXPECT_EQ(o.Shown(kind), shown) << Upgrade::TypeName(kind);

  struct Weapon {
    Type kind;
    const char* levelUp;
    int damage;
    float delay;
    // The controllers carry both counts whatever the weapon, here 5 pellets and 3 grenades. Of
    // these three, the launcher alone gains a grenade.
    int pellets, grenades;
  };
  for (auto [kind, levelUp, damage, delay, pellets, grenades] :
       {Weapon{Type::Shotgun, "Shotgun: damage 10→11 a pellet, reload 0.7→0.6 s", 11, 0.6f, 5, 3},
        Weapon{Type::GrenadeLauncher,
               "Grenade launcher: grenades 3→4, damage 30→33, reload 1.2→1.1 s", 33, 1.1f, 5, 4},
        Weapon{Type::SMG, "SMG: damage 8→9, reload 0.1→0.05 s", 9, 0.05f, 5, 3}}) {
    const char* name = Upgrade::TypeName(kind).data();
    // The level-up text needs a mounted weapon. The SMG already is one; the shotgun and the
    // launcher are bought here first.
    if (o.Card(kind).currentLevel == 0) o.BuyKind(kind);
    // The text is read before the purchase and the weapon after it, so the promised numbers are
    // held against the ones applied.
    EXPECT_EQ(o.Shown(kind), levelUp) << name;
    o.BuyKind(kind);
    const WeaponController& w = o.Weapon(kind);
    EXPECT_EQ(w.myDamage, damage) << name;
    EXPECT_NEAR(w.delayBetweenProjectileShooting, delay, 1e-6f) << name;
    EXPECT_EQ(w.shotgunProjectilesAmount, pellets) << name;
    EXPECT_EQ(w.numberOfGrenades, grenades) << name;
  }
  // At the cooldown's floor the text says it stays; attack speed shows in the times.
  EXPECT_EQ(o.Shown(Type::SMG), "SMG: damage 9→10, reload 0.05→0.05 s");
  // Two purchases make 20%, so the revolver's 0.5 s shows as 0.4 s and its next 0.4 s as 0.32 s.
  // Its damage is untouched.
  o.BuyKind(Type::AttackSpeed);
  o.BuyKind(Type::AttackSpeed);
  EXPECT_EQ(o.Shown(Type::Revolver), "Revolver: damage 22→24, reload 0.4→0.32 s");
}

// A card's magnitude is one number in upgrades.json: its text and its purchase both follow it,
// a stat card's amount and the weapons' level-up alike.
TEST(CardOffer, OneNumberInUpgradesJsonSetsACardsTextAndWhatItsPurchaseDoes) {
  using Json = nlohmann::ordered_json;
  // The edits go in with the setup because the scene must be built from the changed numbers;
  // changing the data afterwards would come too late for this test.
  Offer o(RunSceneFixture::Setup{.files = {{"upgrades.json", [](Json& j) {
                                              for (Json& u : j["upgrades"])
                                                if (u["upgradeType"] == "MaxHP") u["amount"] = 35;
                                              j["weaponLevelUp"]["delayCut"] = 0.2;
                                              j["weaponLevelUp"]["damagePercent"] = 50;
                                            }}}});
  o.PastFreePicks();
  EXPECT_EQ(o.Shown(Type::MaxHP), "Max HP +35%");
  CarMovement& car = o.f.Car();
  // The 135 below proves the 35% only if the car starts from 100.
  ASSERT_EQ(car.CarMaxHP, 100);
  o.BuyKind(Type::MaxHP);
  EXPECT_EQ(car.CarMaxHP, 135);

  // The revolver (22, 0.5 s): half its damage more and 0.2 s off, as its level-up card says.
  EXPECT_EQ(o.Shown(Type::Revolver), "Revolver: damage 22→33, reload 0.5→0.3 s");
  o.BuyKind(Type::Revolver);
  const WeaponController& revolver = o.Weapon(Type::Revolver);
  EXPECT_EQ(revolver.myDamage, 33);
  EXPECT_NEAR(revolver.delayBetweenProjectileShooting, 0.3f, 1e-6f);
}

TEST(CardOffer, TwoEyeDropsMakeAKillWorthTwoBalls) {
  Offer o;
  o.PastFreePicks();
  o.BuyKind(Type::EyeDrop);
  o.BuyKind(Type::EyeDrop);
  // Set after the purchases, which move the count. Each eye drop adds one ball to a kill, so 10
  // becomes 12.
  o.gc().ballsCount = 10;
  o.gc().DropEyeOnKill();
  EXPECT_EQ(o.gc().ballsCount, 12);
  EXPECT_EQ(o.gc().BallsText->GetText(), "12");
}

TEST(CardOffer, AWeaponMountsOnItsFirstPurchaseAndUpgradesOnTheNext) {
  Offer o;
  GameController& gc = o.gc();
  o.BuyKind(Type::Revolver);
  WeaponController* revolver = gc.CarWeapons[static_cast<std::size_t>(Type::Revolver)];
  CarMovement& car = o.f.Car();
  ASSERT_EQ(car.AssignedWeapons.size(), 1u);
  EXPECT_EQ(car.AssignedWeapons.front(), revolver);
  EXPECT_TRUE(revolver->GetObject().ActiveSelf());
  PickedItemHolder* slot = gc.PickedItemHolders.front();
  // The weapon keeps a link to its slot in the bar, and both purchases below must leave it one
  // slot.
  EXPECT_EQ(revolver->myItem, slot);
  EXPECT_EQ(slot->GetMyIcon(), o.Card(Type::Revolver).upgrade->icon);
  EXPECT_FALSE(slot->QuestionMarkObject->ActiveSelf());
  EXPECT_EQ(slot->UpgradeLevelText->GetText(), "1");
  EXPECT_EQ(gc.pickedItemsCount, 1);

  o.BuyKind(Type::SMG);
  // Noted after the SMG was bought and checked against 22 and 0.5 s below, so buying one weapon is
  // also shown to leave the other alone.
  const int damage = revolver->myDamage;
  const float delay = revolver->delayBetweenProjectileShooting;
  o.BuyKind(Type::Revolver);
  EXPECT_EQ(car.AssignedWeapons.size(), 2u) << "a weapon is mounted once";
  EXPECT_EQ(gc.pickedWeapons.size(), 2u);
  EXPECT_EQ(gc.pickedItemsCount, 2) << "a repeat purchase takes no slot";
  EXPECT_EQ(damage, 22);
  EXPECT_FLOAT_EQ(delay, 0.5f);
  EXPECT_EQ(revolver->myDamage, 24);
  EXPECT_NEAR(revolver->delayBetweenProjectileShooting, 0.4f, 1e-6f);
  EXPECT_EQ(slot->UpgradeLevelText->GetText(), "2");
  std::vector<Type> bought;
  for (const Upgrade* u : gc.cardsBought) bought.push_back(u->upgradeType);
  // The list records purchases in order and keeps repeats, unlike pickedWeapons.
  EXPECT_EQ(bought, (std::vector<Type>{Type::Revolver, Type::SMG, Type::Revolver}));
}

TEST(CardOffer, UpgradeWeaponFloorsItsDelayAndCapsGrenades) {
  Offer o;
  WeaponController& w = *o.gc().CarWeapons[static_cast<std::size_t>(Type::GrenadeLauncher)];
  struct Case {
    float delay;
    int damage;
    int grenades;
    float delayAfter;
    int damageAfter;
    int grenadesAfter;
  };
  // Damage grows by a tenth and rounds to the nearest: 5 gives 5.5 and so 6. The delay loses 0.1
  // s, but the floor is not a plain clamp: 0.18 s goes to 0.05 s, not 0.08 s. Grenades gain one up
  // to 5, and from 0 they still rise to 1.
  for (auto c : {Case{0.5f, 5, 3, 0.4f, 6, 4}, Case{0.15f, 30, 5, 0.05f, 33, 5},
                 Case{0.18f, 10, 2, 0.05f, 11, 3}, Case{0.3f, 100, 0, 0.2f, 110, 1}}) {
    // Written over for each case, so the upgrades don't build on one another. UpgradeWeapon is
    // called directly, with no card or price involved.
    w.delayBetweenProjectileShooting = c.delay;
    w.myDamage = c.damage;
    w.numberOfGrenades = c.grenades;
    w.UpgradeWeapon();
    EXPECT_NEAR(w.delayBetweenProjectileShooting, c.delayAfter, 1e-5f) << c.delay;
    EXPECT_EQ(w.myDamage, c.damageAfter) << c.damage;
    EXPECT_EQ(w.numberOfGrenades, c.grenadesAfter) << c.grenades;
  }
}

TEST(CardOffer, AFullBarGivesANewItemNoSlotButStillItsEffect) {
  Offer o;
  GameController& gc = o.gc();
  o.PastFreePicks();
  // Six new kinds on top of the two weapons fill the bar's eight slots.
  for (Type t : {Type::AttackDamage, Type::AttackSpeed, Type::MaxHP, Type::ArmorIncrease,
                 Type::EyeDrop, Type::FuelEfficiency})
    o.BuyKind(t);
  ASSERT_EQ(gc.pickedItemsCount, 8);
  const int crit = o.f.Car().totalCritChance;
  o.BuyKind(Type::CritChance);
  EXPECT_EQ(gc.pickedItemsCount, 8);
  EXPECT_EQ(o.Card(Type::CritChance).currentLevel, 1);
  // Effect and level must not depend on finding a slot; the loop below then shows that no slot
  // took the icon.
  EXPECT_EQ(o.f.Car().totalCritChance, crit + 20);
  for (PickedItemHolder* slot : gc.PickedItemHolders)
    EXPECT_NE(slot->GetMyIcon(), o.Card(Type::CritChance).upgrade->icon);
}

TEST(PickedItem, ACooldownRestartedEarlyStartsAgainFromFull) {
  Offer o;
  PickedItemHolder& slot = *o.gc().PickedItemHolders.front();
  // The image's parent is what gets shown and hidden, so visibility is read there and the progress
  // from the image's fill.
  dh::SceneObject& sweep = *slot.CooldownImage->GetObject().Parent();
  EXPECT_FALSE(sweep.ActiveSelf());
  slot.AnimateCooldown(1.0f);
  EXPECT_TRUE(sweep.ActiveSelf());
  o.f.Seconds(0.5f);
  // The fill runs from 1 down to 0 over the cooldown; the tolerance allows for time passing in
  // whole frames.
  EXPECT_NEAR(slot.CooldownImage->FillAmount(), 0.5f, 0.05f);
  slot.AnimateCooldown(1.0f);
  EXPECT_EQ(slot.CooldownImage->FillAmount(), 1.0f);
  EXPECT_TRUE(sweep.ActiveSelf());
  // 1.2 s after the first start and 0.7 s after the second. A first sweep still running would have
  // ended by now and hidden the new one.
  o.f.Seconds(0.7f);
  EXPECT_NEAR(slot.CooldownImage->FillAmount(), 0.3f, 0.05f) << "the old sweep stopped";
  o.f.Seconds(0.5f);
  // When the sweep ends, the fill goes back to 1 and the parent is hidden, ready for the next
  // cooldown.
  EXPECT_EQ(slot.CooldownImage->FillAmount(), 1.0f);
  EXPECT_FALSE(sweep.ActiveSelf());
}

TEST(CardOffer, ATapOnACardBuysIt) {
  Offer o;
  GameController& gc = o.gc();
  o.Deal();
  gc.CG_Upgrades_Panels->GetObject().SetActive(true);
  o.f.Seconds(2.0f);  // the scene's opening transition holds touches until it has faded
  CardItemHolder* h = gc.Cards.front();
  // Noted before the tap, since the slot's card needn't survive the purchase. The card is a free
  // first pick, so no balls are needed.
  const Type t = h->myCurrentCard->upgrade->upgradeType;
  const glm::vec2 at = h->GetObject().Get<dh::RectTransform>()->ScreenRect().Center();
  dh::Input::PointerDown(at);
  // A frame between press and release lets the UI see them as two events; the second frame handles
  // the release.
  o.f.Frames(1);
  dh::Input::PointerUp(at);
  o.f.Frames(1);
  ASSERT_EQ(gc.cardsBought.size(), 1u);
  EXPECT_EQ(gc.cardsBought.front()->upgradeType, t);
  EXPECT_FALSE(gc.CG_Upgrades_Panels->GetObject().ActiveSelf()) << "a purchase closes the offer";
}
