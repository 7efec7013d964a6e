#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/ui/PictureLibrary.h"

namespace dh {
class AudioSource;
class ScrollView;
}  // namespace dh

class BuyCardHolder;
class UpgradeItemHolder;

// The menu's permanent upgrades: a scroll view of nodes bought strictly in order with coins,
// each raising the attack, health or armor total of the record. Only the index of the last
// bought node is saved; the layout follows fixed rules and the totals are rebuilt from the
// index every time the menu loads.
class UpgradeTreeManager : public dh::Component {
 public:
  enum class CardType { none = 0, Attack = 1, Health = 2, Armor = 3 };

  static inline UpgradeTreeManager* Instance = nullptr;

  std::vector<UpgradeItemHolder*> AllItems;
  std::vector<dh::PictureId> Icons;  // 0 attack, 1 health, 2 armor
  glm::vec4 green{0.3f, 0.85f, 0.35f, 1.0f};
  glm::vec4 red{0.95f, 0.3f, 0.3f, 1.0f};
  glm::vec4 blue{0.3f, 0.55f, 0.95f, 1.0f};
  std::string plusString = "+";
  BuyCardHolder* BuyCard = nullptr;
  dh::ScrollView* scrollRect = nullptr;
  int currentUpgradeID = -1;
  int buyPrice = 400;
  dh::AudioSource* MyAs = nullptr;
  dh::AnimationCurve myEase{};
  int baseAttackValue = 7;
  int baseHealthValue = 150;
  int baseArmorValue = 2;

  ~UpgradeTreeManager() override;
  void OnCreate() override;
  void OnStart() override;

  // Bound to the buy card's button: buys the next node. False when refused.
  bool BuyButton();
  void CenterItem();
  void DisableBuyCard();

  // The kind, value and price the fixed rules give node i.
  static CardType KindOf(int i);
  static int ValueOf(int i, int attackBase = 7, int healthBase = 150, int armorBase = 2);
  static int PriceOf(int i) { return 400 * (i + 1); }
  // The attack, health and armor totals of nodes 0 to upgradeIndex.
  static glm::ivec3 TotalsFor(int upgradeIndex);

 private:
  void LoadAllData();
  void BuyAndLoadAllUpgradesBasedOnSavedID();
  void UnlockCardWithID();
  void ActivateWarningOnNextCardToBuy();
  void PlayChaching();
  void CenterOnItem(UpgradeItemHolder* item);
  static void AddToTotal(CardType type, int value);
};
