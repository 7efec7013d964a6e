/*
 * Checks what the player meets on the menu screen by booting the real menu scene through
 * MenuSceneFixture, with progress handed over in a committed save file. The scene tests then
 * advance frames or tap, and compare the widgets, the static progress record and the stored file.
 * The last test needs no scene: it edits guide.json in memory and checks which field the loader
 * blames.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "MenuSceneFixture.h"
#include "menu/CoinsAnimationManager.h"
#include "menu/UIAnimator.h"
#include "menu/WeaponDragMount.h"
#include "platform/audio/Audio.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PictureLibrary.h"
#include "platform/ui/Text.h"
#include "presentation/PulsingGlowEffect.h"
#include "scenes/ContentError.h"
#include "scenes/GuideContentLoader.h"
#include "scenes/RunContentLoader.h"

namespace {

// The order of names here is the order of each case's reacting list and of the names and own lists
// in the test below; all four must change together.
std::vector<bool> TabsThatReact(MenuSceneFixture& f) {
  std::vector<bool> out;
  for (const char* name : {"GARAGE", "HOME", "UPGRADES", "SETTINGS"})
    out.push_back(f.Scene().Find(name)->Get<dh::Button>()->Interactable());
  return out;
}

}  // namespace

TEST(MenuPresentation, TabBarLocksBeforeTheFirstRunsEndAndAtLevelTwo) {
  struct Case {
    const char* what;
    bool tutorialCompleted;
    int level;
    bool guide;
    std::vector<bool> reacting;
  };
  // The flags read GARAGE, HOME, UPGRADES, SETTINGS, so {false, false, true, false} means only
  // UPGRADES reacts.
  const Case cases[] = {
      {"fresh save", false, 1, true, {false, false, false, false}},
      // The upgrade tree stays open.
      {"level 2 after the first run", true, 2, false, {false, false, true, false}},
      {"level 5", true, 5, false, {true, true, true, true}},
  };
  for (const Case& c : cases) {
    // The fixture resets the record after this callback, so the values reach the menu only through
    // the file that CommitAll writes. A new fixture for each case also gives it a fresh folder.
    MenuSceneFixture f({.save = [c] {
      SaveDataManager::TutorialCompleted = c.tutorialCompleted;
      SaveDataManager::PlayerLevel = c.level;
      MenuSceneFixture::CommitAll();
    }});
    f.Open();
    EXPECT_EQ(TabsThatReact(f), c.reacting) << c.what;
    // A locked tab shows a padlock drawn as a shape (the fonts have no padlock glyph); an
    // open one keeps its own icon.
    const std::vector<const char*> names = {"GARAGE", "HOME", "UPGRADES", "SETTINGS"};
    const std::vector<dh::PictureShape> own = {
        dh::PictureShape::TabGarage, dh::PictureShape::TabHome, dh::PictureShape::TabUpgrades,
        dh::PictureShape::TabSettings};
    for (std::size_t i = 0; i < names.size(); ++i) {
      const dh::PictureDef* icon = dh::PictureLibrary::Get(
          f.Scene().Find(names[i])->FindChild("Icon")->Get<dh::Image>()->Picture());
      ASSERT_NE(icon, nullptr);
      // At level 2, for example, index 2 must show TabUpgrades and the other three the padlock.
      EXPECT_EQ(icon->shape, c.reacting[i] ? own[i] : dh::PictureShape::Padlock)
          << c.what << " " << names[i];
    }
    EXPECT_EQ(f.Scene().Find("FirstRunGuide")->ActiveSelf(), c.guide) << c.what;
    // The mount card's hand only runs with the guide.
    EXPECT_EQ(f.Find<WeaponDragMount>().IsActiveAndEnabled(), c.guide) << c.what;
  }
}

TEST(MenuPresentation, RewardedRunFliesIconsOnceAndTheShopSellsGas) {
  MenuSceneFixture f({.save = [] {
    SaveDataManager::GoldCoins = 1600;
    SaveDataManager::GasTanks = 2;
    MenuSceneFixture::CommitAll();
  }});
  // Set after the fixture is built, because its constructor resets the record, and before the
  // first frame runs.
  SaveDataManager::ShowRewardAnimationAtStart = true;  // as a run's end leaves it
  f.Frames(2);
  auto& rewards = f.Find<CoinsAnimationManager>();
  EXPECT_EQ(rewards.IconsInFlight(), 24);
  // The flag is used up when the flight starts, so the same reward is not shown twice.
  EXPECT_FALSE(SaveDataManager::ShowRewardAnimationAtStart);
  f.Seconds(3.0f);
  EXPECT_EQ(rewards.IconsInFlight(), 0);
  // The flight is only a show: the saved balance already holds the reward, and landing icons add
  // nothing to it.
  EXPECT_EQ(SaveDataManager::GoldCoins, 1600);

  // The shop button beside Play: one sale, then refused.
  dh::SceneObject* shop = f.Scene().Find("GasShopButton");
  f.Tap(shop);
  // One sale costs 1500 coins and gives 25 tanks: 1600 - 1500 = 100 and 2 + 25 = 27.
  EXPECT_EQ(SaveDataManager::GoldCoins, 100);
  EXPECT_EQ(SaveDataManager::GasTanks, 27);
  EXPECT_EQ(f.Menu().GasText->GetText(), "27");
  EXPECT_EQ(f.Menu().GoldCoinsText->GetText(), "100");
  // Read back from the save file, which shows the sale was written at once and not just kept in
  // the record.
  EXPECT_EQ(MenuSceneFixture::StoredInt("GasTanks"), 27);
  EXPECT_EQ(MenuSceneFixture::StoredInt("GoldCoins"), 100);
  // A purchase launches a flight of its own, 12 icons against the 24 of a run's reward.
  EXPECT_EQ(rewards.IconsInFlight(), 12);
  // The 100 coins left are below the price of 1500, so neither balance may move.
  f.Tap(shop);
  EXPECT_EQ(SaveDataManager::GasTanks, 27);
  EXPECT_EQ(SaveDataManager::GoldCoins, 100);
  EXPECT_EQ(dh::Audio::Recorder().Count("refuse"), 1);
  // Play breathes.
  EXPECT_NE(f.Scene().Find("PlayButton")->Get<PulsingGlowEffect>(), nullptr);
}

TEST(MenuPresentation, GuideContentRefusesSlotListsOfDifferentLengths) {
  using Json = nlohmann::ordered_json;
  const Json shipped =
      RunContentLoader::ReadJsonFile(RunContentLoader::DefaultDirectory(), "guide.json");
  // The unedited file has to load with three equally long lists; otherwise the cases below could
  // fail for a reason other than their own edit.
  const GuideContent g = GuideContentLoader::Read(shipped);
  EXPECT_EQ(g.questionMarks.size(), g.icons.size());
  EXPECT_EQ(g.questionMarks.size(), g.weapons.size());
  struct Case {
    const char* what;
    std::function<void(Json&)> edit;
    const char* field;
  };
  // A wrong length is reported under the edited list's name, while a bad entry also carries its
  // index, as in questionMarks[1].
  const Case cases[] = {
      {"a weapon short", [](Json& j) { j["mountGuide"]["weapons"].erase(0); },
       "mountGuide.weapons"},
      {"an icon more",
       [](Json& j) { j["mountGuide"]["icons"].push_back(j["mountGuide"]["icons"][0]); },
       "mountGuide.icons"},
      {"a bad place", [](Json& j) { j["mountGuide"]["questionMarks"][1] = {1}; },
       "mountGuide.questionMarks[1]"},
      {"no frames", [](Json& j) { j["tapHand"]["frames"] = 0; }, "tapHand.frames"},
      {"no locked-tab message", [](Json& j) { j["lockedTabs"].erase("atLevelTwo"); },
       "lockedTabs.atLevelTwo"},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so that edits do not add up.
    Json j = shipped;
    c.edit(j);
    try {
      GuideContentLoader::Read(j);
      // Reached only if the loader throws nothing; an exception of another type passes the catch
      // below and fails the test as well.
      ADD_FAILURE() << c.what << ": loaded";
    } catch (const ContentError& e) {
      // Read() is given parsed JSON and no path, so the loader itself has to supply the file name.
      EXPECT_EQ(e.File(), "guide.json") << c.what;
      EXPECT_EQ(e.Field(), c.field) << c.what << ": " << e.what();
    }
  }
}
