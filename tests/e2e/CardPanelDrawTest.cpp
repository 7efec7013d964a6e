// The card offer and the picked-items bar as a player sees them in the window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "DrawFixture.h"
#include "cards/CardData.h"
#include "cards/CardItemHolder.h"
#include "cards/PickedItemHolder.h"
#include "cards/Upgrade.h"
#include "platform/core/DataDir.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/Image.h"
#include "platform/ui/PictureLibrary.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIGroup.h"
#include "progress/SaveDataManager.h"
#include "run/GameController.h"
#include "scenes/RunScene.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using namespace dh;

namespace {

// Compares a pixel in 0 to 255 with a colour in 0 to 1, channel by channel, and ignores alpha. A
// wanted 0.5 becomes 127 and matches 88 to 166, which leaves room for smoothed edges.
bool Near(glm::ivec3 c, glm::vec4 want) {
  return std::abs(c.r - int(want.r * 255)) < 40 && std::abs(c.g - int(want.g * 255)) < 40 &&
         std::abs(c.b - int(want.b * 255)) < 40;
}

}  // namespace

TEST(CardPanelDrawing, DealtCardsShowTheirIconsPricesAndTheBarItsItems) {
  TempFolder dir("cards-draw");
  // Must come before the scene is built, so that the run starts from default progress and not from
  // what an earlier test left behind.
  SaveDataManager::ResetToDefaults();
  {
    WindowedScene w({.build = [](SceneBuild& b) { BuildRunScene(b); },
                     .dataDir = dir.path,
                     .seed = 3,
                     .quietLog = true});
    ASSERT_TRUE(w.Ready());
    // The cards exist after the first frame, so nothing can be dealt before this.
    w.Frames(2);
    GameController& gc = *GameController::Instance;
    // The two free weapons bought, a cooldown running, then the third offer opens, priced.
    for (int pick = 0; pick < 2; ++pick) {
      gc.RandomizeUpgradeCards();
      gc.AssignItemIconToLastFreeItemHolder(gc.Cards.front());
    }
    // Long enough to be still running when the picture is taken 90 frames later.
    gc.PickedItemHolders.front()->AnimateCooldown(10.0f);
    w.Frames(60);
    gc.ballsCount = 1000;  // every price covered: nothing greyed
    gc.RandomizeUpgradeCards();
    gc.CG_Upgrades_Panels->GetObject().SetActive(true);
    w.Frames(30);
    Picture p = w.Shot();
    // Keeps the picture for a look by eye when the variable names a file; the checks don't depend
    // on it.
    if (const char* out = std::getenv("DEADHAUL_CARD_PANEL_PNG"))
      Screenshot::WritePng(out, p.width, p.height, p.rgb);

    // Reads the card of each slot, so the deal above has to fill them all.
    for (CardItemHolder* h : gc.Cards) {
      // An eighth of the square is asked for: an icon of 64 by 64 pixels needs more than 512 in
      // its colour.
      const UIRect icon = h->ItemIcon->GetObject().Get<RectTransform>()->ScreenRect();
      const glm::vec4 look = PictureLibrary::Get(h->GetMyIcon())->color;
      // A shape (a heart, an eye, a gun) covers a part of its square in its colour.
      EXPECT_GT(p.Count(icon.min, icon.Max(), [&](glm::ivec3 c) { return Near(c, look); }),
                int(icon.size.x * icon.size.y) / 8)
          << "the icon of " << Upgrade::TypeName(h->myCurrentCard->upgrade->upgradeType);
      const UIRect price = h->PriceText->GetObject().Get<RectTransform>()->ScreenRect();
      EXPECT_GT(p.Count(price.min, price.Max(), Yellowish), 20) << "the price in the balls' yellow";
      EXPECT_EQ(h->PriceText->GetText(), std::to_string(h->myCurrentCard->upgrade->price));
    }
    const UIRect slot =
        gc.PickedItemHolders.front()->GetObject().Get<RectTransform>()->ScreenRect();
    // A flat, empty slot has few colours; the icon with the sweep over it brings more than 8.
    EXPECT_GT(p.DistinctColours(slot.min, slot.Max()), 8) << "the bought item with its sweep";
  }
}
