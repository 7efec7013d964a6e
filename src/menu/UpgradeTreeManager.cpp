/*
 * Sets up the node widgets in AllItems, replays the saved purchases into SaveDataManager's attack,
 * health and armor totals, and sells the next node on request. currentUpgradeID is the shared
 * cursor: the replay and BuyButton both advance it, and the node for sale is the one right after
 * it. A purchase takes the same unlock, warn and add steps as the replay, then stores the cursor
 * as UpgradeIndex and saves, so the next replay arrives at the same place.
 */
#include "menu/UpgradeTreeManager.h"

#include <algorithm>
#include <cstdint>

#include "menu/BuyCardHolder.h"
#include "menu/MainMenuManager.h"
#include "menu/UpgradeItemHolder.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Instance.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/ScrollView.h"
#include "progress/SaveDataManager.h"
#include "progress/SaveManager.h"

UpgradeTreeManager::~UpgradeTreeManager() { dh::ClearInstance(Instance, this); }

void UpgradeTreeManager::OnCreate() { dh::RegisterInstance(Instance, this); }

void UpgradeTreeManager::OnStart() {
  // Must run before the replay, which sorts values into totals by the myType assigned here.
  LoadAllData();
  BuyAndLoadAllUpgradesBasedOnSavedID();
}

UpgradeTreeManager::CardType UpgradeTreeManager::KindOf(int i) {
  switch (i % 3) {
    case 0:
      return CardType::Attack;
    case 1:
      return CardType::Health;
    default:
      return CardType::Armor;
  }
}

int UpgradeTreeManager::ValueOf(int i, int attackBase, int healthBase, int armorBase) {
  // Three neighbouring nodes share a step: nodes 0 to 2 are step 1, nodes 3 to 5 step 2. Node 4 is
  // a health node, so it gives 2 * 150 = 300.
  const int step = i / 3 + 1;
  switch (KindOf(i)) {
    case CardType::Attack:
      return step * attackBase;
    case CardType::Health:
      return step * healthBase;
    default:
      return step * armorBase;
  }
}

glm::ivec3 UpgradeTreeManager::TotalsFor(int upgradeIndex) {
  if (upgradeIndex < 0) return glm::ivec3(0);
  const int bought = upgradeIndex + 1;
  // Counts the bought nodes of each kind, then sums 1 + 2 + ... per kind. Index 4 means 5 bought:
  // a = 2, h = 2, r = 1, giving 7 + 14 = 21, 150 + 300 = 450 and 2. The factors are the default
  // bases, so changing a base in the members must be matched here.
  const int a = (bought + 2) / 3, h = (bought + 1) / 3, r = bought / 3;
  return {7 * a * (a + 1) / 2, 150 * h * (h + 1) / 2, 2 * r * (r + 1) / 2};
}

void UpgradeTreeManager::LoadAllData() {
  for (std::size_t n = 0; n < AllItems.size(); ++n) {
    UpgradeItemHolder* item = AllItems[n];
    const int i = int(n);
    if (!item) continue;
    const int k = i % 3;
    // With a short icon list the node keeps the picture it has.
    if (std::size_t(k) < Icons.size()) item->SetIcon(Icons[std::size_t(k)]);
    item->SetColor(k == 0 ? green : k == 1 ? red : blue);
    const int base = k == 0 ? baseAttackValue : k == 1 ? baseHealthValue : baseArmorValue;
    item->SetValue((i / 3 + 1) * base, plusString);
    item->SetMyBuyCard(BuyCard);
    item->SetMyIndex(i);
    item->myPrice = buyPrice;
    // buyPrice is a running member: from 400 the nodes cost 400, 800, 1200 and so on. It is not
    // reset here, so the prices hold for a single pass.
    buyPrice += 400;
    item->myType = KindOf(i);
    item->SetInactiveOverlay(i > currentUpgradeID);
    item->ActivateWarning(i == currentUpgradeID + 1);
  }
}

void UpgradeTreeManager::BuyAndLoadAllUpgradesBasedOnSavedID() {
  // Cleared before the early return, so a save without purchases ends with zero totals and the
  // replay below does not add on top of old ones.
  SaveDataManager::UpgradeAttack = 0;
  SaveDataManager::UpgradeHealth = 0;
  SaveDataManager::UpgradeArmor = 0;
  int last = SaveDataManager::UpgradeIndex;
  if (last < 0) return;
  const int count = int(AllItems.size());
  if (last >= count) {
    // A save from a longer tree (or a damaged one): every node here is bought. The saved
    // index stays as it is until the player buys again.
    dh::Log::Warning("tree", "UpgradeIndex " + std::to_string(last) + " is past the tree's " +
                                 std::to_string(count) + " nodes; all are bought");
    last = count - 1;
  }
  for (int i = 0; i <= last; ++i) {
    // The helpers below read the cursor, so it moves first. Starting from -1 it equals i in each
    // round; a saved index of 2 ends with nodes 0 to 2 unlocked and node 3 marked.
    ++currentUpgradeID;
    UnlockCardWithID();
    ActivateWarningOnNextCardToBuy();
    if (UpgradeItemHolder* item = AllItems[std::size_t(i)]) AddToTotal(item->myType, item->myValue);
    DisableBuyCard();
  }
}

void UpgradeTreeManager::AddToTotal(CardType type, int value) {
  switch (type) {
    case CardType::Attack:
      SaveDataManager::UpgradeAttack += value;
      break;
    case CardType::Health:
      SaveDataManager::UpgradeHealth += value;
      break;
    case CardType::Armor:
      SaveDataManager::UpgradeArmor += value;
      break;
    case CardType::none:
      break;
  }
}

void UpgradeTreeManager::UnlockCardWithID() {
  if (currentUpgradeID >= 0 && currentUpgradeID < int(AllItems.size()) &&
      AllItems[std::size_t(currentUpgradeID)])
    AllItems[std::size_t(currentUpgradeID)]->SetInactiveOverlay(false);
}

void UpgradeTreeManager::ActivateWarningOnNextCardToBuy() {
  // After the last node this equals the list size, and the range check leaves nothing to mark.
  const int next = currentUpgradeID + 1;
  if (next >= 0 && next < int(AllItems.size()) && AllItems[std::size_t(next)])
    AllItems[std::size_t(next)]->ActivateWarning(true);
}

bool UpgradeTreeManager::BuyButton() {
  const int next = currentUpgradeID + 1;
  // Every node bought: there is nothing left to sell.
  if (next < 0 || next >= int(AllItems.size()) || !AllItems[std::size_t(next)]) return false;
  UpgradeItemHolder* node = AllItems[std::size_t(next)];
  MainMenuManager* menu = MainMenuManager::Instance;
  // An exact balance is enough: 400 coins for a price of 400 leaves 0 and passes. The subtraction
  // is done in 64 bits so it cannot wrap.
  if (std::int64_t(SaveDataManager::GoldCoins) - node->myPrice < 0) {
    if (menu) menu->RefuseForCoins(BuyCard ? BuyCard->ButtonObject : nullptr);
    return false;
  }
  SaveDataManager::GoldCoins -= node->myPrice;
  if (menu) menu->UpdateCoinsUI();
  // Has to precede the unlock and the warning, which both work from the new cursor.
  ++currentUpgradeID;
  UnlockCardWithID();
  PlayChaching();
  ActivateWarningOnNextCardToBuy();
  // The card's button shows only on the next node, so the node picked is the node charged;
  // adding the charged node's value also serves a purchase made without the card open.
  AddToTotal(node->myType, node->myValue);
  SaveDataManager::UpgradeIndex = currentUpgradeID;
  DisableBuyCard();
  // Coins, totals and index are all updated by now, so both saves see the finished purchase.
  SaveManager::SaveSpendables();
  SaveManager::SaveUpgrades();
  CenterOnItem(node);
  return true;
}

void UpgradeTreeManager::DisableBuyCard() {
  if (!BuyCard || !BuyCard->PickedItem) return;
  BuyCard->PickedItem->ResetAfterBuyCardIsTurnedOff();
  BuyCard->GetObject().SetActive(false);
}

void UpgradeTreeManager::PlayChaching() {
  if (!MyAs) return;
  // Varies the pitch by up to 10% either way, so repeated purchases do not sound identical.
  MyAs->SetPitch(dh::Random::Range(0.9f, 1.1f));
  MyAs->PlayOneShot(MyAs->Clip());
}

void UpgradeTreeManager::CenterItem() {
  if (currentUpgradeID >= 0) CenterOnItem(nullptr);
}

void UpgradeTreeManager::CenterOnItem(UpgradeItemHolder*) {
  if (!scrollRect) return;
  const int n = int(AllItems.size());
  // A single node would make the divisor n - 1 zero.
  if (n < 2) return;
  const float t = std::clamp(float(currentUpgradeID) / float(n - 1), 0.0f, 1.0f);
  // Runs slightly ahead of t: t = 0.5 gives about 0.525, and from about t = 0.953 the clamp holds
  // it at 1.
  const float y = std::clamp((0.0f + (-17316.52f - 0.0f) * t) / -16500.0f, 0.0f, 1.0f);
  dh::ScrollView* view = scrollRect;
  view->StopMovement();
  // The lambdas keep a raw view pointer; naming its object as the target lets the tween be dropped
  // when that object is freed. The horizontal position stays as it is.
  dh::Tweens::To<glm::vec2>(
      view, &view->GetObject(), [view] { return view->NormalizedPosition(); },
      [view](glm::vec2 p) { view->SetNormalizedPosition(p); },
      glm::vec2(view->HorizontalNormalizedPosition(), y), 0.3f)
      .SetEase(myEase);
}
