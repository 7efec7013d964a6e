#include <gtest/gtest.h>

#include "autoplay/BotHands.h"
#include "autoplay/RunEndTaps.h"
#include "menu/BuyCardHolder.h"
#include "menu/MenuSceneFixture.h"
#include "menu/UpgradeItemHolder.h"
#include "menu/UpgradeTreeManager.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"

namespace {

using Kind = UpgradeTreeManager::CardType;

// A save past the first run, so the tabs are open.
MenuSceneFixture::Setup Saved(int coins, int upgradeIndex = -1) {
  return {.save = [coins, upgradeIndex] {
    SaveDataManager::GoldCoins = coins;
    SaveDataManager::UpgradeIndex = upgradeIndex;
    SaveDataManager::TutorialCompleted = true;
    MenuSceneFixture::CommitAll();
  }};
}

UpgradeTreeManager& Tree() { return *UpgradeTreeManager::Instance; }
UpgradeItemHolder& Node(int i) { return *Tree().AllItems[std::size_t(i)]; }
glm::ivec3 Totals() {
  return {SaveDataManager::UpgradeAttack, SaveDataManager::UpgradeHealth,
          SaveDataManager::UpgradeArmor};
}

}  // namespace

TEST(UpgradeTree, LayoutRulesAndTotals) {
  struct Case {
    int i;
    Kind kind;
    int value, price;
  };
  for (Case c : {Case{0, Kind::Attack, 7, 400}, Case{1, Kind::Health, 150, 800},
                 Case{2, Kind::Armor, 2, 1200}, Case{3, Kind::Attack, 14, 1600},
                 Case{4, Kind::Health, 300, 2000}, Case{6, Kind::Attack, 21, 2800}}) {
    EXPECT_EQ(UpgradeTreeManager::KindOf(c.i), c.kind) << c.i;
    EXPECT_EQ(UpgradeTreeManager::ValueOf(c.i), c.value) << c.i;
    EXPECT_EQ(UpgradeTreeManager::PriceOf(c.i), c.price) << c.i;
  }
  EXPECT_EQ(UpgradeTreeManager::TotalsFor(-1), glm::ivec3(0));
  EXPECT_EQ(UpgradeTreeManager::TotalsFor(0), glm::ivec3(7, 0, 0));
  EXPECT_EQ(UpgradeTreeManager::TotalsFor(5), glm::ivec3(21, 450, 6));
}

TEST(UpgradeTree, FreshTreeIsLockedWithNodeZeroMarked) {
  MenuSceneFixture f(Saved(0));
  f.Open();
  f.Tap("UPGRADES");
  ASSERT_GE(Tree().AllItems.size(), 2u);
  for (UpgradeItemHolder* n : Tree().AllItems) {
    EXPECT_TRUE(n->InactiveOverlay->ActiveSelf()) << n->index;
    EXPECT_EQ(n->WarningObject->ActiveInHierarchy(), n->index == 0) << n->index;
  }
  EXPECT_EQ(Totals(), glm::ivec3(0));
  EXPECT_EQ(Node(3).myPrice, 1600);
  EXPECT_EQ(Node(4).ValueText->GetText(), "+300");
  // Nothing bought: centring does nothing.
  const float before = Tree().scrollRect->VerticalNormalizedPosition();
  f.Tap("CenterItem");
  f.Seconds(0.4f);
  EXPECT_FLOAT_EQ(Tree().scrollRect->VerticalNormalizedPosition(), before);
}

// Node by node through the taps a player makes: the node, then the card's buy button. The
// "!" marker shows on the next node only; a bought node's marker goes with its overlay.
TEST(UpgradeTree, BuyingInOrderRaisesTheTotalsAndSavesTheIndex) {
  MenuSceneFixture f(Saved(400 + 800 + 1200 + 1600));
  f.Open();
  f.Tap("UPGRADES");
  struct Step {
    int coinsAfter;
    glm::ivec3 totals;
  };
  const Step steps[] = {
      {3600, {7, 0, 0}}, {2800, {7, 150, 0}}, {1600, {7, 150, 2}}, {0, {21, 150, 2}}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    f.Tap(&Node(i).GetObject());
    ASSERT_EQ(Tree().BuyCard->ShownLook(), BuyCardHolder::Look::Next);
    f.Tap(Tree().BuyCard->ButtonObject);
    EXPECT_EQ(SaveDataManager::GoldCoins, steps[i].coinsAfter);
    EXPECT_EQ(f.Menu().GoldCoinsText->GetText(), std::to_string(steps[i].coinsAfter));
    EXPECT_EQ(Totals(), steps[i].totals);
    EXPECT_EQ(SaveDataManager::UpgradeIndex, i);
    EXPECT_EQ(MenuSceneFixture::StoredInt("UpgradeIndex"), i);
    EXPECT_EQ(MenuSceneFixture::StoredInt("GoldCoins"), steps[i].coinsAfter);
    EXPECT_FALSE(Node(i).InactiveOverlay->ActiveSelf());
    for (int j = 0; j <= i + 2; ++j)
      EXPECT_EQ(Node(j).WarningObject->ActiveInHierarchy(), j == i + 1) << "marker of node " << j;
    EXPECT_FALSE(Tree().BuyCard->GetObject().ActiveSelf());
    f.Seconds(0.4f);  // the centring scroll
  }
  // Out of coins: refused, nothing changes.
  f.Tap(&Node(4).GetObject());
  f.Tap(Tree().BuyCard->ButtonObject);
  EXPECT_EQ(SaveDataManager::UpgradeIndex, 3);
  EXPECT_EQ(Totals(), glm::ivec3(21, 150, 2));
  EXPECT_EQ(dh::Audio::Recorder().Count("refuse"), 1);
  EXPECT_TRUE(Tree().BuyCard->GetObject().ActiveSelf());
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

// The menu loaded again in the same process, the way a player comes back to it: Play, give
// up, the result panel's button. The totals are rebuilt from the saved index each time, not
// added to what the last load left.
TEST(UpgradeTree, ReplayGivesTheSameTotalsOnEveryLoadOfOneProcess) {
  MenuSceneFixture f({.save = [] {
    SaveDataManager::UpgradeIndex = 5;
    SaveDataManager::GasTanks = 6;
    SaveDataManager::PlayerLevel = 3;
    SaveDataManager::TutorialCompleted = true;
    MenuSceneFixture::CommitAll();
  }});
  for (int load = 0; load < 3; ++load) {
    SCOPED_TRACE(load);
    f.Open();
    ASSERT_EQ(f.Scene().BuildIndex(), kMenuSceneIndex);
    EXPECT_EQ(Totals(), glm::ivec3(21, 450, 6));
    EXPECT_EQ(Tree().currentUpgradeID, 5);
    f.Tap("UPGRADES");
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(Node(i).InactiveOverlay->ActiveSelf(), i > 5) << i;
      EXPECT_EQ(Node(i).WarningObject->ActiveInHierarchy(), i == 6) << i;
    }
    if (load == 2) break;
    f.Tap("BackButton");
    f.Tap("PlayButton");
    RunEndTaps taps({.giveUpAt = dh::Time::time + 6.0, .pressResultButton = true});
    bool ran = false;
    for (int i = 0; i < 60 * 30; ++i) {
      taps.Step(*f.engine);
      f.Frames(1);
      ran = ran || f.Scene().BuildIndex() == kRunSceneIndex;
      if (ran && f.Scene().BuildIndex() == kMenuSceneIndex) break;
    }
    ASSERT_TRUE(ran);
  }
}

namespace {

// Where a UI object lies in canvas units from the middle of the scroll view.
glm::vec2 FromViewCentre(const dh::SceneObject* o) {
  return o->Get<dh::RectTransform>()->CanvasRect().Center() -
         Tree().scrollRect->GetObject().Get<dh::RectTransform>()->CanvasRect().Center();
}

}  // namespace

// The scroll view clips what lies past its edges: a card opened on a node by its side or its
// bottom moves in just enough to be whole, with its price and close button; a card that
// fits stays centred on its node.
TEST(UpgradeTree, ACardOpenedByTheViewsEdgeMovesInUntilItIsWhole) {
  struct Case {
    int node;
    glm::vec2 cardFromView;  // the card's middle, canvas units from the view's middle
  };
  // The view is 1020 x 1400 and the card 640 x 440, 12 units in from the edges at most; the
  // nodes alternate between the middle and 230 to either side, 300 apart from 200 up.
  for (Case c : {Case{1, {178, 500 - 700}}, Case{3, {-178, 1100 - 700}}, Case{2, {0, 800 - 700}},
                 Case{0, {0, 232 - 700}}}) {
    SCOPED_TRACE(c.node);
    MenuSceneFixture f(Saved(0));
    f.Open();
    f.Tap("UPGRADES");
    f.Tap(&Node(c.node).GetObject());
    BuyCardHolder& card = *Tree().BuyCard;
    ASSERT_TRUE(card.GetObject().ActiveSelf());
    ASSERT_EQ(card.PickedItem, &Node(c.node));
    const glm::vec2 at = FromViewCentre(&card.GetObject());
    EXPECT_NEAR(at.x, c.cardFromView.x, 0.01f);
    EXPECT_NEAR(at.y, c.cardFromView.y, 0.01f);
    const dh::UIRect view = Tree().scrollRect->GetObject().Get<dh::RectTransform>()->CanvasRect();
    for (const char* part : {"Close", "PriceText", "DescriptionText", "TitleIcon"}) {
      const dh::UIRect r = BotHands::Find(f.Scene(), part, &card.GetObject())
                               ->Get<dh::RectTransform>()
                               ->CanvasRect();
      EXPECT_TRUE(r.min.x >= view.min.x - 0.01f && r.min.y >= view.min.y - 0.01f &&
                  r.Max().x <= view.Max().x + 0.01f && r.Max().y <= view.Max().y + 0.01f)
          << part << " is cut off";
    }
    // Its close button answers where it is drawn.
    f.Tap(BotHands::Find(f.Scene(), "Close", &card.GetObject()));
    EXPECT_FALSE(card.GetObject().ActiveSelf());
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
