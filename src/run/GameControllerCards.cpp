#include "run/GameController.h"

#include <algorithm>

#include "cards/CardData.h"
#include "cards/CardItemHolder.h"
#include "cards/CardText.h"
#include "cards/PickedItemHolder.h"
#include "cards/Upgrade.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "progress/SaveDataManager.h"
#include "vehicle/CarMovement.h"
#include "weapons/WeaponController.h"

// The card offer that follows the puzzle: dealing, reroll, purchase and the picked-items bar.

namespace {

constexpr int kWeaponEntries = 8;     // catalogue positions 0..7 act through CarWeapons
constexpr int kMaxOfferedLevel = 4;   // a card above this level is never dealt again
constexpr int kFreePurchases = 2;     // bar slots taken before cards cost their price
constexpr int kPickedWeaponsCap = 4;  // after this many weapons no new one is offered

bool IsWeaponCard(const CardData& c) { return c.upgrade->amIWeapon; }

}  // namespace

void GameController::RandomizeUpgradeCards() {
  // 1. The pool: every card, in catalogue order.
  cardPool_.clear();
  const int cardCount = static_cast<int>(cardDataList.size());
  for (int i = 0; i < cardCount; ++i) cardPool_.push_back(i);
  auto removeIf = [this](auto pred) {
    cardPool_.erase(std::remove_if(cardPool_.begin(), cardPool_.end(), pred), cardPool_.end());
  };
  auto card = [this](int p) -> CardData& { return *cardDataList[static_cast<std::size_t>(p)]; };

  // 2. Level 1 withholds four of the weapons.
  if (SaveDataManager::PlayerLevel == 1)
    removeIf([](int p) { return p == 0 || p == 1 || p == 2 || p == 4; });

  // 3. Four weapons bought: only those four stay on offer, in purchase order.
  if (static_cast<int>(pickedWeapons.size()) == kPickedWeaponsCap) {
    removeIf([&](int p) { return IsWeaponCard(card(p)); });
    for (const std::shared_ptr<CardData>& w : pickedWeapons) {
      auto it = std::find(cardDataList.begin(), cardDataList.end(), w);
      if (it != cardDataList.end())
        cardPool_.push_back(static_cast<int>(it - cardDataList.begin()));
    }
  }

  // 4. The first two purchases are weapons, and different ones.
  if (pickedItemsCount == 1) {
    auto just = std::find_if(cardPool_.begin(), cardPool_.end(),
                             [&](int p) { return card(p).currentLevel == 1; });
    if (just != cardPool_.end()) cardPool_.erase(just);
  }
  if (pickedItemsCount <= 1) removeIf([&](int p) { return !IsWeaponCard(card(p)); });

  // 5. Maxed cards are gone.
  removeIf([&](int p) { return card(p).currentLevel > kMaxOfferedLevel; });

  // 6. One card per slot, never the same twice; slots the pool cannot fill stay empty.
  for (CardItemHolder* holder : Cards) {
    if (!holder) continue;
    if (cardPool_.empty()) {
      holder->myCurrentCard.reset();
      holder->AttachedWeapon = nullptr;
      holder->myPrice = -99;
      holder->GetObject().SetActive(false);
      continue;
    }
    holder->GetObject().SetActive(true);
    const int r = dh::Random::Range(0, static_cast<int>(cardPool_.size()));
    const int p = cardPool_[static_cast<std::size_t>(r)];
    const std::shared_ptr<CardData>& c = cardDataList[static_cast<std::size_t>(p)];
    holder->myCurrentCard = c;
    holder->AddStarLevel(c->currentLevel);
    const int price = pickedItemsCount < kFreePurchases ? 0 : c->upgrade->price;
    holder->AttachedWeapon = p < kWeaponEntries && p < static_cast<int>(CarWeapons.size())
                                 ? CarWeapons[static_cast<std::size_t>(p)]
                                 : nullptr;
    // A weapon's level-up text when it is owned, filled from what its upgrade would change.
    holder->SetMyData(c->upgrade->icon,
                      CardText::ForCard(*c->upgrade, c->currentLevel, holder->AttachedWeapon),
                      price);
    cardPool_.erase(cardPool_.begin() + r);
  }
}

void GameController::RandomizeCardsWithPrice(int price) {
  if (!CanAfford(price)) {
    PlayNegativeSFX();
  } else {
    PlayCoinSFX();
    ballsCount -= price;
    ++rerolls;
    RandomizeUpgradeCards();
    UpdateBallsText();
  }
  if (ballsCount < kRerollCloseBelow) CloseOfferFromCards();
}

void GameController::AssignItemIconToLastFreeItemHolder(CardItemHolder* holder) {
  // An empty slot (a pool smaller than the panel) has nothing to sell.
  if (PickedItemHolders.empty() || !holder || !holder->myCurrentCard) return;
  if (!CanAfford(holder->myPrice)) {
    PlayNegativeSFX();
    return;
  }
  // The wave's routine waits before its first step, so the effect below is in place first.
  CloseOfferFromCards();
  ballsCount -= holder->myPrice;
  UpdateBallsText();

  const std::shared_ptr<CardData> c = holder->myCurrentCard;
  WeaponController* weapon = holder->AttachedWeapon;
  const int slots = static_cast<int>(PickedItemHolders.size());
  if (c->currentLevel > 0) {
    ++c->currentLevel;
    if (weapon) weapon->UpgradeWeapon();
  } else {
    // A full bar gives a new item no slot: no icon and no cooldown sweep.
    if (pickedItemsCount < slots) {
      PickedItemHolder* slot = PickedItemHolders[static_cast<std::size_t>(pickedItemsCount)];
      if (weapon) weapon->AssignUI_Item(slot);
      slot->SetMyIcon(holder->GetMyIcon());
      ++pickedItemsCount;
    }
    c->currentLevel = 1;
  }

  if (weapon) {
    if (std::find(pickedWeapons.begin(), pickedWeapons.end(), c) == pickedWeapons.end())
      pickedWeapons.push_back(c);
    if (Car) Car->AssignWeapon(weapon);
  }

  const dh::PictureId icon = holder->GetMyIcon();
  for (PickedItemHolder* slot : PickedItemHolders)
    if (slot->GetMyIcon() == icon) {
      slot->ChangeUpgradeLevelTextTo(c->currentLevel);
      break;
    }

  // The amount is the one the card's text shows.
  const int amount = c->upgrade->amount;
  using Type = Upgrade::UpgradeType;
  switch (c->upgrade->upgradeType) {
    case Type::EyeDrop:
      canDropEyeOnKill = true;
      dropEyeAmount += amount;
      break;
    case Type::FuelEfficiency:
      if (Car) Car->TimeToLoseFuel += static_cast<float>(amount);
      break;
    case Type::CritChance:
      if (Car) Car->IncreaseCriticalChance(amount);
      break;
    case Type::HealHp:
      if (Car) Car->IncreaseHpBy(amount);
      break;
    case Type::MaxHP:
      if (Car) Car->IncreaseMaxHPBy(amount);
      break;
    case Type::LifeSteal:
      lifeStealPercentage += amount;
      break;
    case Type::AttackDamage:
      if (Car) Car->IncreaseAttackDmgBy(amount);
      break;
    case Type::AttackSpeed:
      if (Car) Car->IncreaseAttackSpeedBy(amount);
      break;
    case Type::ArmorIncrease:
      if (Car) Car->IncreaseArmorBy(amount);
      break;
    default:  // the weapons act through their weapon above
      break;
  }
  cardsBought.push_back(c->upgrade);
}

void GameController::DropEyeOnKill() {
  if (!canDropEyeOnKill) return;
  ballsCount += dropEyeAmount;
  UpdateBallsText();
}

void GameController::PlayCoinSFX() {
  if (!AsClick) return;
  AsClick->SetPitch(dh::Random::Range(0.9f, 1.1f));
  AsClick->PlayOneShot(CoinClip);
}

void GameController::PlayNegativeSFX() {
  if (!AsClick) return;
  AsClick->SetPitch(dh::Random::Range(0.9f, 1.1f));
  AsClick->PlayOneShot(NegativeClip);
}

void GameController::CloseOfferFromCards() {
  ++offersClosed;
  TurnOffUpgradesPanel();
}
