// The menu's locks and refusals as they are drawn: padlocks on locked tabs and garage entries,
// a side node's buy card drawn whole inside the tree's scroll view, and the message of a
// refused tap. DEADHAUL_SHOT_DIR keeps the pictures to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <unistd.h>

#include "DrawFixture.h"
#include "DrawnMenu.h"
#include "autoplay/BotHands.h"
#include "menu/BuyCardHolder.h"
#include "menu/CarWeaponSelectorManager.h"
#include "menu/UpgradeItemHolder.h"
#include "menu/UpgradeTreeManager.h"
#include "menu/WeaponHolderUI.h"
#include "platform/core/DataDir.h"
#include "platform/core/Log.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/RectTransform.h"
#include "progress/SaveDataManager.h"
#include "progress/SaveManager.h"
#include "scenes/MenuScene.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

int Brightness(glm::ivec3 c) { return (c.r + c.g + c.b) / 3; }

}  // namespace

TEST(MenuLocksDrawing, LockedTabsShowAPadlockAndARefusedTapSaysWhy) {
  DrawnMenu m([] {});
  if (!m.Ready()) GTEST_SKIP() << "no GL 3.3 display";
  m.Tap(m.Find("GARAGE"));
  const Picture p = m.Shot("menu_locked_tabs");
  for (const char* tab : {"GARAGE", "HOME", "SETTINGS", "UPGRADES"}) {
    const dh::SceneObject* icon = m.Find("Icon", m.Find(tab));
    // Light body, the dark bar through the gap under the shackle, light shackle above.
    EXPECT_GT(Brightness(p.At(DrawnMenu::At(icon, {0.25f, 0.3f}))), 120) << tab;
    EXPECT_LT(Brightness(p.At(DrawnMenu::At(icon, {0.5f, 0.72f}))), 90) << tab;
    EXPECT_GT(Brightness(p.At(DrawnMenu::At(icon, {0.5f, 0.9f}))), 120) << tab;
  }
  // The message box above the tab bar, red, with its white text.
  const dh::SceneObject* notice = m.Find("RefusalNotice");
  EXPECT_TRUE(Reddish(p.At(DrawnMenu::At(notice, {0.5f, 0.92f}))));
  EXPECT_GT(
      p.Count(DrawnMenu::At(notice, {0.1f, 0.2f}), DrawnMenu::At(notice, {0.9f, 0.8f}), Whitish),
      40);
}

TEST(MenuLocksDrawing, ASideNodesCardIsDrawnWholeAndALockedEntryKeepsItsName) {
  DrawnMenu m([] {
    SaveDataManager::TutorialCompleted = true;
    SaveDataManager::PlayerLevel = 3;
    SaveDataManager::UpgradeIndex = 0;
  });
  if (!m.Ready()) GTEST_SKIP() << "no GL 3.3 display";
  m.Tap(m.Find("UPGRADES"));
  m.w->Frames(20);
  m.Tap(&UpgradeTreeManager::Instance->AllItems[1]->GetObject());  // right of the middle
  m.w->Frames(5);
  Picture p = m.Shot("menu_side_card");
  dh::SceneObject* card = &UpgradeTreeManager::Instance->BuyCard->GetObject();
  // The close button's red reaches its right edge; its cross is drawn in it.
  const dh::SceneObject* close = m.Find("Close", card);
  for (float x : {0.15f, 0.85f}) {
    const glm::ivec3 c = p.At(DrawnMenu::At(close, {x, 0.15f}));
    EXPECT_TRUE(c.r > 120 && c.r > c.g + 40 && c.r > c.b + 40) << "close button at " << x;
  }
  EXPECT_GT(
      p.Count(DrawnMenu::At(close, {0.2f, 0.2f}), DrawnMenu::At(close, {0.8f, 0.8f}), Whitish), 3);
  // The description and its value stay within their box: no letters between it and the
  // card's right edge, below the close button.
  const dh::SceneObject* description = m.Find("DescriptionText", card);
  const dh::UIRect box = description->Get<dh::RectTransform>()->ScreenRect();
  const dh::UIRect whole = card->Get<dh::RectTransform>()->ScreenRect();
  const float belowClose = close->Get<dh::RectTransform>()->ScreenRect().min.y - 1.0f;
  EXPECT_GT(p.Count(box.min, box.Max(), Whitish), 40);
  EXPECT_EQ(p.Count({box.Max().x + 1.0f, box.min.y}, {whole.Max().x, belowClose}, Whitish), 0);

  // A weapon not owned: the padlock badge lies under the name, which stays readable.
  m.Tap(m.Find("GARAGE"));
  m.w->Frames(20);
  dh::SceneObject* weapons = &m.w->S().FindComponent<CarWeaponSelectorManager>()->GetObject();
  m.Tap(m.Find("ArrowRight", weapons));
  m.w->Frames(20);
  p = m.Shot("menu_locked_weapon");
  const dh::SceneObject* lock = m.Find("Padlock", weapons);
  ASSERT_NE(lock, nullptr);
  EXPECT_GT(Brightness(p.At(DrawnMenu::At(lock, {0.25f, 0.3f}))), 120);
  EXPECT_LT(Brightness(p.At(DrawnMenu::At(lock, {0.5f, 0.72f}))), 90);
  const dh::SceneObject* name = nullptr;
  for (WeaponHolderUI* entry : m.w->S().FindComponent<CarWeaponSelectorManager>()->WeaponObjects)
    if (entry->GetObject().ActiveSelf()) name = entry->GetObject().FindChild("Name");
  ASSERT_NE(name, nullptr);
  EXPECT_GT(p.Count(DrawnMenu::At(name, {0.05f, 0.1f}), DrawnMenu::At(name, {0.95f, 0.9f}),
                    [](glm::ivec3 c) { return Brightness(c) > 150; }),
            100)
      << "the name's letters";
}
