#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "autoplay/AutoPlayer.h"
#include "autoplay/MenuBot.h"
#include "autoplay/RunEndTaps.h"
#include "menu/MenuSceneFixture.h"
#include "menu/RefusalNotice.h"
#include "menu/UpgradeTreeManager.h"
#include "run/RunOutcome.h"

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

// The bot presses Play only with the gas the menu's Play costs (menu.json's play.gasCost).
TEST(MenuBot, PlaysOnlyWithTheGasPlayCosts) {
  struct Case {
    int cost, gas;
    bool plays;
  };
  for (const Case& c : {Case{3, 2, false}, Case{3, 3, true}, Case{1, 1, true}}) {
    MenuSceneFixture f({.save = [&c] {
      SaveDataManager::GasTanks = c.gas;
      MenuSceneFixture::CommitAll();
    }});
    f.Menu().playGasCost = c.cost;
    MenuBot bot({.runs = 1});
    PlayUntilRunOrDone(f, bot);
    EXPECT_EQ(f.Scene().BuildIndex() == kRunSceneIndex, c.plays) << c.cost << " " << c.gas;
    EXPECT_EQ(SaveDataManager::GasTanks, c.plays ? c.gas - c.cost : c.gas)
        << c.cost << " " << c.gas;
  }
}

// A fresh player presses Play, the bot wins level 1 (it does every time) and the result
// panel's button brings the menu back, all through taps. The first run is over, won: the
// guide is gone and, at level 2, only the upgrade tree's tab opens. A won first run used to
// leave every tab locked at every level.
TEST(MenuBot, AWonFirstRunEndsTheFirstRunLockAndTheLevelTwoLockFollows) {
  MenuSceneFixture f;
  MenuBot bot({.runs = 1});
  AutoPlayer player(1);
  RunEndTaps taps({.giveUpAt = std::nullopt, .pressResultButton = true});
  bool ran = false;
  for (int i = 0; i < 60 * 900; ++i) {
    // One pointer: the result panel's hands go first, as in the program.
    if (!taps.Step(*f.engine)) {
      player.BeforeFrame(f.engine->ActiveScene());
      bot.Step(*f.engine);
    }
    f.Frames(1);
    ran = ran || f.Scene().BuildIndex() == kRunSceneIndex;
    if (ran && f.Scene().BuildIndex() == kMenuSceneIndex) break;
  }
  ASSERT_TRUE(ran);
  ASSERT_EQ(f.Scene().BuildIndex(), kMenuSceneIndex);
  ASSERT_NE(RunOutcome::result, nullptr);
  ASSERT_EQ(std::string(RunOutcome::result), "win");
  f.Open();

  EXPECT_EQ(SaveDataManager::PlayerLevel, 2);
  EXPECT_TRUE(SaveDataManager::TutorialCompleted);
  dh::SaveStore::Reader stored =
      dh::SaveStore::OpenReader(SaveManager::kRoot, SaveManager::StoreSettings());
  ASSERT_TRUE(stored.Ok());
  auto completed = stored.ReadBool("TutorialCompleted");
  ASSERT_TRUE(completed);
  EXPECT_TRUE(*completed);
  EXPECT_FALSE(f.Scene().Find("FirstRunGuide")->ActiveSelf());
  std::vector<bool> reacting;
  for (const char* name : {"GARAGE", "HOME", "SETTINGS", "UPGRADES"})
    reacting.push_back(f.Scene().Find(name)->Get<dh::Button>()->Interactable());
  EXPECT_EQ(reacting, (std::vector<bool>{false, false, false, true}));

  // The open tab opens; a locked one says what opens it.
  f.Tap("UPGRADES");
  EXPECT_EQ(f.Menu().ActiveTab(), f.Scene().Find("TreePanel"));
  f.Tap("SETTINGS");
  EXPECT_EQ(f.Menu().ActiveTab(), f.Scene().Find("TreePanel"));
  EXPECT_EQ(f.Menu().Notice->Shown(), "Win this level to open this tab");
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
