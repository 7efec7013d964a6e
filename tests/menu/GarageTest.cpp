/*
 * Drives the car and weapon garage browsers inside a real menu scene. A test may hand the fixture
 * a save callback, which fills the SaveDataManager statics and commits them before the menu loads,
 * then opens the garage tab. From there it turns pages, buys and selects, either by calling the
 * browsers directly or by tapping their buttons. The results are read back from the shared
 * statics, the stored save, the widgets and the recorded sounds. Both browsers derive from
 * GarageBrowser, so several tests run the same checks over the two of them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "autoplay/BotHands.h"
#include "menu/CarHolderUI.h"
#include "menu/CarSelectorManager.h"
#include "menu/CarWeaponSelectorManager.h"
#include "menu/MenuSceneFixture.h"
#include "platform/ui/Image.h"
#include "platform/ui/PictureLibrary.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {

using Look = GarageBrowser::Look;

struct Garage : MenuSceneFixture {
  using MenuSceneFixture::MenuSceneFixture;
  CarSelectorManager& Cars() { return Find<CarSelectorManager>(); }
  CarWeaponSelectorManager& Weapons() { return Find<CarWeaponSelectorManager>(); }
  // The bars move to their values over time, so the wait at the end is part of opening: tests read
  // slider values straight after this call.
  void OpenGarage() {
    Open();
    OpenTab("GARAGE");
    Seconds(0.3f);
  }
};

// A save with coins (and optionally more) committed before the menu loads.
MenuSceneFixture::Setup WithCoins(int coins) {
  // The count is captured by value because the callback runs after WithCoins has returned.
  // CommitAll then writes the static to the store, from which the menu loads it.
  return {.save = [coins] {
    SaveDataManager::GoldCoins = coins;
    MenuSceneFixture::CommitAll();
  }};
}

}  // namespace

TEST(Garage, FreshSaveShowsEntryZeroOwnedAndSelected) {
  Garage g;
  g.OpenGarage();
  // The casts give the braced list one element type; two different derived pointers would not
  // deduce to a list the loop can walk.
  for (GarageBrowser* b :
       {static_cast<GarageBrowser*>(&g.Cars()), static_cast<GarageBrowser*>(&g.Weapons())}) {
    EXPECT_EQ(b->currentID, 0);
    EXPECT_EQ(b->ShownLook(), Look::OwnedSelected);
    EXPECT_TRUE(b->CheckMarkObject->ActiveSelf());
    EXPECT_FALSE(b->BuyButton->ActiveSelf());
  }
  // These lists hold entry ids, not counts: a fresh save owns the single entry 0 of each kind.
  EXPECT_EQ(SaveDataManager::OwnedCarsIDs, std::vector<int>{0});
  EXPECT_EQ(SaveDataManager::OwnedWeaponsIDs, std::vector<int>{0});
  // The bars have landed on entry 0's values.
  EXPECT_FLOAT_EQ(g.Cars().SpeedSlider->Value(), 0.55f);
  EXPECT_FLOAT_EQ(g.Weapons().AttackSlider->Value(), 0.3f);
}

TEST(Garage, PagingWrapsAndNeverChangesTheSelection) {
  Garage g(WithCoins(0));
  g.OpenGarage();
  CarSelectorManager& cars = g.Cars();
  const int last = cars.EntryCount() - 1;
  // Going left from entry 0 is the wrap: the index must become the last entry instead of -1.
  cars.ArrowLeft();
  EXPECT_EQ(cars.currentID, last);
  EXPECT_EQ(cars.ShownLook(), Look::NotOwned);
  // The button keeps the price text with its digit space, while ShownPrice is the number parsed
  // from it, so both are checked.
  EXPECT_EQ(cars.BuyButtonTextValue->GetText(), "12 000");
  EXPECT_EQ(cars.ShownPrice(), 12000);
  cars.ArrowRight();
  EXPECT_EQ(cars.currentID, 0);
  EXPECT_EQ(cars.ShownLook(), Look::OwnedSelected);
  // The browser has moved to the last car and back by now; only buying or selecting may change the
  // selected id.
  EXPECT_EQ(SaveDataManager::SelectedCarID, 0);
  // Rapid paging lands each bar on its page's value before the next page starts.
  cars.ArrowRight();
  cars.ArrowRight();
  // The two calls above run with no frame between them, from entry 0 to entry 2. The bar must
  // therefore end on entry 2's 0.9, not on a value left over from the skipped page.
  g.Seconds(0.3f);
  EXPECT_FLOAT_EQ(cars.HealthSlider->Value(), 0.9f);
}

// The armor bar is the car's own armor, the share of every hit it blocks in the run: 6, 12
// and 17 per cent over the 20 that fill the bar.
TEST(Garage, TheArmorBarShowsTheArmorTheCarTakesIntoTheRun) {
  Garage g;
  g.OpenGarage();
  CarSelectorManager& cars = g.Cars();
  // Each round waits for the bar to land before reading it, then turns the page. The third turn
  // wraps back to car 0, which is not read again.
  for (float armor : {0.3f, 0.6f, 0.85f}) {
    g.Seconds(0.3f);
    EXPECT_FLOAT_EQ(cars.ArmorSlider->Value(), armor) << "car " << cars.currentID;
    cars.ArrowRight();
  }
}

TEST(Garage, PriceTextsAreWholeNumbersOnceSpacesAreGone) {
  struct Case {
    const char* text;
    bool ok;
    int price;
  };
  // Spaces are dropped wherever they stand, so " 1 2 3 " gives 123. What remains must be digits
  // only and fit an int: an empty text, a letter, a decimal point and 99999999999, beyond the
  // 32-bit range, all fail.
  for (Case c : {Case{"5 000", true, 5000}, Case{"0", true, 0}, Case{" 1 2 3 ", true, 123},
                 Case{"12k", false, 0}, Case{"", false, 0}, Case{"   ", false, 0},
                 Case{"1.5", false, 0}, Case{"99999999999", false, 0}}) {
    // A failed parse is judged by its return value alone; the out value is compared only when
    // parsing succeeds.
    int price = -1;
    EXPECT_EQ(GarageBrowser::ParsePrice(c.text, price), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(price, c.price) << c.text;
    }
  }
}

TEST(Garage, NonNumberPriceKeepsThePreviousPriceAndText) {
  Garage g(WithCoins(0));
  g.OpenGarage();
  CarSelectorManager& cars = g.Cars();
  cars.ArrowRight();  // car 1: "5 000"
  CarHolderUI* car2 = cars.CarsObjects[2];
  // The text is changed while car 1 is on show, before the page turns to car 2, so the bad price
  // is met when that page is shown.
  car2->price = "soon";
  cars.ArrowRight();
  EXPECT_EQ(cars.ShownLook(), Look::NotOwned);
  // Parsing "soon" fails, so the number and the text both stay at car 1's 5000. They must stay
  // together, or the button would name one price and hold another.
  EXPECT_EQ(cars.ShownPrice(), 5000);
  EXPECT_EQ(cars.BuyButtonTextValue->GetText(), "5 000");
}

TEST(Garage, BuyingTakesExactlyThePriceOrIsRefused) {
  struct Case {
    int coins;
    bool bought;
  };
  // Car 1 costs 5000: the exact amount is enough and leaves 0, one coin less is refused.
  for (Case c : {Case{5000, true}, Case{4999, false}, Case{0, false}}) {
    SCOPED_TRACE(c.coins);
    // A new fixture for each case keeps the cases apart. Both refused cases expect exactly one
    // "refuse", so the sound counts have to start again from zero each time.
    Garage g(WithCoins(c.coins));
    g.OpenGarage();
    CarSelectorManager& cars = g.Cars();
    cars.ArrowRight();
    cars.BuyCar();
    if (c.bought) {
      EXPECT_EQ(SaveDataManager::GoldCoins, 0);
      EXPECT_EQ(SaveDataManager::OwnedCarsIDs, (std::vector<int>{0, 1}));
      EXPECT_EQ(SaveDataManager::SelectedCarID, 1);
      EXPECT_EQ(cars.ShownLook(), Look::OwnedSelected);
      // Reading the store as well as the statics proves that the purchase was committed at once,
      // with no separate save step.
      EXPECT_EQ(MenuSceneFixture::StoredInt("GoldCoins"), 0);
      EXPECT_EQ(MenuSceneFixture::StoredInt("SelectedCarID"), 1);
      EXPECT_EQ(g.Menu().GoldCoinsText->GetText(), "0");
      EXPECT_EQ(dh::Audio::Recorder().Count("purchase"), 1);
    } else {
      // A refusal must leave the balance, the owned list and the selection as they were, and be
      // heard once.
      EXPECT_EQ(SaveDataManager::GoldCoins, c.coins);
      EXPECT_EQ(SaveDataManager::OwnedCarsIDs, std::vector<int>{0});
      EXPECT_EQ(SaveDataManager::SelectedCarID, 0);
      EXPECT_EQ(cars.ShownLook(), Look::NotOwned);
      EXPECT_EQ(dh::Audio::Recorder().Count("refuse"), 1);
    }
    // Buying again (a stray call; the button is hidden) charges nothing.
    const int coins = SaveDataManager::GoldCoins;
    if (c.bought) {
      cars.BuyCar();
      EXPECT_EQ(SaveDataManager::GoldCoins, coins);
    }
  }
}

TEST(Garage, BuyingEntryThreeAppendsItAndSelectsIt) {
  Garage g({.save = [] {
    SaveDataManager::GoldCoins = 20000;
    // Owning 0 and 2 with 2 selected puts a gap at 1, so paging meets all three looks: selected at
    // 2, not owned at 1, owned but not selected at 0.
    SaveDataManager::OwnedWeaponsIDs = {0, 2};
    SaveDataManager::SelectedWeaponID = 2;
    MenuSceneFixture::CommitAll();
  }});
  g.OpenGarage();
  CarWeaponSelectorManager& w = g.Weapons();
  // The browser opens on the selected entry, not on entry 0.
  EXPECT_EQ(w.currentID, 2);
  w.ArrowLeft();
  EXPECT_EQ(w.ShownLook(), Look::NotOwned);
  w.ArrowLeft();
  EXPECT_EQ(w.ShownLook(), Look::OwnedNotSelected);  // owned, not selected
  w.ArrowRight();
  w.ArrowRight();
  w.ArrowRight();
  ASSERT_EQ(w.currentID, 3);
  w.BuyCar();
  // The new id goes to the end of the list. Entry 3 costs 15000, so 20000 coins leave 5000.
  EXPECT_EQ(SaveDataManager::OwnedWeaponsIDs, (std::vector<int>{0, 2, 3}));
  EXPECT_EQ(SaveDataManager::SelectedWeaponID, 3);
  EXPECT_EQ(SaveDataManager::GoldCoins, 5000);
  // An owned, unselected entry is chosen with the select prompt.
  w.ArrowLeft();
  EXPECT_EQ(w.ShownLook(), Look::OwnedNotSelected);
  w.Select();
  EXPECT_EQ(SaveDataManager::SelectedWeaponID, 2);
  EXPECT_EQ(MenuSceneFixture::StoredInt("SelectedWeaponID"), 2);
}

// An entry not owned is marked by a padlock badge below its name: the name stays readable
// (the word used to be drawn across it, "Twi LOCKED gun").
TEST(Garage, ALockedEntrysBadgeLiesBelowItsNameNotOverIt) {
  // With the first run completed and level 3 reached no tab is locked, so the garage can be opened
  // by a real tap.
  Garage g({.save = [] {
    SaveDataManager::TutorialCompleted = true;
    SaveDataManager::PlayerLevel = 3;
    MenuSceneFixture::CommitAll();
  }});
  g.Open();
  g.Tap("GARAGE");
  for (GarageBrowser* b :
       {static_cast<GarageBrowser*>(&g.Cars()), static_cast<GarageBrowser*>(&g.Weapons())}) {
    // The search is limited to this browser's own object, because both browsers have a child named
    // ArrowRight.
    g.Tap(BotHands::Find(g.Scene(), "ArrowRight", &b->GetObject()));
    ASSERT_EQ(b->ShownLook(), Look::NotOwned);
    dh::SceneObject* entry = nullptr;
    // Entries share one name, so the active one among them is the entry on show.
    for (dh::SceneObject* o : b->GetObject().Children().front()->Children())
      if (o->Name() == "Entry" && o->ActiveSelf()) entry = o;
    ASSERT_NE(entry, nullptr);
    const dh::SceneObject* name = entry->FindChild("Name");
    const dh::SceneObject* word = BotHands::Find(g.Scene(), "Lock", b->LockedObject);
    const dh::SceneObject* padlock = BotHands::Find(g.Scene(), "Padlock", b->LockedObject);
    ASSERT_TRUE(name && word && padlock);
    EXPECT_TRUE(word->ActiveInHierarchy() && padlock->ActiveInHierarchy());
    EXPECT_EQ(word->Get<dh::Text>()->GetText(), "LOCKED");
    EXPECT_EQ(dh::PictureLibrary::Get(padlock->Get<dh::Image>()->Picture())->shape,
              dh::PictureShape::Padlock);
    const dh::UIRect nameRect = name->Get<dh::RectTransform>()->CanvasRect();
    const dh::UIRect entryRect = entry->Get<dh::RectTransform>()->CanvasRect();
    for (const dh::SceneObject* part : {word, padlock}) {
      const dh::UIRect r = part->Get<dh::RectTransform>()->CanvasRect();
      // Canvas y grows upwards: lying below the name means that the badge's top edge is no higher
      // than the name's bottom edge. Touching edges are allowed.
      EXPECT_LE(r.Max().y, nameRect.min.y) << part->Name() << " reaches into the name";
      EXPECT_GE(r.min.y, entryRect.min.y) << part->Name() << " hangs below the entry";
    }
  }
}

// Beside each bar, the run's own number of the entry on show, and the page a player counts,
// as the arrows turn the pages.
TEST(Garage, TheStatsBesideTheBarsAreTheEntrysOwnNumbers) {
  struct Page {
    const char* page;
    const char* values[3];
  };
  struct Browser {
    const char* root;
    std::vector<Page> pages;
  };
  // The fourth CAR row repeats the first, which checks the wrap from the last page. The
  // multiplication sign is written as its two UTF-8 bytes, and the literal is split after them
  // because a hex escape would otherwise swallow the digit that follows.
  const Browser browsers[] = {
      {"CAR",
       {{"1 / 3", {"10", "100", "6%"}},
        {"2 / 3", {"9", "160", "12%"}},
        {"3 / 3", {"8", "240", "17%"}},
        {"1 / 3", {"10", "100", "6%"}}}},
      // Shots a second (one decimal unless whole), damage a hit times the shot's pellets or
      // grenades, range.
      {"WEAPON",
       {{"1 / 5", {"6.7/s", "25", "24 m"}},
        {"2 / 5",
         {"1.7/s",
          "18 \xC3\x97"
          "5",
          "18 m"}},
        {"3 / 5",
         {"1.1/s",
          "40 \xC3\x97"
          "3",
          "26 m"}},
        {"4 / 5",
         {"0.8/s",
          "55 \xC3\x97"
          "3",
          "30 m"}},
        {"5 / 5", {"4/s", "35", "28 m"}}}},
  };
  Garage g;
  g.OpenGarage();
  for (const Browser& b : browsers) {
    dh::SceneObject* root = g.Scene().Find(b.root);
    ASSERT_NE(root, nullptr);
    GarageBrowser& browser = std::string(b.root) == "CAR"
                                 ? static_cast<GarageBrowser&>(g.Cars())
                                 : static_cast<GarageBrowser&>(g.Weapons());
    for (std::size_t i = 0; i < b.pages.size(); ++i) {
      // The browser already stands on its first page, so the first round taps nothing.
      if (i > 0) g.Tap(root->FindChild("ArrowRight"));
      const Page& p = b.pages[i];
      EXPECT_EQ(browser.Text->GetText(), p.page) << b.root << " page " << i;
      for (int v = 0; v < 3; ++v)
        EXPECT_EQ(browser.ValueTexts[v]->GetText(), p.values[v])
            << b.root << " page " << i << " bar " << v;
    }
  }
  // Back a page from the first lands on the last.
  g.Tap(g.Scene().Find("CAR")->FindChild("ArrowLeft"));
  // The loop left the car browser on entry 0 again through its wrap row, so one tap to the left
  // reaches the third car and its 240 health.
  EXPECT_EQ(g.Cars().Text->GetText(), "3 / 3");
  EXPECT_EQ(g.Cars().ValueTexts[1]->GetText(), "240");
}
