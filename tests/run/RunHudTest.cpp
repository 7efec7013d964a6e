// The run's HUD as a first-time player reads it: which row the top bar shows, the wave
// banner, the puzzle's totals and tap hint, greyed buy controls, crowded health bars and the
// result panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards/AffordableLook.h"
#include "cards/CardData.h"
#include "cards/CardItemHolder.h"
#include "cards/Upgrade.h"
#include "game/GamePalette.h"
#include "puzzle/Multiplier.h"
#include "puzzle/PuzzleHud.h"
#include "puzzle/RoboArmController.h"
#include "run/CanvasWinLoseHolder.h"
#include "run/RunSceneFixture.h"
#include "run/TimeScaleManager.h"
#include "run/TopBarRows.h"
#include "run/WaveBanner.h"
#include "zombies/CanvasHPBARS_Manager.h"
#include "zombies/HPBAR.h"
#include "zombies/ZombieController.h"

#include "platform/audio/Audio.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIGroup.h"
#include "platform/ui/WorldText.h"

namespace {

void Tap(RunSceneFixture& f, glm::vec2 at) {
  dh::Input::PointerDown(at);
  f.Frames(1);
  dh::Input::PointerUp(at);
  f.Frames(1);
}

void TapObject(RunSceneFixture& f, const dh::SceneObject& o) {
  Tap(f, o.Get<dh::RectTransform>()->ScreenRect().Center());
}

dh::SceneObject& Named(RunSceneFixture& f, const char* name) {
  dh::SceneObject* o = f.Scene().Find(name);
  EXPECT_NE(o, nullptr) << name;
  return *o;
}

float GroupAlpha(RunSceneFixture& f, const char* name) {
  return Named(f, name).Get<dh::UIGroup>()->Alpha();
}

// Closes the offer on wave `wave` with the car standing: the wave places its zombies.
void StartWave(RunSceneFixture& f, int wave) {
  f.Gc().waveValue = wave;
  f.Gc().UpdateWaveCountUI();
  f.Car().speed = 0.0f;
  f.Gc().TurnOffUpgradesPanel();
  f.Seconds(0.3f);
}

// Every component of type T in the scene, in object order.
template <class T>
std::vector<T*> All(RunSceneFixture& f) {
  std::vector<T*> out;
  for (const auto& o : f.Scene().Objects())
    if (T* c = o->Get<T>()) out.push_back(c);
  return out;
}

std::string ChildText(RunSceneFixture& f, const char* parent, const char* child) {
  dh::SceneObject* o = Named(f, parent).FindChild(child);
  EXPECT_NE(o, nullptr) << parent << "/" << child;
  return o ? std::string(o->Get<dh::Text>()->GetText()) : std::string();
}

WaveBanner& Banner(RunSceneFixture& f) { return *Named(f, "WaveBanner").Get<WaveBanner>(); }

bool SameColour(glm::vec4 a, glm::vec4 b) {
  return glm::all(glm::lessThan(glm::abs(a - b), glm::vec4(1e-4f)));
}

}  // namespace

// While the car drives, the middle of the top bar is the distance to the next stop; while a
// wave attacks it counts the zombies still standing (never a "0m" over a full bar).
TEST(RunHud, TheTopBarShowsTheDistanceWhileDrivingAndTheZombiesLeftInAFight) {
  dh::Input::Reset();
  RunSceneFixture f;
  f.Seconds(3.0f);
  ASSERT_TRUE(f.Gc().isDrive);
  EXPECT_EQ(TopBarRows::Wanted(), TopBarRows::Row::Distance);
  EXPECT_FLOAT_EQ(GroupAlpha(f, "DistanceRow"), 1.0f);
  EXPECT_FLOAT_EQ(GroupAlpha(f, "FightRow"), 0.0f);

  f.Gc().isDrive = false;
  StartWave(f, 1);
  ASSERT_EQ(f.Gc().zombiesToKill, 6);
  EXPECT_EQ(TopBarRows::Wanted(), TopBarRows::Row::Fight);
  EXPECT_FLOAT_EQ(GroupAlpha(f, "DistanceRow"), 0.0f);
  EXPECT_FLOAT_EQ(GroupAlpha(f, "FightRow"), 1.0f);
  EXPECT_EQ(Named(f, "FightText").Get<dh::Text>()->GetText(), "6 ZOMBIES LEFT");

  // One zombie down: the count and the bar follow; the last one reads in the singular.
  struct Case {
    int left;
    const char* shown;
  };
  for (auto [left, shown] : {Case{5, "5 ZOMBIES LEFT"}, Case{1, "1 ZOMBIE LEFT"}}) {
    f.Gc().zombiesToKill = left;
    f.Frames(1);
    EXPECT_EQ(Named(f, "FightText").Get<dh::Text>()->GetText(), shown);
    EXPECT_FLOAT_EQ(Named(f, "FightSlider").Get<dh::Slider>()->Value(), left / 6.0f) << left;
  }
}

TEST(RunHud, TheWaveBannerNamesTheWaveTheLastWaveAndWhatComes) {
  struct Case {
    int wave, last;
    const char* title;
  };
  std::string out;
  for (auto [wave, last, title] :
       {Case{1, 5, "WAVE 1"}, Case{4, 5, "WAVE 4"}, Case{5, 5, "FINAL WAVE"},
        Case{15, 15, "FINAL WAVE"}, Case{14, 15, "WAVE 14"}}) {
    WaveBanner::TitleText(wave, last, out);
    EXPECT_EQ(out, title) << wave << "/" << last;
  }
  struct Parts {
    int bosses, minis, zombies;
    const char* shown;
  };
  for (auto [bosses, minis, zombies, shown] :
       {Parts{0, 0, 6, "6 ZOMBIES"}, Parts{1, 0, 10, "BOSS + 10 ZOMBIES"},
        Parts{0, 1, 11, "1 MINI-BOSS + 11 ZOMBIES"}, Parts{0, 4, 20, "4 MINI-BOSSES + 20 ZOMBIES"},
        Parts{2, 0, 1, "2 BOSSES + 1 ZOMBIE"}}) {
    WaveBanner::SubtitleText(bosses, minis, zombies, out);
    EXPECT_EQ(out, shown);
  }
  struct Note {
    bool last;
    int bosses, minis;
    const char* shown;
  };
  for (auto [last, bosses, minis, shown] :
       {Note{false, 0, 0, ""}, Note{false, 0, 1, "MINI-BOSS"}, Note{false, 0, 2, "MINI-BOSSES"},
        Note{true, 0, 0, "FINAL WAVE"}, Note{true, 1, 0, "FINAL WAVE \u00b7 BOSS"},
        Note{true, 0, 4, "FINAL WAVE \u00b7 MINI-BOSSES"}}) {
    WaveBanner::NoteText(last, bosses, minis, out);
    EXPECT_EQ(out, shown) << last << bosses << minis;
  }
}

// In the game: a wave is announced as it starts and the banner fades on game time; the last
// wave of level 1 is announced as the final one with its boss, and the HUD's lasting wave
// title turns the final colour (keeping its count).
TEST(RunHud, EachWaveIsAnnouncedTheLastOneWithItsBossAndTheBannerFades) {
  struct Case {
    int wave;
    const char *title, *subtitle, *lasting, *note;
    bool final;
  };
  for (auto [wave, titleText, subtitleText, lasting, noteText, final] :
       {Case{1, "WAVE 1", "6 ZOMBIES", "WAVE 1/5", "", false},
        Case{3, "WAVE 3", "8 ZOMBIES", "WAVE 3/5", "", false},
        Case{5, "FINAL WAVE", "BOSS + 10 ZOMBIES", "WAVE 5/5", "FINAL WAVE \u00b7 BOSS", true}}) {
    dh::Input::Reset();
    RunSceneFixture f;
    f.Frames(2);
    WaveBanner& banner = Banner(f);
    dh::Text& title = *Named(f, "BannerTitle").Get<dh::Text>();
    dh::Text& subtitle = *Named(f, "BannerSubtitle").Get<dh::Text>();
    EXPECT_FLOAT_EQ(GroupAlpha(f, "WaveBanner"), 0.0f) << "nothing before the wave";

    f.Gc().isDrive = false;
    StartWave(f, wave);
    f.Seconds(0.3f);  // popped in
    EXPECT_EQ(banner.AnnouncedWave(), wave);
    EXPECT_EQ(title.GetText(), titleText);
    EXPECT_EQ(subtitle.GetText(), subtitleText);
    EXPECT_FLOAT_EQ(GroupAlpha(f, "WaveBanner"), 1.0f) << wave;
    EXPECT_EQ(SameColour(title.Color(), banner.finalColor), final) << wave;
    EXPECT_EQ(SameColour(f.Gc().WaveTitleText->Color(), banner.finalColor), final) << wave;
    EXPECT_EQ(f.Gc().WaveTitleText->GetText(), lasting);
    EXPECT_FLOAT_EQ(f.Gc().CGWaveText->Alpha(), 1.0f) << "the lasting title stays in the fight";
    f.Seconds(banner.holdSec + banner.fadeSec);
    EXPECT_FLOAT_EQ(GroupAlpha(f, "WaveBanner"), 0.0f) << wave;
    EXPECT_FLOAT_EQ(f.Gc().CGWaveText->Alpha(), 1.0f) << wave;
    f.Seconds(1.0f);
    EXPECT_FLOAT_EQ(GroupAlpha(f, "WaveBanner"), 0.0f) << "announced once";
    dh::Text& note = *Named(f, "WaveNote").Get<dh::Text>();
    EXPECT_EQ(note.GetText(), noteText) << "the note stays through the fight";
    // The wave's zombies all killed: the note goes with the wave.
    while (f.Gc().WaveOn() && f.Gc().zombiesToKill > 0) f.Gc().CheckIfAllZombiesAreKilled();
    f.Frames(1);
    if (!f.Gc().HasRunEnded()) EXPECT_EQ(note.GetText(), "") << wave;
  }
  // A sixth wave brings mini-bosses: the note names them through the fight and goes with it.
  dh::Input::Reset();
  RunSceneFixture f(RunSceneFixture::Setup{.playerLevel = 2});
  f.Frames(2);
  f.Gc().isDrive = false;
  StartWave(f, 6);
  f.Seconds(0.3f);
  dh::Text& note = *Named(f, "WaveNote").Get<dh::Text>();
  EXPECT_EQ(note.GetText().substr(0, 9), "MINI-BOSS");
  EXPECT_NE(Named(f, "BannerSubtitle").Get<dh::Text>()->GetText().find("MINI-BOSS"),
            std::string::npos);
  while (f.Gc().WaveOn() && f.Gc().zombiesToKill > 0) f.Gc().CheckIfAllZombiesAreKilled();
  f.Frames(1);
  ASSERT_FALSE(f.Gc().HasRunEnded());
  EXPECT_EQ(note.GetText(), "") << "the note goes with its wave";
}

// The puzzle hides the top bar and the car's bars: the run's HP and balls show above the
// board, and "TAP TO DROP" shows exactly while the arm waits for the tap.
TEST(RunHud, ThePuzzleShowsTheRunsTotalsAndAsksForTheTapUntilItComes) {
  dh::Input::Reset();
  RunSceneFixture f;
  GameController& gc = f.Gc();
  f.Frames(2);
  EXPECT_FLOAT_EQ(GroupAlpha(f, "PuzzleTotals"), 0.0f);
  EXPECT_FLOAT_EQ(GroupAlpha(f, "TapHint"), 0.0f);
  gc.ballsCount = 37;
  ASSERT_TRUE(f.FramesUntil([&] { return gc.RoboArm && gc.RoboArm->isActive; }));
  f.Seconds(0.5f);
  ASSERT_TRUE(PuzzleHud::WaitingForTap());
  EXPECT_GT(GroupAlpha(f, "TapHint"), 0.7f);
  EXPECT_FLOAT_EQ(GroupAlpha(f, "PuzzleTotals"), 1.0f);
  EXPECT_EQ(ChildText(f, "PuzzleTotals", "BallsText"), "37");
  const std::string hp = std::to_string(f.Car().CarHP) + "/" + std::to_string(f.Car().CarMaxHP);
  EXPECT_EQ(ChildText(f, "PuzzleTotals", "HpText"), hp);
  // Over the board, between the arm and the gates: inside the screen's upper half.
  const glm::vec2 hint = Named(f, "TapHint").Get<dh::RectTransform>()->ScreenRect().Center();
  EXPECT_GT(hint.y, 960.0f);
  EXPECT_LT(hint.y, 1920.0f);

  Tap(f, {540.0f, 960.0f});
  EXPECT_FALSE(PuzzleHud::WaitingForTap());
  EXPECT_FLOAT_EQ(GroupAlpha(f, "TapHint"), 0.0f) << "gone with the tap";
  // The bucket's balls are added to the total shown while the board is still up.
  ASSERT_TRUE(f.FramesUntil([&] { return gc.ballsCount > 37; }, 20.0f));
  f.Frames(1);
  EXPECT_EQ(ChildText(f, "PuzzleTotals", "BallsText"), std::to_string(gc.ballsCount));
  ASSERT_TRUE(f.FramesUntil([&] { return gc.CG_Upgrades_Panels->GetObject().ActiveSelf(); }));
  f.Seconds(0.5f);
  EXPECT_FLOAT_EQ(GroupAlpha(f, "PuzzleTotals"), 0.0f) << "away with the board";
}

// Every gate shows the balls it made under its label, so an "x1" gate that adds one ball per
// ball visibly does something.
TEST(RunHud, AGateShowsTheBallsItMadeAndStartsEachPuzzleAtNothing) {
  dh::Input::Reset();
  RunSceneFixture f;
  GameController& gc = f.Gc();
  ASSERT_TRUE(f.FramesUntil([&] { return gc.RoboArm && gc.RoboArm->isActive; }));
  f.Seconds(0.3f);
  std::vector<Multiplier*> gates;
  for (Multiplier* m : All<Multiplier>(f))
    if (m->GetObject().ActiveInHierarchy()) gates.push_back(m);
  ASSERT_FALSE(gates.empty());
  for (Multiplier* m : gates) EXPECT_EQ(m->MadeText->GetText(), "") << "nothing made yet";
  Tap(f, {540.0f, 960.0f});
  ASSERT_TRUE(f.FramesUntil([&] { return gc.CG_Upgrades_Panels->GetObject().ActiveSelf(); }));
  int made = 0;
  for (Multiplier* m : gates) {
    if (m->ballsMade > 0) EXPECT_EQ(m->MadeText->GetText(), "+" + std::to_string(m->ballsMade));
    made += m->ballsMade;
  }
  EXPECT_GT(made, 0) << "the drop passed through a gate";
}

// A buy control greys while the balls fall short of its price, by the purchase's own test:
// one ball short is grey and refused on a tap, the exact price is lit and buys.
TEST(RunHud, BuyControlsGreyBelowTheirPriceAndLightAtExactlyIt) {
  dh::Input::Reset();
  RunSceneFixture f;
  GameController& gc = f.Gc();
  f.Frames(1);
  // The two free weapons taken, so the cards dealt next have prices; a free card shows FREE
  // with no ball icon, a priced one its number beside the icon.
  for (int pick = 0; pick < 2; ++pick) {
    gc.RandomizeUpgradeCards();
    ASSERT_EQ(gc.Cards.front()->myPrice, 0);
    EXPECT_EQ(gc.Cards.front()->PriceText->GetText(), "FREE");
    EXPECT_EQ(gc.Cards.front()->PriceIcon->Color().a, 0.0f);
    gc.AssignItemIconToLastFreeItemHolder(gc.Cards.front());
  }
  gc.RandomizeUpgradeCards();
  gc.CG_Upgrades_Panels->GetObject().SetActive(true);
  f.Seconds(2.0f);  // the scene's opening transition holds touches until it has faded
  CardItemHolder& card = *gc.Cards.front();
  const int price = card.myPrice;
  ASSERT_GT(price, 0);
  EXPECT_EQ(card.PriceIcon->Color().a, 1.0f);
  EXPECT_EQ(card.PriceText->GetText(), std::to_string(price));
  AffordableLook& cardLook = *card.GetObject().Get<AffordableLook>();
  AffordableLook& rerollLook = *Named(f, "RerollButton").Get<AffordableLook>();
  const int reroll = rerollLook.Price();
  ASSERT_EQ(reroll, 50);

  struct Case {
    int balls;
    bool card, reroll;
  };
  for (auto [balls, cardLit, rerollLit] :
       {Case{0, false, false}, Case{price - 1, false, false}, Case{price, true, false},
        Case{reroll - 1, true, false}, Case{reroll, true, true}, Case{reroll + 100, true, true}}) {
    gc.ballsCount = balls;
    f.Frames(1);
    EXPECT_EQ(cardLook.ShownAffordable(), cardLit) << balls;
    EXPECT_EQ(rerollLook.ShownAffordable(), rerollLit) << balls;
    EXPECT_EQ(SameColour(card.PriceText->Color(), GamePalette::kShort), !cardLit) << balls;
    EXPECT_TRUE(
        SameColour(cardLook.face->Color(), cardLit ? cardLook.faceColor : cardLook.shortFaceColor))
        << balls;
    EXPECT_TRUE(SameColour(rerollLook.face->Color(),
                           rerollLit ? rerollLook.faceColor : rerollLook.shortFaceColor))
        << balls;
  }

  // A tap one ball short is refused and leaves the card grey; at the price it buys.
  gc.ballsCount = price - 1;
  f.Frames(1);
  const int refusals = dh::Audio::Recorder().Count("refuse");
  TapObject(f, card.GetObject());
  EXPECT_EQ(dh::Audio::Recorder().Count("refuse"), refusals + 1);
  EXPECT_EQ(gc.cardsBought.size(), 2u);
  EXPECT_FALSE(cardLook.ShownAffordable());
  gc.ballsCount = price;
  f.Frames(1);
  EXPECT_TRUE(cardLook.ShownAffordable());
  TapObject(f, card.GetObject());
  EXPECT_EQ(gc.cardsBought.size(), 3u);
  EXPECT_EQ(gc.ballsCount, 0);
}

// Two zombies one behind the other: the nearer one's bar stays whole and the one it covers
// fades back; apart, both are whole.
TEST(RunHud, AHealthBarCoveredByANearerOneFadesBack) {
  dh::Input::Reset();
  RunSceneFixture f;
  f.Gc().isDrive = false;
  StartWave(f, 1);
  const auto& wave = f.Gc().WaveZombies();
  ASSERT_GE(wave.size(), 2u);
  ZombieController& near = *wave[0];
  ZombieController& far = *wave[1];
  CanvasHPBARS_Manager& bars = *CanvasHPBARS_Manager::Instance;
  bars.AssignHealthBar(&near);
  bars.AssignHealthBar(&far);
  ASSERT_TRUE(near.DoIHaveHealthBar() && far.DoIHaveHealthBar());
  const glm::vec3 car = f.Car().GetTransform().Position();
  struct Case {
    const char* what;
    glm::vec3 nearAt, farAt;
    bool farCovered;
  };
  for (auto [what, nearAt, farAt, farCovered] :
       {Case{"one behind the other", car + glm::vec3(20, 0, 0), car + glm::vec3(21, 0, 0), true},
        Case{"side by side", car + glm::vec3(20, 0, -6), car + glm::vec3(21, 0, 6), false}}) {
    near.GetTransform().SetPosition(nearAt);
    far.GetTransform().SetPosition(farAt);
    bars.OnFrame();
    HPBAR& nearBar = *near.AssignedHPBAR;
    HPBAR& farBar = *far.AssignedHPBAR;
    EXPECT_FALSE(nearBar.Covered()) << what;
    EXPECT_EQ(farBar.Covered(), farCovered) << what;
    EXPECT_FLOAT_EQ(farBar.myGroup->Alpha(), farCovered ? bars.overlapAlpha : 1.0f) << what;
    EXPECT_FLOAT_EQ(nearBar.myGroup->Alpha(), 1.0f) << what;
  }
}

// Given up, the panel says what the run ended without; every ending has one button.
TEST(RunHud, TheResultPanelHasOneButtonAndGivingUpSaysWhatWasLost) {
  std::string out;
  CanvasWinLoseHolder::GaveUpLines(3, 15, out);
  EXPECT_EQ(out,
            "You gave up on wave 3 of 15.\nThis run earns no coins,\nno gas and no experience.");

  dh::Input::Reset();
  RunSceneFixture f;
  f.Seconds(2.0f);
  TapObject(f, Named(f, "PauseButton"));
  TapObject(f, Named(f, "GiveUpButton"));
  f.Frames(30);  // real time: the game stands paused
  CanvasWinLoseHolder& panel = *f.Gc().CanvasHolder;
  ASSERT_TRUE(panel.GaveUpNote->ActiveInHierarchy());
  EXPECT_EQ(panel.GaveUpText->GetText(),
            "You gave up on wave 1 of 5.\nThis run earns no coins,\nno gas and no experience.");
  int buttons = 0;
  for (dh::Button* b : All<dh::Button>(f))
    if (b->GetObject().ActiveInHierarchy() &&
        b->GetObject().IsChildOf(f.Gc().CG_CanvasHolder->GetObject()))
      ++buttons;
  EXPECT_EQ(buttons, 1) << "CONTINUE alone";
}

// The pause and fast-forward buttons sit beside the board, never over its left wall, on the
// reference screen and on a taller phone.
TEST(RunHud, ThePauseAndSpeedButtonsClearTheBoardsWall) {
  struct Case {
    int width, height;
  };
  for (auto [width, height] : {Case{1080, 1920}, Case{1080, 2400}, Case{1080, 2520}}) {
    dh::Input::Reset();
    RunSceneFixture f;
    dh::Screen::SetResolution(width, height);
    GameController& gc = f.Gc();
    ASSERT_TRUE(f.FramesUntil([&] { return gc.RoboArm && gc.RoboArm->isActive; }));
    f.Seconds(0.5f);
    const dh::Camera& cam = *gc.CameraObject2D->Get<dh::Camera>();
    const dh::SceneObject& wall = Named(f, "WallLeft");
    // The wall's outer face, at the height of each button.
    const glm::vec3 centre = wall.GetTransform().Position();
    const float outer = centre.x - wall.Get<dh::MeshRenderer>()->Size().x * 0.5f;
    for (const char* name : {"PauseButton", "ForwardButton"}) {
      const dh::UIRect button = Named(f, name).Get<dh::RectTransform>()->ScreenRect();
      const glm::vec3 wallAt = cam.WorldToScreenPoint({outer, centre.y, centre.z});
      EXPECT_LT(button.Max().x, wallAt.x) << name << " at " << width << "x" << height;
    }
  }
}
