#include <gtest/gtest.h>

#include "autoplay/MenuBot.h"
#include "menu/MenuSceneFixture.h"
#include "menu/UpgradeTreeManager.h"

namespace {

// Steps the bot and the engine together until the bot is done, the run scene is up, or the
// frame budget runs out.
void PlayUntilRunOrDone(MenuSceneFixture& f, MenuBot& bot, int maxFrames = 4000) {
  for (int i = 0; i < maxFrames && !bot.Done() && f.Scene().BuildIndex() == kMenuSceneIndex; ++i) {
    bot.Step(*f.engine);
    f.Frames(1);
  }
}

}  // namespace

TEST(MenuBot, BuysTreeNodesThenGarageItemsWhileCoinsAllowThenPlays) {
  MenuSceneFixture f({.save = [] {
    SaveDataManager::GoldCoins = 17950;
    SaveDataManager::GasTanks = 3;
    SaveDataManager::TutorialCompleted = true;  // the shop tabs are open
    MenuSceneFixture::CommitAll();
  }});
  MenuBot bot({.runs = 1});
  PlayUntilRunOrDone(f, bot);
  ASSERT_EQ(f.Scene().BuildIndex(), kRunSceneIndex);
  // Nodes 0 to 7 cost 14400; node 8 (3600) does not fit the 3550 left, nor does any car
  // (5000), but the cheapest weapon (3500) does.
  EXPECT_EQ(SaveDataManager::UpgradeIndex, 7);
  EXPECT_EQ(bot.TreeNodesBought(), 8);
  EXPECT_EQ(SaveDataManager::OwnedWeaponsIDs, (std::vector<int>{0, 1}));
  EXPECT_EQ(SaveDataManager::SelectedWeaponID, 1);
  EXPECT_EQ(bot.GarageItemsBought(), 1);
  EXPECT_EQ(SaveDataManager::GoldCoins, 50);
  EXPECT_EQ(SaveDataManager::GasTanks, 1);
  // The run reads the tree's totals.
  EXPECT_EQ(SaveDataManager::UpgradeAttack, UpgradeTreeManager::TotalsFor(7).x);
}

TEST(MenuBot, WithoutGasItStopsAtOnce) {
  MenuSceneFixture f({.save = [] {
    SaveDataManager::GasTanks = 1;
    MenuSceneFixture::CommitAll();
  }});
  MenuBot bot({.runs = 3});
  PlayUntilRunOrDone(f, bot);
  EXPECT_TRUE(bot.Done());
  EXPECT_TRUE(f.engine->QuitRequested());
  EXPECT_EQ(f.Scene().BuildIndex(), kMenuSceneIndex);
  nlohmann::ordered_json r;
  bot.AddToReport(r);
  EXPECT_TRUE(r["runs"].empty());
  EXPECT_EQ(r["balances"]["gasTanks"], 1);
}

// Opened at a locked tab, the bot could reach neither home nor Play, played nothing and the
// program still exited 0.
TEST(MenuBot, StrandedAwayFromPlayItStopsWithAFailure) {
  MenuSceneFixture f({.menuTab = "settings"});  // a fresh save: the first-run guide locks the tabs
  MenuBot bot({.runs = 1});
  PlayUntilRunOrDone(f, bot);
  EXPECT_TRUE(bot.Done());
  EXPECT_TRUE(f.engine->QuitRequested());
  EXPECT_EQ(f.engine->ExitCode(), 1);
  EXPECT_TRUE(bot.Runs().empty());
}
