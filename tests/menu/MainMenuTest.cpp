/*
 * Runs the real main menu scene and checks its balances, map, tabs, sounds and haptics, and the
 * way from Play into a run. Each test commits a save, opens the menu through the fixture and then
 * calls the menu manager's own handlers. Results are read from the texts, the SaveDataManager
 * statics, the stored save and the events file. Tests that enter the run must let enough time pass
 * for the transition to switch scenes.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "menu/MainMenuManager.h"
#include "menu/MenuSceneFixture.h"
#include "platform/ui/Image.h"
#include "platform/ui/PictureLibrary.h"
#include "platform/ui/Text.h"
#include "run/GameController.h"
#include "scenes/RunContentLoader.h"
#include "vehicle/CarMovement.h"
#include "weapons/WeaponController.h"

namespace {

int Plays(const char* clip) { return dh::Audio::Recorder().Count(clip); }

// Counts the lines of the events file that hold the quoted event name. If the file cannot be
// opened, the loop ends at once and the count is 0.
int LevelStartEvents() {
  std::ifstream in(dh::Morvane::EventsFile());
  int n = 0;
  for (std::string line; std::getline(in, line);)
    if (line.find("\"level_started\"") != std::string::npos) ++n;
  return n;
}

}  // namespace

TEST(MainMenu, OpensWithBalancesLevelAndTheHomeTab) {
  MenuSceneFixture f({.save = [] {
    SaveDataManager::GoldCoins = 1234;
    SaveDataManager::GasTanks = 7;
    SaveDataManager::PlayerLevel = 12;
    MenuSceneFixture::CommitAll();
  }});
  f.Open();
  EXPECT_EQ(f.Menu().GoldCoinsText->GetText(), "1234");
  EXPECT_EQ(f.Menu().GasText->GetText(), "7");
  EXPECT_EQ(f.Menu().LevelXpText->GetText(), "Lvl 12");
  // The map number is padded to three digits, while the level text above is not.
  EXPECT_EQ(f.Menu().MapLevelText->GetText(), "MAP 012");
  EXPECT_EQ(f.Menu().ActiveTab(), f.Scene().Find("HomePanel"));
  EXPECT_FALSE(f.Menu().loadingHomeButton);
  // The replayed home tap made no click.
  EXPECT_EQ(Plays("click"), 0);
}

TEST(MainMenu, MapPicturesRepeatInOrder) {
  struct Case {
    int level, picture;
  };
  // The index is level - 1 wrapped into 0 to 2, also for values below 1: level 0 gives -1, which
  // wraps to 2, and level -5 gives -6, which wraps to 0. A plain C++ remainder would be -1 for
  // level 0 and could not index the pictures.
  for (Case c : {Case{1, 0}, Case{2, 1}, Case{3, 2}, Case{4, 0}, Case{0, 2}, Case{-5, 0}})
    EXPECT_EQ(MainMenuManager::MapSpriteIndex(c.level, 3), c.picture) << c.level;

  // The picture and the name under the number are the same map's.
  struct Shown {
    int level;
    std::size_t picture;
    const char* name;
  };
  for (Shown c : {Shown{4, 0, "Farmland"}, Shown{2, 1, "Dunes"}, Shown{6, 2, "Wasteland"}}) {
    MenuSceneFixture f({.save = [c] {
      SaveDataManager::PlayerLevel = c.level;
      MenuSceneFixture::CommitAll();
    }});
    f.Open();
    // Must hold before the list is indexed by the expected picture below.
    ASSERT_EQ(f.Menu().AllMapsSprites.size(), 3u);
    EXPECT_EQ(f.Menu().MapImage->Picture(), f.Menu().AllMapsSprites[c.picture]) << c.level;
    EXPECT_EQ(f.Menu().MapNameText->GetText(), c.name) << c.level;
    // Each map's picture is what its own camera draws, once.
    const dh::PictureDef* def = dh::PictureLibrary::Get(f.Menu().MapImage->Picture());
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->shape, dh::PictureShape::CameraView);
  }
}

TEST(MainMenu, PlayNeedsTwoGasAndCommitsOnlyPastTheFirstLevel) {
  struct Case {
    int level, gas;
    bool accepted;
    int gasAfter;
    int storedGas;
  };
  // Play costs 2. At level 1 the tanks go from 2 to 0 in memory while the store still holds 2; at
  // level 3 the store follows, so 5 becomes 3 in both.
  for (Case c : {Case{1, 2, true, 0, 2}, Case{3, 2, true, 0, 0}, Case{3, 5, true, 3, 3},
                 Case{1, 1, false, 1, 1}, Case{4, 0, false, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " gas " << c.gas);
    MenuSceneFixture f({.save = [c] {
      SaveDataManager::PlayerLevel = c.level;
      SaveDataManager::GasTanks = c.gas;
      MenuSceneFixture::CommitAll();
    }});
    f.Open();
    EXPECT_EQ(f.Menu().PlayButton(), c.accepted);
    EXPECT_EQ(SaveDataManager::GasTanks, c.gasAfter);
    EXPECT_EQ(f.Menu().GasText->GetText(), std::to_string(c.gasAfter));
    EXPECT_EQ(MenuSceneFixture::StoredInt("GasTanks"), c.storedGas);
    EXPECT_EQ(Plays("refuse"), c.accepted ? 0 : 1);
    // Accepted: the menu takes no more input while the run loads.
    EXPECT_EQ(f.Menu().EventSys->ActiveSelf(), !c.accepted);
  }
}

TEST(MainMenu, PlayLoadsTheRunBehindTheTransition) {
  MenuSceneFixture f;
  f.Open();
  ASSERT_TRUE(f.Menu().PlayButton());
  // The event is written when Play is accepted, while the menu scene is still up.
  EXPECT_EQ(LevelStartEvents(), 1);
  // One second of fade, the build, one second at 0.9, then the switch.
  f.Seconds(1.5f);
  // At 1.5 s the fade is over but the hold at 0.9 is not, so the menu must still be the active
  // scene.
  EXPECT_EQ(f.Scene().BuildIndex(), kMenuSceneIndex);
  f.Seconds(2.5f);
  ASSERT_EQ(f.Scene().BuildIndex(), kRunSceneIndex);
  ASSERT_NE(GameController::Instance, nullptr);
}

TEST(MainMenu, SdkErrorLeavesLevelEventsUnreported) {
  // Created before the fixture so that it also catches messages logged while the menu is being set
  // up.
  dh::LogCapture log;
  MenuSceneFixture f({.sdk = dh::SdkMode::Error});
  f.Open();
  EXPECT_FALSE(SettingsManager::IsMorvaneInitialized);
  EXPECT_TRUE(log.Contains("Morvane initialization failed with an error."));
  // Play works without the SDK; only the reporting is dropped.
  ASSERT_TRUE(f.Menu().PlayButton());
  EXPECT_EQ(LevelStartEvents(), 0);
}

TEST(MainMenu, EarlyTabTapIsSilentButARefusalIsHeard) {
  MenuSceneFixture f;
  // Two frames only, instead of Open, which would run past the short time in which the menu
  // replays its home tap and mutes clicks.
  f.Frames(2);
  ASSERT_TRUE(f.Menu().loadingHomeButton);
  f.OpenTab("GARAGE");
  f.Menu().PlayClickSFX();
  EXPECT_EQ(Plays("click"), 0);
  f.Menu().PlayNegativeClickSFX();
  EXPECT_EQ(Plays("refuse"), 1);
  // Long enough for the muted time to end, so the next tab tap is the first to click.
  f.Seconds(0.3f);
  f.OpenTab("HOME");
  EXPECT_EQ(Plays("click"), 1);
  EXPECT_EQ(f.Menu().ActiveTab(), f.Scene().Find("HomePanel"));
}

TEST(MainMenu, TwoQuickTapsMakeOneHapticPulseAndNoneWithVibrationOff) {
  for (bool vibration : {true, false}) {
    MenuSceneFixture f({.save = [vibration] {
      SaveDataManager::isVibrationOn = vibration;
      MenuSceneFixture::CommitAll();
    }});
    f.Open();
    // Drops whatever opening the menu recorded, so the totals count only the taps below.
    dh::Haptics::ClearRecords();
    dh::RectTransform* tab = f.Scene().Find("GARAGE")->Get<dh::RectTransform>();
    f.Menu().MarkMenuTab(tab);
    f.Frames(1);  // 0.017 s later
    f.Menu().MarkMenuTab(tab);
    EXPECT_EQ(dh::Haptics::TotalPulses(), vibration ? 1u : 0u) << vibration;
    // A tap 0.017 s after a pulse is swallowed; after a further 0.05 s the next one pulses again.
    f.Seconds(0.05f);
    f.Menu().MarkMenuTab(tab);
    EXPECT_EQ(dh::Haptics::TotalPulses(), vibration ? 2u : 0u) << vibration;
  }
}

TEST(MainMenu, TabsShowOnePanelAndTheMarkerFollows) {
  MenuSceneFixture f({.menuTab = "settings"});
  f.Open();
  EXPECT_EQ(f.Menu().ActiveTab(), f.Scene().Find("SettingsPanel"));
  f.OpenTab("UPGRADES");
  // The marker slides to its tab, and the exact comparison below holds only once it has arrived.
  f.Seconds(0.3f);
  int shown = 0;
  for (dh::SceneObject* tab : f.Menu().AllTabs) shown += tab->ActiveSelf() ? 1 : 0;
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(f.Menu().ActiveTab(), f.Scene().Find("TreePanel"));
  EXPECT_FLOAT_EQ(f.Menu().Marker->AnchoredPosition().x,
                  f.Scene().Find("UPGRADES")->Get<dh::RectTransform>()->AnchoredPosition().x);
  EXPECT_EQ(f.Menu().lastIcon, f.Scene().Find("UPGRADES")->FindChild("Icon"));
  EXPECT_NEAR(f.Menu().lastIcon->GetTransform().LocalScale().x, 1.1f, 1e-4f);
}

TEST(MainMenu, TheRunTakesTheTreesAttackAndHealthTotals) {
  MenuSceneFixture f({.save = [] {
    SaveDataManager::UpgradeIndex = 3;  // attack 7 + 14, health 150, armor 2
    SaveDataManager::GasTanks = 2;
    MenuSceneFixture::CommitAll();
  }});
  f.Open();
  ASSERT_TRUE(f.Menu().PlayButton());
  f.Seconds(4.0f);
  ASSERT_EQ(f.Scene().BuildIndex(), kRunSceneIndex);
  // Base values come from the loaded content, so the test checks what the tree adds and does not
  // depend on the content's numbers. Index 0 fits because this save keeps the first car and weapon
  // selected.
  const RunContent content = RunContentLoader::Load(RunContentLoader::DefaultDirectory());
  GameController& gc = *GameController::Instance;
  EXPECT_EQ(gc.Car->CarMaxHP, content.cars[0].CarHP + 150);
  EXPECT_EQ(gc.Car->MainWeapon->myDamage, content.mainWeapons[0].myDamage + 21);
}
