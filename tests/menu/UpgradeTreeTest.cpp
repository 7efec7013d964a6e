/*
 * Checks the upgrade tree from its price and value rules up to buying, replaying a save and
 * scrolling. Saved() seeds coins and the last bought index, the fixture opens the menu, and the
 * tests then act through the nodes, the buy card and BuyButton. A single index describes the
 * progress: nodes up to it are bought, the one after it is for sale, and the attack, health and
 * armor totals follow from it. Coins, index and totals are static save data, read directly after
 * each action.
 */
#include <gtest/gtest.h>

#include "menu/BuyCardHolder.h"
#include "menu/MenuSceneFixture.h"
#include "menu/UpgradeItemHolder.h"
#include "menu/UpgradeTreeManager.h"
#include "platform/core/Input.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"

namespace {

using Kind = UpgradeTreeManager::CardType;

// Builds a setup whose hook writes the coins and the last bought index, where -1 means nothing is
// bought. The values are captured by copy because the hook runs after this function has returned,
// and they are set before the commit so that the commit includes them.
MenuSceneFixture::Setup Saved(int coins, int upgradeIndex = -1) {
  return {.save = [coins, upgradeIndex] {
    SaveDataManager::GoldCoins = coins;
    SaveDataManager::UpgradeIndex = upgradeIndex;
    MenuSceneFixture::CommitAll();
  }};
}

UpgradeTreeManager& Tree() { return *UpgradeTreeManager::Instance; }
UpgradeItemHolder& Node(int i) { return *Tree().AllItems[std::size_t(i)]; }
// Attack, health and armor stand in x, y and z, the same order as TotalsFor.
glm::ivec3 Totals() {
  return {SaveDataManager::UpgradeAttack, SaveDataManager::UpgradeHealth, SaveDataManager::UpgradeArmor};
}

}  // namespace

TEST(UpgradeTree, LayoutRulesAndTotals) {
  struct Case { int i; Kind kind; int value, price; };
  // The kind repeats every three nodes, the value grows by its base with each round, and the price
  // is 400 times the position counted from 1. Node 4 is health in round two: 2 x 150 = 300 for 5 x
  // 400 = 2000.
  for (Case c : {Case{0, Kind::Attack, 7, 400}, Case{1, Kind::Health, 150, 800}, Case{2, Kind::Armor, 2, 1200},
                 Case{3, Kind::Attack, 14, 1600}, Case{4, Kind::Health, 300, 2000}, Case{6, Kind::Attack, 21, 2800}}) {
    EXPECT_EQ(UpgradeTreeManager::KindOf(c.i), c.kind) << c.i;
    EXPECT_EQ(UpgradeTreeManager::ValueOf(c.i), c.value) << c.i;
    EXPECT_EQ(UpgradeTreeManager::PriceOf(c.i), c.price) << c.i;
  }
  EXPECT_EQ(UpgradeTreeManager::TotalsFor(-1), glm::ivec3(0));
  EXPECT_EQ(UpgradeTreeManager::TotalsFor(0), glm::ivec3(7, 0, 0));
  // Nodes 0 to 5 are two full rounds: 7 + 14 attack, 150 + 300 health and 2 + 4 armor.
  EXPECT_EQ(UpgradeTreeManager::TotalsFor(5), glm::ivec3(21, 450, 6));
}

TEST(UpgradeTree, FreshTreeIsLockedWithNodeZeroMarked) {
  MenuSceneFixture f;
  f.Open();
  ASSERT_GE(Tree().AllItems.size(), 2u);
  for (UpgradeItemHolder* n : Tree().AllItems) {
    EXPECT_TRUE(n->InactiveOverlay->ActiveSelf()) << n->index;
    EXPECT_EQ(n->WarningObject->ActiveSelf(), n->index == 0) << n->index;
  }
  EXPECT_EQ(Totals(), glm::ivec3(0));
  EXPECT_EQ(Node(3).myPrice, 1600);
  EXPECT_EQ(Node(4).ValueText->GetText(), "+300");
  // Nothing bought: centring does nothing.
  const float before = Tree().scrollRect->VerticalNormalizedPosition();
  Tree().CenterItem();
  // The same wait lets the scroll finish in the last-node test, so a movement would show here.
  f.Seconds(0.4f);
  EXPECT_FLOAT_EQ(Tree().scrollRect->VerticalNormalizedPosition(), before);
}

TEST(UpgradeTree, BuyingInOrderRaisesTheTotalsAndSavesTheIndex) {
  // The coins are exactly the prices of nodes 0 to 3, so the fourth purchase leaves 0 and node 4
  // cannot be paid for.
  MenuSceneFixture f(Saved(400 + 800 + 1200 + 1600));
  f.Open();
  struct Step { int coinsAfter; glm::ivec3 totals; };
  // The coins run 4000 - 400 = 3600, then 2800, 1600 and 0. Node 3 is attack again and adds 14 to
  // the 7.
  const Step steps[] = {{3600, {7, 0, 0}}, {2800, {7, 150, 0}}, {1600, {7, 150, 2}}, {0, {21, 150, 2}}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    Node(i).ShowBuyCard();
    ASSERT_EQ(Tree().BuyCard->ShownLook(), BuyCardHolder::Look::Next);
    ASSERT_TRUE(Tree().BuyButton());
    EXPECT_EQ(SaveDataManager::GoldCoins, steps[i].coinsAfter);
    EXPECT_EQ(Totals(), steps[i].totals);
    EXPECT_EQ(SaveDataManager::UpgradeIndex, i);
    // The stored values must match straight after the purchase, with no commit made by the test.
    EXPECT_EQ(MenuSceneFixture::StoredInt("UpgradeIndex"), i);
    EXPECT_EQ(MenuSceneFixture::StoredInt("GoldCoins"), steps[i].coinsAfter);
    EXPECT_FALSE(Node(i).InactiveOverlay->ActiveSelf());
    EXPECT_TRUE(Node(i + 1).WarningObject->ActiveSelf());
    EXPECT_FALSE(Tree().BuyCard->GetObject().ActiveSelf());
  }
  // Out of coins: refused, nothing changes.
  Node(4).ShowBuyCard();
  EXPECT_FALSE(Tree().BuyButton());
  EXPECT_EQ(SaveDataManager::UpgradeIndex, 3);
  EXPECT_EQ(Totals(), glm::ivec3(21, 150, 2));
  EXPECT_EQ(dh::Audio::Recorder().Count("refuse"), 1);
}

TEST(UpgradeTree, CardShowsBoughtAndBeyondNodes) {
  // With index 1, nodes 0 and 1 are bought and node 2 is next, which makes node 0 Bought and node
  // 4 Beyond.
  MenuSceneFixture f(Saved(0, 1));
  f.Open();
  BuyCardHolder& card = *Tree().BuyCard;
  Node(0).ShowBuyCard();
  EXPECT_EQ(card.ShownLook(), BuyCardHolder::Look::Bought);
  EXPECT_TRUE(card.CheckMarkObject->ActiveSelf());
  EXPECT_FALSE(card.ButtonObject->ActiveSelf());
  EXPECT_EQ(card.DescriptionText->GetText(), card.BuyCardDescriptions01 + " +7");
  // The node whose card is open hides its own rect. Opening another card or closing the card
  // brings it back.
  EXPECT_FALSE(Node(0).myRect->GetObject().ActiveSelf());
  Node(4).ShowBuyCard();
  EXPECT_TRUE(Node(0).myRect->GetObject().ActiveSelf());
  EXPECT_EQ(card.ShownLook(), BuyCardHolder::Look::Beyond);
  EXPECT_TRUE(card.PreviousTextObject->ActiveSelf());
  EXPECT_FALSE(card.ButtonObject->ActiveSelf());
  EXPECT_EQ(card.PriceText->GetText(), "2000");
  Tree().DisableBuyCard();
  EXPECT_FALSE(card.GetObject().ActiveSelf());
  EXPECT_TRUE(Node(4).myRect->GetObject().ActiveSelf());
}

TEST(UpgradeTree, ReplayGivesTheSameTotalsEveryLoad) {
  // The totals must be built afresh on each load. Adding to those of the first load would give 42,
  // 900 and 12 on the second.
  for (int load = 0; load < 2; ++load) {
    MenuSceneFixture f(Saved(0, 5));
    f.Open();
    EXPECT_EQ(Totals(), glm::ivec3(21, 450, 6)) << load;
    EXPECT_EQ(Tree().currentUpgradeID, 5);
  }
}

TEST(UpgradeTree, ExactPriceLeavesZeroAndTheLastNodeScrollsToTheTop) {
  const int nodes = 30;
  // Only node 29 is left to buy, and the coins are exactly its price, 30 x 400 = 12000.
  MenuSceneFixture f(Saved(UpgradeTreeManager::PriceOf(nodes - 1), nodes - 2));
  f.Open();
  f.OpenTab("UPGRADES");
  ASSERT_EQ(int(Tree().AllItems.size()), nodes);
  Node(nodes - 1).ShowBuyCard();
  ASSERT_TRUE(Tree().BuyButton());
  EXPECT_EQ(SaveDataManager::GoldCoins, 0);
  f.Seconds(0.4f);
  EXPECT_NEAR(Tree().scrollRect->VerticalNormalizedPosition(), 1.0f, 1e-3f);
  // Everything bought: the buy button has nothing left to sell.
  SaveDataManager::GoldCoins = 1000000;
  // A million coins rule out the price as the reason for the refusal.
  EXPECT_FALSE(Tree().BuyButton());
  EXPECT_EQ(SaveDataManager::GoldCoins, 1000000);
}

TEST(UpgradeTree, MouseWheelAndDragScrollTheTree) {
  MenuSceneFixture f;
  f.Open();
  f.OpenTab("UPGRADES");
  dh::ScrollView& view = *Tree().scrollRect;
  const glm::vec2 centre = view.GetObject().Get<dh::RectTransform>()->ScreenRect().Center();
  EXPECT_FLOAT_EQ(view.VerticalNormalizedPosition(), 0.0f);
  dh::Input::PointerMove(centre);
  // Positive wheel steps go up the tree and negative ones down, so three up and one down end
  // between the bottom and the first position.
  dh::Input::Wheel(3.0f);
  f.Frames(1);
  const float up = view.VerticalNormalizedPosition();
  EXPECT_GT(up, 0.0f);
  dh::Input::Wheel(-1.0f);
  f.Frames(1);
  EXPECT_LT(view.VerticalNormalizedPosition(), up);
  EXPECT_GT(view.VerticalNormalizedPosition(), 0.0f);
  // Dragging down the screen shows what lies above.
  const float before = view.VerticalNormalizedPosition();
  dh::Input::PointerDown(centre);
  f.Frames(1);
  // Screen y grows upwards, so subtracting 400 moves the pointer down. Press, move and release
  // each get a frame of their own.
  dh::Input::PointerMove(centre - glm::vec2(0, 400));
  f.Frames(1);
  dh::Input::PointerUp(centre - glm::vec2(0, 400));
  f.Frames(1);
  EXPECT_GT(view.VerticalNormalizedPosition(), before);
  // No node was bought by the drag.
  EXPECT_EQ(SaveDataManager::UpgradeIndex, -1);
}
