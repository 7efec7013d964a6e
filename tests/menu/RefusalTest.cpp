#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "autoplay/BotHands.h"
#include "menu/CarWeaponSelectorManager.h"
#include "menu/MenuSceneFixture.h"
#include "menu/RefusalNotice.h"
#include "menu/UpgradeItemHolder.h"
#include "menu/UpgradeTreeManager.h"
#include "platform/ui/Text.h"

namespace {

struct Case {
  const char* what;
  std::function<void()> save;
  // Taps the way to the control and returns it.
  std::function<dh::SceneObject*(MenuSceneFixture&)> reach;
  const char* flashed;  // the balance text that flashes red, or nullptr
  const char* message;  // "" when the tap is accepted
};

MenuSceneFixture::Setup Save(std::function<void()> edit) {
  return {.save = [edit] {
    edit();
    MenuSceneFixture::CommitAll();
  }};
}

dh::SceneObject* Named(MenuSceneFixture& f, const char* name) { return f.Scene().Find(name); }

dh::SceneObject* TreeBuyButton(MenuSceneFixture& f) {
  f.Tap("UPGRADES");
  f.Seconds(0.3f);
  f.Tap(&UpgradeTreeManager::Instance->AllItems[0]->GetObject());
  return Named(f, "ButtonObject");
}

dh::SceneObject* WeaponBuyButton(MenuSceneFixture& f) {
  f.Tap("GARAGE");
  f.Seconds(0.3f);
  const dh::SceneObject* weapons = &f.Find<CarWeaponSelectorManager>().GetObject();
  f.Tap(BotHands::Find(f.Scene(), "ArrowRight", weapons));  // entry 1: 3 500 coins
  f.Seconds(0.3f);
  return BotHands::Find(f.Scene(), "BuyButton", weapons);
}

float Dx(const dh::SceneObject* o, glm::vec2 rest) {
  return std::abs(o->Get<dh::RectTransform>()->AnchoredPosition().x - rest.x);
}

}  // namespace

// Every tap the menu refuses answers on screen as well as with the refusal sound: the
// tapped control shakes, the balance that fell short flashes red, and a message says why;
// then everything is as it was and nothing was saved. An accepted tap shows none of it.
TEST(MenuRefusal, EveryRefusedTapShowsWhyAndChangesNothing) {
  const Case cases[] = {
      {"Play with one gas tank", [] { SaveDataManager::GasTanks = 1; },
       [](MenuSceneFixture& f) { return Named(f, "PlayButton"); }, "GasText", "Not enough gas"},
      {"the gas shop one coin short", [] { SaveDataManager::GoldCoins = 1499; },
       [](MenuSceneFixture& f) { return Named(f, "GasShopButton"); }, "GoldCoinsText",
       "Not enough coins"},
      {"the first tree node one coin short",
       [] {
         SaveDataManager::GoldCoins = 399;
         SaveDataManager::TutorialCompleted = true;
       },
       TreeBuyButton, "GoldCoinsText", "Not enough coins"},
      {"a weapon one coin short",
       [] {
         SaveDataManager::GoldCoins = 3499;
         SaveDataManager::TutorialCompleted = true;
         SaveDataManager::PlayerLevel = 3;
       },
       WeaponBuyButton, "GoldCoinsText", "Not enough coins"},
      {"a tab before the first run's end", [] {},
       [](MenuSceneFixture& f) { return Named(f, "GARAGE"); }, nullptr,
       "Finish your first run to open this tab"},
      {"a tab locked at level 2",
       [] {
         SaveDataManager::TutorialCompleted = true;
         SaveDataManager::PlayerLevel = 2;
       },
       [](MenuSceneFixture& f) { return Named(f, "SETTINGS"); }, nullptr,
       "Win this level to open this tab"},
      {"the first tree node with exactly its price",
       [] {
         SaveDataManager::GoldCoins = 400;
         SaveDataManager::TutorialCompleted = true;
       },
       TreeBuyButton, nullptr, ""},
      {"the gas shop with exactly its price", [] { SaveDataManager::GoldCoins = 1500; },
       [](MenuSceneFixture& f) { return Named(f, "GasShopButton"); }, nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MenuSceneFixture f(Save(c.save));
    f.Open();
    dh::SceneObject* control = c.reach(f);
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(control->ActiveInHierarchy());
    dh::SceneObject* panel = f.Menu().ActiveTab();
    const std::string savedBefore = MenuSceneFixture::SaveBytes();
    const glm::vec2 rest = control->Get<dh::RectTransform>()->AnchoredPosition();
    dh::Text* balance = c.flashed ? Named(f, c.flashed)->Get<dh::Text>() : nullptr;
    const glm::vec4 ownColour = balance ? balance->Color() : glm::vec4(0.0f);
    const int refusals = dh::Audio::Recorder().Count("refuse");

    f.Tap(control);
    const bool refused = *c.message != '\0';
    EXPECT_EQ(dh::Audio::Recorder().Count("refuse") - refusals, refused ? 1 : 0);
    EXPECT_EQ(f.Menu().Notice->Shown(), c.message);
    if (balance) {
      EXPECT_GT(balance->Color().r, 0.95f);
      EXPECT_LT(balance->Color().g, 0.3f) << "red, not its own colour";
    }
    float shake = 0.0f;
    for (int i = 0; i < 30; ++i) {  // half a second
      shake = std::max(shake, Dx(control, rest));
      f.Frames(1);
    }
    if (refused) {
      EXPECT_GT(shake, 10.0f);
      EXPECT_LE(shake, RefusalNotice::kShakeUnits + 1e-3f);
      EXPECT_EQ(f.Menu().ActiveTab(), panel) << "a refused tab opens nothing";
      EXPECT_EQ(MenuSceneFixture::SaveBytes(), savedBefore);
    } else {
      EXPECT_EQ(shake, 0.0f);
    }
    // Then all is as it was: the control in its place, the balance in its colour, the message gone.
    f.Seconds(RefusalNotice::kHoldSec + RefusalNotice::kFadeSec);
    EXPECT_EQ(control->Get<dh::RectTransform>()->AnchoredPosition(), rest);
    if (balance) EXPECT_EQ(balance->Color(), ownColour);
    EXPECT_EQ(f.Menu().Notice->Shown(), "");
  }
}

// Taps in a row restart the message and never walk the control or the balance's colour
// away from where they belong.
TEST(MenuRefusal, RepeatedRefusalsKeepTheControlInPlaceAndTheMessageUp) {
  MenuSceneFixture f(Save([] { SaveDataManager::GasTanks = 0; }));
  f.Open();
  dh::SceneObject* play = f.Scene().Find("PlayButton");
  const glm::vec2 rest = play->Get<dh::RectTransform>()->AnchoredPosition();
  const glm::vec4 gasColour = f.Menu().GasText->Color();
  for (int i = 0; i < 4; ++i) {
    f.Tap(play);
    f.Seconds(0.8f);  // past the shake and the flash, inside the message's time
  }
  EXPECT_EQ(f.Menu().Notice->Shown(), "Not enough gas");
  EXPECT_EQ(dh::Audio::Recorder().Count("refuse"), 4);
  f.Tap(play);
  f.Frames(3);
  f.Tap(play);  // mid-shake, mid-flash
  f.Seconds(RefusalNotice::kHoldSec - 0.1f);
  EXPECT_EQ(f.Menu().Notice->Shown(), "Not enough gas")
      << "the last tap's message stays its whole time";
  f.Seconds(0.5f);
  EXPECT_EQ(f.Menu().Notice->Shown(), "");
  EXPECT_EQ(play->Get<dh::RectTransform>()->AnchoredPosition(), rest);
  EXPECT_EQ(f.Menu().GasText->Color(), gasColour);
  EXPECT_EQ(SaveDataManager::GasTanks, 0);
}
