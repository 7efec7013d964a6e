/*
 * Exercises the first-run guide's parts on an empty scene: the tab locks and picture animation of
 * UIAnimator, the item carrying and mounting of WeaponDragMount, and the button hover sound. Two
 * helper structs build the needed objects inside the fixture's scene and keep plain pointers to
 * them. Tests then feed the shared pointer input, step frames and look at the objects. Save state
 * and the sound recorder are shared by the whole process, so tests reset or clear them before
 * relying on them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/GameSounds.h"
#include "menu/ButtonHoverSFX.h"
#include "menu/UIAnimator.h"
#include "menu/WeaponDragMount.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "progress/SaveDataManager.h"
#include "support/EmptySceneFixture.h"

namespace {

// Lies outside the icon pictures 11 to 14 and the guide frames 1 to 3, so a locked icon cannot be
// mistaken for either.
constexpr dh::PictureId kLock = 99;

// A four-tab bar with icons 11..14 and a guide showing frames 1, 2, 3.
struct TabBar {
  // Runs parallel to the buttons: icons[i] is the child picture of the tab that carries
  // buttons[i]. The pointers are borrowed from the fixture's scene, so a TabBar must not be used
  // after its fixture is gone.
  std::vector<dh::Image*> icons;
  std::vector<dh::Button*> buttons;
  UIAnimator* guide = nullptr;
  dh::Image* frame = nullptr;

  explicit TabBar(EmptySceneFixture& f) {
    dh::SceneObject& canvas = f.Make("Canvas");
    canvas.Add<dh::Canvas>();
    for (int i = 0; i < 4; ++i) {
      dh::SceneObject& tab = f.Make("Tab", &canvas);
      tab.Add<dh::RectTransform>();
      tab.Add<dh::Image>();
      buttons.push_back(&tab.Add<dh::Button>());
      dh::SceneObject& icon = f.Make("Icon", &tab);
      icon.Add<dh::RectTransform>();
      icons.push_back(&icon.Add<dh::Image>(dh::ImageDef{.picture = dh::PictureId(11 + i)}));
    }
    dh::SceneObject& guideObj = f.Make("Guide", &canvas);
    // The guide stays inactive while its fields are filled in. Tests set the save state first and
    // activate it afterwards, so it starts with both in place.
    guideObj.SetActive(false);
    guideObj.Add<dh::RectTransform>();
    frame = &guideObj.Add<dh::Image>();
    guide = &guideObj.Add<UIAnimator>();
    guide->myImage = frame;
    guide->allSprites = {1, 2, 3};
    guide->LockIcon = kLock;
    guide->TabIcons = icons;
    guide->AllTabButtons = buttons;
  }
};

}  // namespace

TEST(Guide, TabLocksFollowTheFirstRunsEndAndLevelTwo) {
  struct Case {
    const char* what;
    bool tutorialCompleted;
    int level;
    bool guideShows;
    bool locked[4];
  };
  // The first run's end is decided first: until it is completed every tab is locked, whatever the
  // level. After that only level 2 locks anything, namely the first three tabs; levels 1 and 3
  // leave all four open.
  const Case cases[] = {
      {"fresh save", false, 1, true, {true, true, true, true}},
      {"first run's end still ahead at level 2", false, 2, true, {true, true, true, true}},
      {"level 2 after the first run", true, 2, false, {true, true, true, false}},
      {"level 3", true, 3, false, {false, false, false, false}},
      {"level 1 after a lost or given-up first run", true, 1, false, {false, false, false, false}},
  };
  for (const Case& c : cases) {
    EmptySceneFixture f;
    // The save data is static, so each case starts from defaults to keep the previous case's
    // values out.
    SaveDataManager::ResetToDefaults();
    SaveDataManager::TutorialCompleted = c.tutorialCompleted;
    SaveDataManager::PlayerLevel = c.level;
    TabBar bar(f);
    // Activation must follow the save values set above, since they decide the locks and whether
    // the guide stays on show.
    bar.guide->GetObject().SetActive(true);
    f.Frames(3);
    EXPECT_EQ(bar.guide->GetObject().ActiveSelf(), c.guideShows) << c.what;
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(bar.buttons[i]->Interactable(), !c.locked[i]) << c.what << " tab " << i;
      // At level 2 the last icon keeps its picture, as does the fourth button's tab.
      EXPECT_EQ(bar.icons[i]->Picture(), c.locked[i] ? kLock : dh::PictureId(11 + i))
          << c.what << " icon " << i;
    }
  }
  SaveDataManager::ResetToDefaults();
}

TEST(Guide, AnimationCyclesItsFramesEveryThreeHundredthsAndStopsWhenAsked) {
  EmptySceneFixture f;
  // Defaults are the fresh save, in which the guide stays active; otherwise there would be no
  // animation to watch.
  SaveDataManager::ResetToDefaults();
  TabBar bar(f);
  bar.guide->GetObject().SetActive(true);
  const float dt = 0.005f;
  std::vector<dh::PictureId> shown;
  std::vector<double> at;
  for (int i = 0; i < 200; ++i) {  // one second
    // A step of 0.03 s spans six of these frames, so the moment of a change is known to within one
    // frame.
    f.Frames(1, dt);
    if (shown.empty() || bar.frame->Picture() != shown.back()) {
      shown.push_back(bar.frame->Picture());
      at.push_back(dh::Time::time);
    }
  }
  // One second holds 1 / 0.03, about 33 changes; the bounds leave room for the starting picture
  // and for rounding to whole frames.
  ASSERT_GE(shown.size(), 30u);
  EXPECT_LE(shown.size(), 34u);
  for (std::size_t i = 1; i < shown.size(); ++i) {
    // Entry 0 is the picture seen before the first animation frame, so the cycle starts at index
    // 1: changes 1, 2, 3 and 4 show pictures 1, 2, 3 and 1.
    EXPECT_EQ(shown[i], dh::PictureId(1 + (i - 1) % 3)) << "change " << i;
    // The time of entry 0 is only that of the first sample, not of a change, so gaps are measured
    // from the second change on.
    if (i >= 2) {
      EXPECT_NEAR(at[i] - at[i - 1], 0.03, dt + 1e-4) << "change " << i;
    }
  }

  bar.guide->StopUIAnim();
  // Twenty frames are 0.1 s, well past the one 0.03 s step that may still be waiting.
  f.Frames(20, dt);  // the step already waiting still shows its frame, then nothing
  const dh::PictureId last = bar.frame->Picture();
  f.Frames(40, dt);
  EXPECT_EQ(bar.frame->Picture(), last);
  SaveDataManager::ResetToDefaults();
}

namespace {

// A guide with three slots, a hand, two item pictures and a car.
struct MountGuide {
  // All pointers are borrowed from the fixture's scene. The mount's three slot lists run parallel:
  // index i in each belongs to the same slot.
  WeaponDragMount* mount = nullptr;
  dh::RectTransform* hand = nullptr;
  std::vector<dh::RectTransform*> items;
  dh::SceneObject* car = nullptr;

  // The slot count is a parameter so that a test can run out of slots while items are still left
  // to pick.
  explicit MountGuide(EmptySceneFixture& f, int slots = 3) {
    const dh::SoundBank& bank = GameSounds::Bank();
    dh::SceneObject& canvas = f.Make("Canvas");
    canvas.Add<dh::Canvas>();
    dh::SceneObject& handObj = f.Make("HAND", &canvas);
    hand = &handObj.Add<dh::RectTransform>();
    // Four items stand in a row at x -300, -100, 100 and 300, all at y -600.
    for (int i = 0; i < 4; ++i) {
      dh::SceneObject& item = f.Make("Item", &canvas);
      items.push_back(&item.Add<dh::RectTransform>(
          dh::RectTransformDef{.anchoredPosition = {-300.0f + 200.0f * i, -600.0f}}));
    }
    car = &f.Make("Car", &canvas);
    car->Add<dh::RectTransform>();
    dh::SceneObject& guide = f.Make("WeaponDragMount");
    mount = &guide.Add<WeaponDragMount>();
    mount->HAND = hand;
    mount->car = car;
    // Mounting and picking use differently named clips, so the recorder can tell the two sounds
    // apart by name.
    mount->AsBuy =
        &f.Make("AsBuy").Add<dh::AudioSource>(dh::AudioSourceDef{.clip = bank.Clip("purchase")});
    mount->MarkClip = bank.Clip("click");
    for (int i = 0; i < slots; ++i) {
      mount->QuestioNMarks.push_back(&f.Make("QuestionMark"));
      // An empty slot shows its question mark and hides icon and weapon; mounting swaps all three.
      dh::SceneObject& icon = f.Make("SlotIcon");
      icon.SetActive(false);
      mount->Icons.push_back(&icon);
      dh::SceneObject& weapon = f.Make("SlotWeapon");
      weapon.SetActive(false);
      mount->Weapons.push_back(&weapon);
    }
  }
  // Down and up each get a frame of their own, so the mount sees the press before the release
  // arrives.
  void Press(EmptySceneFixture& f, glm::vec2 screen) {
    dh::Input::PointerDown(screen);
    f.Frames(1);
    dh::Input::PointerUp(screen);
    f.Frames(1);
  }
  // A slot counts only when all three of its objects have been swapped; a half-changed slot adds
  // 0.
  int Filled() const {
    int n = 0;
    for (std::size_t i = 0; i < mount->Icons.size(); ++i)
      n += mount->Icons[i]->ActiveSelf() && mount->Weapons[i]->ActiveSelf() &&
           !mount->QuestioNMarks[i]->ActiveSelf();
    return n;
  }
};

}  // namespace

TEST(Guide, HandCarriesThePickedItemAndAPressMountsItInTheNextSlot) {
  EmptySceneFixture f;
  dh::Audio::Recorder().Clear();
  MountGuide g(f);
  // This point puts the hand at the canvas origin, so later pointer moves can be read directly as
  // hand offsets.
  dh::Input::PointerMove({540.0f, 960.0f});
  f.Frames(1);
  EXPECT_NEAR(glm::length(g.hand->AnchoredPosition()), 0.0f, 1e-3f);

  g.mount->SetMyTarget(g.items[0]);
  EXPECT_EQ(dh::Audio::Recorder().Count("click"), 1);
  // The picture keeps its distance to the hand while carried.
  dh::Input::PointerMove({640.0f, 1060.0f});
  f.Frames(1);
  EXPECT_NEAR(g.hand->AnchoredPosition().x, 100.0f, 1e-3f);
  // The hand moved by 100 on both axes since the pick, so the item goes from (-300, -600) to
  // (-200, -500) instead of jumping to the hand.
  EXPECT_NEAR(g.items[0]->AnchoredPosition().x, -300.0f + 100.0f, 1e-3f);
  EXPECT_NEAR(g.items[0]->AnchoredPosition().y, -600.0f + 100.0f, 1e-3f);

  g.Press(f, {640.0f, 1060.0f});
  EXPECT_EQ(g.Filled(), 0) << "the picture shrinks first";
  bool jolted = false;
  for (int i = 0; i < 6; ++i) {
    f.Frames(1);
    // The jolt ends in the starting rotation, so it has to be caught while it runs. Two unit
    // quaternions describe the same rotation when their dot product is 1 or -1, hence the absolute
    // value; a smaller one means that the car is turned.
    jolted = jolted || std::abs(glm::dot(g.car->GetTransform().LocalRotation(),
                                         glm::quat(1, 0, 0, 0))) < 0.99999f;
  }
  EXPECT_EQ(g.items[0]->GetTransform().LocalScale(), glm::vec3(0.0f));
  EXPECT_EQ(g.Filled(), 1);
  EXPECT_EQ(g.mount->Target(), nullptr);
  EXPECT_EQ(dh::Audio::Recorder().Count("purchase"), 1);
  // Gives the jolt time to finish before the car is compared with its rest rotation.
  f.Frames(20);
  EXPECT_TRUE(jolted);
  EXPECT_LT(1.0f - std::abs(glm::dot(g.car->GetTransform().LocalRotation(), glm::quat(1, 0, 0, 0))),
            1e-6f)
      << "the jolt ends where it began";

  // A press without a picked item does nothing.
  g.Press(f, {500.0f, 500.0f});
  f.Frames(10);
  EXPECT_EQ(g.Filled(), 1);

  g.mount->SetMyTarget(g.items[1]);
  // The press lands elsewhere than the first one, yet fills slot 1: slots are taken in order, not
  // by where the pointer is.
  g.Press(f, {500.0f, 500.0f});
  f.Frames(10);
  EXPECT_EQ(g.Filled(), 2);
  EXPECT_TRUE(g.mount->Icons[1]->ActiveSelf());
  EXPECT_EQ(g.mount->NextSlot(), 2);
}

TEST(Guide, MountsStopAtTheLastSlotAndADoublePressMountsOnce) {
  EmptySceneFixture f;
  dh::Audio::Recorder().Clear();
  MountGuide g(f, 2);
  // Two presses while the first picture is still shrinking.
  g.mount->SetMyTarget(g.items[0]);
  dh::Input::PointerDown({100, 100});
  f.Frames(1);
  dh::Input::PointerUp({100, 100});
  // The second press arrives one frame after the first, while the item is still shrinking. If it
  // counted, the one item would fill both slots.
  dh::Input::PointerDown({100, 100});
  f.Frames(1);
  dh::Input::PointerUp({100, 100});
  f.Frames(12);
  EXPECT_EQ(g.mount->NextSlot(), 1);
  EXPECT_FALSE(g.mount->Icons[1]->ActiveSelf());

  g.mount->SetMyTarget(g.items[1]);
  g.Press(f, {100, 100});
  f.Frames(12);
  EXPECT_EQ(g.Filled(), 2);
  // Kept for comparison, so that the refused third mount is shown to add no sound.
  const int sounds = dh::Audio::Recorder().Count("purchase");

  // No slot left: the third item stays in the hand and nothing sounds or moves.
  g.mount->SetMyTarget(g.items[2]);
  g.Press(f, {100, 100});
  f.Frames(12);
  EXPECT_EQ(g.mount->NextSlot(), 2);
  // Full scale shows that the shrinking never began, not merely that no slot was filled.
  EXPECT_EQ(g.items[2]->GetTransform().LocalScale(), glm::vec3(1.0f));
  EXPECT_EQ(dh::Audio::Recorder().Count("purchase"), sounds);
}

TEST(Guide, HoverSoundWhenThePointerComesOverAButton) {
  EmptySceneFixture f;
  dh::Audio::Recorder().Clear();
  dh::SceneObject& canvas = f.Make("Canvas");
  canvas.Add<dh::Canvas>();
  dh::SceneObject& buttonObj = f.Make("Button", &canvas);
  buttonObj.Add<dh::RectTransform>(dh::RectTransformDef{.sizeDelta = {200, 100}});
  buttonObj.Add<dh::Image>();
  buttonObj.Add<dh::Button>();
  auto& hover = buttonObj.Add<ButtonHoverSFX>();
  hover.hoverSound = &f.Make("HoverAs").Add<dh::AudioSource>(
      dh::AudioSourceDef{.clip = GameSounds::Bank().Clip("click")});

  const glm::vec2 over{540, 960}, away{100, 100};
  // The pointer comes onto the button twice. Staying there for a second frame is no new arrival,
  // so five moves give two sounds.
  for (glm::vec2 p : {away, over, over, away, over}) {
    dh::Input::PointerMove(p);
    f.Frames(1);
  }
  EXPECT_EQ(dh::Audio::Recorder().Count("click"), 2);
  const dh::AudioPlayRecord* last = dh::Audio::Recorder().Last();
  ASSERT_NE(last, nullptr);
  // The pitch is held to a band around 1 and not to an exact value.
  EXPECT_GE(last->pitch, 0.9f);
  EXPECT_LE(last->pitch, 1.1f);

  // A press that comes onto the button (a touch) is no hover.
  dh::Input::PointerMove(away);
  f.Frames(1);
  // The pointer goes down off the button and is then dragged onto it, as a finger would be.
  // Neither the arrival nor the release over the button may sound.
  dh::Input::PointerDown(away);
  f.Frames(1);
  dh::Input::PointerMove(over);
  f.Frames(1);
  dh::Input::PointerUp(over);
  f.Frames(1);
  EXPECT_EQ(dh::Audio::Recorder().Count("click"), 2);

  // Without a sound source a hover must pass quietly. The pointer leaves first, so that coming
  // back is a real arrival.
  hover.hoverSound = nullptr;
  dh::Input::PointerMove(away);
  f.Frames(1);
  dh::Input::PointerMove(over);
  f.Frames(1);
  EXPECT_EQ(dh::Audio::Recorder().Count("click"), 2);
}
