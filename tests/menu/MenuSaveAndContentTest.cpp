#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "menu/CarSelectorManager.h"
#include "menu/CarWeaponSelectorManager.h"
#include "menu/MenuSceneFixture.h"
#include "menu/UpgradeTreeManager.h"
#include "platform/ui/Text.h"
#include "scenes/ContentError.h"
#include "scenes/MenuContentLoader.h"
#include "scenes/RunContentLoader.h"
#include "support/TempFolder.h"

// The save store already puts values outside their keys' ranges back to their defaults; the
// menu handles what passes that check but not its own lists: IDs past the garage's entries, an
// index past the tree's nodes, unknown owned IDs.
TEST(MenuSave, ValuesBeyondTheMenusListsOpenTheMenuAndWriteNothingUntilThePlayerActs) {
  MenuSceneFixture f({.save = [] {
    SaveDataManager::SelectedCarID = 99;
    SaveDataManager::SelectedWeaponID = 5;
    SaveDataManager::OwnedCarsIDs = {7, 0, 0};
    SaveDataManager::OwnedWeaponsIDs = {42};
    SaveDataManager::UpgradeIndex = 5000;
    MenuSceneFixture::CommitAll();
  }});
  const std::string before = MenuSceneFixture::SaveBytes();
  f.Open();
  for (const char* tab : {"GARAGE", "UPGRADES", "SETTINGS", "HOME"}) {
    f.OpenTab(tab);
    f.Seconds(0.2f);
  }
  EXPECT_EQ(MenuSceneFixture::SaveBytes(), before);

  // The selections fall back to entry 0, as the run does; the unknown owned IDs stay.
  EXPECT_EQ(f.Find<CarSelectorManager>().currentID, 0);
  EXPECT_EQ(f.Find<CarWeaponSelectorManager>().currentID, 0);
  EXPECT_EQ(SaveDataManager::SelectedCarID, 0);
  const std::vector<int>& owned = SaveDataManager::OwnedCarsIDs;
  EXPECT_NE(std::find(owned.begin(), owned.end(), 7), owned.end());
  EXPECT_EQ(f.Find<CarWeaponSelectorManager>().ShownLook(), GarageBrowser::Look::OwnedSelected);
  // Past the tree's end: every node is bought, the totals are the whole tree's.
  const int nodes = int(UpgradeTreeManager::Instance->AllItems.size());
  EXPECT_EQ(UpgradeTreeManager::Instance->currentUpgradeID, nodes - 1);
  const glm::ivec3 all = UpgradeTreeManager::TotalsFor(nodes - 1);
  EXPECT_EQ(SaveDataManager::UpgradeAttack, all.x);
  EXPECT_EQ(SaveDataManager::UpgradeHealth, all.y);
  EXPECT_EQ(SaveDataManager::UpgradeIndex, 5000);
  // Nothing is left to buy in the tree.
  SaveDataManager::GoldCoins = 1000000;
  EXPECT_FALSE(UpgradeTreeManager::Instance->BuyButton());
  EXPECT_EQ(SaveDataManager::GoldCoins, 1000000);
}

namespace {

using Json = nlohmann::ordered_json;

// A copy of the shipped content with menu.json (or another file) edited.
struct ContentCopy {
  TempFolder folder{"menu-content"};
  std::filesystem::path dir = folder.path;
  ContentCopy() { std::filesystem::copy(RunContentLoader::DefaultDirectory(), dir); }
  void Edit(const std::string& file, const std::function<void(Json&)>& edit) {
    Json j;
    {
      std::ifstream in(dir / file);
      j = Json::parse(in, nullptr, true, true);
    }
    edit(j);
    std::ofstream(dir / file) << j.dump(1);
  }
};

}  // namespace

TEST(MenuContent, ShippedContentLoads) {
  MenuContent c = MenuContentLoader::Load(RunContentLoader::DefaultDirectory());
  EXPECT_GE(c.treeNodes, 2);
  EXPECT_EQ(c.cars.size(),
            RunContentLoader::Load(RunContentLoader::DefaultDirectory()).cars.size());
}

// The run's armor is the one number: the garage's bar follows it, full at armorBarFull.
TEST(MenuContent, TheArmorBarComesFromTheCarsArmor) {
  ContentCopy copy;
  copy.Edit("cars.json", [](Json& j) {
    j["cars"][0]["armor"] = 5;
    j["cars"][2]["armor"] = 40;
  });
  const MenuContent c = MenuContentLoader::Load(copy.dir.string());
  EXPECT_FLOAT_EQ(c.cars[0].bars.z, 0.25f);
  EXPECT_FLOAT_EQ(c.cars[1].bars.z, 0.6f);
  EXPECT_FLOAT_EQ(c.cars[2].bars.z, 1.0f) << "past the full bar it stays full";
  EXPECT_FLOAT_EQ(c.cars[0].bars.x, 0.55f);
  EXPECT_FLOAT_EQ(c.cars[0].bars.y, 0.35f);
}

// A weapon's range bar and every number beside the bars are the run's own: changed in the
// run's files, the garage shows the change.
TEST(MenuContent, TheGaragesNumbersComeFromTheRunsContent) {
  ContentCopy copy;
  copy.Edit("weapons.json", [](Json& j) {
    Json& gun = j["mainWeapons"][0];
    gun["range"] = 16;
    gun["delayBetweenProjectileShooting"] = 0.4;
    gun["myDamage"] = 7;
    j["mainWeapons"][1]["shotgunProjectilesAmount"] = 8;
    j["mainWeapons"][4]["range"] = 50;
  });
  copy.Edit("cars.json", [](Json& j) {
    j["cars"][1]["speed"] = 12.5;
    j["cars"][1]["CarHP"] = 175;
  });
  const MenuContent c = MenuContentLoader::Load(copy.dir.string());
  EXPECT_FLOAT_EQ(c.weapons[0].bars.z, 0.5f) << "16 m of a full bar's 32";
  EXPECT_FLOAT_EQ(c.weapons[4].bars.z, 1.0f) << "past the full bar it stays full";
  EXPECT_FLOAT_EQ(c.weapons[0].bars.x, 0.8f) << "the first two bars are menu.json's";
  EXPECT_EQ(c.weapons[0].values[0], "2.5/s");
  EXPECT_EQ(c.weapons[0].values[1], "7") << "one bullet a shot: no count";
  EXPECT_EQ(c.weapons[0].values[2], "16 m");
  EXPECT_EQ(c.weapons[1].values[1],
            "18 \xC3\x97"
            "8");
  EXPECT_EQ(c.cars[1].values[0], "12.5");
  EXPECT_EQ(c.cars[1].values[1], "175");
  EXPECT_EQ(c.cars[1].values[2], "12%");
}

TEST(MenuContent, BrokenContentNamesFileAndField) {
  struct Case {
    const char* file;
    std::function<void(Json&)> edit;
    const char* field;
  };
  const Case cases[] = {
      {"menu.json", [](Json& j) { j["tree"]["nodes"] = 1; }, "tree.nodes"},
      {"menu.json", [](Json& j) { j["garage"]["cars"][1]["name"] = "Tank"; },
       "garage.cars[1].name"},
      {"menu.json", [](Json& j) { j["garage"]["weapons"].erase(4); }, "garage.weapons"},
      {"menu.json",
       [](Json& j) {
         j["garage"]["cars"][0]["bars"] = {0.5, 1.5};
       },
       "garage.cars[0].bars"},
      {"menu.json",
       [](Json& j) {
         j["garage"]["weapons"][1]["bars"] = {0.5, 0.5, -1};
       },
       "garage.weapons[1].bars"},
      {"menu.json", [](Json& j) { j["garage"]["armorBarFull"] = 0; }, "garage.armorBarFull"},
      {"menu.json", [](Json& j) { j["garage"]["rangeBarFull"] = 0; }, "garage.rangeBarFull"},
      {"menu.json", [](Json& j) { j["garage"]["cars"][2]["price"] = "-100"; },
       "garage.cars[2].price"},
      {"menu.json", [](Json& j) { j["maps"].erase(0); }, "maps"},
      {"menu.json", [](Json& j) { j["tree"].erase("descriptions"); }, "tree.descriptions"},
      {"menu.json", [](Json& j) { j["notices"]["notEnoughCoins"] = 5; }, "notices.notEnoughCoins"},
      {"menu.json", [](Json& j) { j.erase("notices"); }, "notices"},
      {"menu.json", [](Json& j) { j.erase("play"); }, "play"},
      {"menu.json", [](Json& j) { j["play"]["gasCost"] = -2; }, "play.gasCost"},
      {"cars.json", [](Json& j) { j["cars"].erase(2); }, "garage.cars"},
  };
  for (const Case& c : cases) {
    ContentCopy copy;
    copy.Edit(c.file, c.edit);
    try {
      MenuContentLoader::Load(copy.dir.string());
      ADD_FAILURE() << c.field << " was accepted";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.File(), "menu.json") << e.what();
      EXPECT_EQ(e.Field(), c.field) << e.what();
    }
  }
}

// Play's cost is one number in menu.json: the button shows it, Play spends it and refuses a
// balance below it.
TEST(MenuContent, PlaysGasCostIsOneNumberInMenuJson) {
  struct Case {
    int cost, gas;
    bool accepted;
    int gasAfter;
  };
  for (const Case& c :
       {Case{3, 2, false, 2}, Case{3, 3, true, 0}, Case{3, 7, true, 4}, Case{0, 0, true, 0}}) {
    SCOPED_TRACE(testing::Message() << "cost " << c.cost << " gas " << c.gas);
    ContentCopy copy;
    copy.Edit("menu.json", [&c](Json& j) { j["play"]["gasCost"] = c.cost; });
    ::setenv("DEADHAUL_CONTENT_DIR", copy.dir.c_str(), 1);
    MenuSceneFixture f({.save = [&c] {
      SaveDataManager::PlayerLevel = 2;
      SaveDataManager::GasTanks = c.gas;
      MenuSceneFixture::CommitAll();
    }});
    ::unsetenv("DEADHAUL_CONTENT_DIR");
    f.Open();
    const dh::SceneObject* caption = f.Scene().Find("PlayButton")->FindChild("Cost");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->Get<dh::Text>()->GetText(), std::to_string(c.cost) + " GAS");
    EXPECT_EQ(f.Menu().PlayButton(), c.accepted);
    EXPECT_EQ(SaveDataManager::GasTanks, c.gasAfter);
    EXPECT_EQ(MenuSceneFixture::StoredInt("GasTanks"), c.gasAfter);
  }
}
