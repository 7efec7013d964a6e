/*
 * Checks the settings screen in a running menu scene: the quality and frame-rate tables, the
 * defaults of a fresh save, the toggles and their looks, persistence between two starts, and the
 * SDK start-up flag. Scene tests build a MenuSceneFixture, call Open, and then reach the manager
 * through Settings(). Results are mostly read back from process-wide state such as dh::Screen,
 * dh::RenderQuality and SaveDataManager, while ExpectKnob compares a toggle's drawn parts with the
 * expected state.
 */
#include <gtest/gtest.h>

#include "menu/MenuSceneFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/RenderQuality.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/TempFolder.h"

namespace {

// Needs an opened fixture, since both the menu instance and the found component are dereferenced
// unchecked. The reference belongs to the current scene, so fetch it again after opening another
// fixture.
SettingsManager& Settings() {
  return *MainMenuManager::Instance->GetScene().FindComponent<SettingsManager>();
}

// The marker is the button's first child, so child order matters here; a null button counts as
// unmarked.
bool MarkerOn(dh::Button* b) { return b && b->GetObject().Child(0)->ActiveSelf(); }

// The knob where the setting puts it, and the track says the same: green behind "ON", dark
// behind "OFF", the word on the side the knob left.
void ExpectKnob(dh::Button* toggle, bool on) {
  dh::Image* knob = SettingsManager::KnobOf(toggle);
  // A failed ASSERT leaves only this helper; the calling test carries on.
  ASSERT_NE(knob, nullptr);
  // Comparing the two booleans checks both directions: pure white when on, and some other colour
  // when off.
  EXPECT_EQ(knob->Color() == glm::vec4(1.0f), on);
  EXPECT_FLOAT_EQ(knob->GetObject().Get<dh::RectTransform>()->AnchoredPosition().x,
                  on ? 39.7f : -39.7f);
  const SettingsManager& s = Settings();
  const glm::vec4 track = toggle->GetObject().Get<dh::Image>()->Color();
  EXPECT_EQ(track, on ? s.EnabledTrackColor : s.DisabledTrackColor) << toggle->GetObject().Name();
  dh::SceneObject* word = toggle->GetObject().FindChild("State");
  ASSERT_NE(word, nullptr);
  EXPECT_EQ(word->Get<dh::Text>()->GetText(), on ? "ON" : "OFF");
  EXPECT_FLOAT_EQ(word->Get<dh::RectTransform>()->AnchoredPosition().x, on ? -39.7f : 39.7f);
}

}  // namespace

TEST(Settings, QualityLevelsDivideTheNativeSize) {
  struct Case {
    int id;
    bool level;
    int w, h;
  };
  // The divisors are 1.6, 1.4, 1.2 and 1 for IDs 0, 1, 2 and 5. For ID 1, 1080 / 1.4 = 771.4 and
  // 2400 / 1.4 = 1714.3, giving 771 x 1714. IDs 3 and -1 are no levels, so their sizes go
  // unchecked.
  for (Case c : {Case{0, true, 675, 1500}, Case{1, true, 771, 1714}, Case{2, true, 900, 2000},
                 Case{5, true, 1080, 2400}, Case{3, false, 0, 0}, Case{-1, false, 0, 0}}) {
    int w = 0, h = 0;
    EXPECT_EQ(SettingsManager::ResolutionFor(c.id, 1080, 2400, w, h), c.level) << c.id;
    if (c.level) {
      EXPECT_EQ(glm::ivec2(w, h), glm::ivec2(c.w, c.h)) << c.id;
    }
  }
  EXPECT_EQ(SettingsManager::FrameRateFor(1), 60);
  EXPECT_EQ(SettingsManager::FrameRateFor(4), 0);
}

TEST(Settings, FreshSaveDefaultsAreApplied) {
  MenuSceneFixture f({.menuTab = "settings"});
  f.Open();
  SettingsManager& s = Settings();
  // Quality 1 is the default, so the 1080 x 1920 screen is divided by 1.4: 771.4 x 1371.4 becomes
  // 771 x 1371.
  EXPECT_EQ(glm::ivec2(dh::Screen::width, dh::Screen::height), glm::ivec2(771, 1371));
  // The saved width stays native, not the reduced 771.
  EXPECT_EQ(SaveDataManager::ScreenWidth, 1080);
  EXPECT_EQ(dh::Screen::targetFrameRate, 60);
  EXPECT_TRUE(MarkerOn(s.QualityToggles[1]));
  EXPECT_FALSE(MarkerOn(s.QualityToggles[0]));
  EXPECT_TRUE(MarkerOn(s.FPS_Toggles[1]));
  for (dh::Button* t : {s.Music, s.Sound, s.Vibration}) ExpectKnob(t, true);
  EXPECT_TRUE(s.MusicAudioSource->Enabled());
}

TEST(Settings, VeryHighAfterLowRestoresTheNativeSize) {
  MenuSceneFixture f;
  f.Open();
  Settings().SetQuality(0);
  f.Seconds(0.1f);
  EXPECT_EQ(glm::ivec2(dh::Screen::width, dh::Screen::height), glm::ivec2(675, 1200));
  EXPECT_FALSE(dh::RenderQuality::shadows);
  EXPECT_FALSE(dh::RenderQuality::smoothEdges);
  EXPECT_EQ(dh::RenderQuality::pointLights, 1);
  EXPECT_EQ(dh::RenderQuality::groundGrain, 1);
  EXPECT_FALSE(dh::RenderQuality::rimLight);
  Settings().SetQuality(2);
  f.Seconds(0.1f);
  EXPECT_TRUE(dh::RenderQuality::shadows);
  EXPECT_FALSE(dh::RenderQuality::smoothEdges);
  EXPECT_EQ(dh::RenderQuality::pointLights, 4);
  EXPECT_TRUE(dh::RenderQuality::rimLight);
  // The size must come from the native one: dividing the current 900 x 1600 of level 2 by 1 would
  // leave it reduced.
  Settings().SetQuality(5);
  f.Seconds(0.1f);
  EXPECT_EQ(glm::ivec2(dh::Screen::width, dh::Screen::height), glm::ivec2(1080, 1920));
  EXPECT_TRUE(dh::RenderQuality::shadows);
  EXPECT_TRUE(dh::RenderQuality::smoothEdges);
  EXPECT_EQ(dh::RenderQuality::pointLights, 4);
  EXPECT_EQ(dh::RenderQuality::groundGrain, 2);
  EXPECT_EQ(MenuSceneFixture::StoredInt("Quality_ID"), 5);
  // An ID outside the table changes nothing.
  Settings().SetQuality(3);
  Settings().SetFPS(7);
  f.Seconds(0.1f);
  EXPECT_EQ(SaveDataManager::Quality_ID, 5);
  EXPECT_EQ(SaveDataManager::FPS_ID, 1);
  EXPECT_EQ(dh::Screen::width, 1080);
}

TEST(Settings, EachChoiceIsSavedAndAppliedAgainAtTheNextStart) {
  // Declared outside the inner block so that the copied save outlives the first fixture.
  TempFolder kept("settings");
  const std::filesystem::path keep = kept.path / "GameData.json";
  {
    MenuSceneFixture f({.menuTab = "settings"});
    f.Open();
    SettingsManager& s = Settings();
    // A fresh save has all three toggles on, so one click each turns them off.
    s.Music->InvokeClick();
    s.Sound->InvokeClick();
    s.Vibration->InvokeClick();
    s.FPS_Toggles[0]->InvokeClick();
    EXPECT_EQ(dh::Screen::targetFrameRate, 30);
    EXPECT_FALSE(s.MusicAudioSource->Enabled());
    EXPECT_FLOAT_EQ(dh::AudioListener::Volume(), 0.0f);
    for (dh::Button* t : {s.Music, s.Sound, s.Vibration}) ExpectKnob(t, false);
    // Copied while the first fixture is still alive, straight after the clicks, so the file must
    // already hold every choice.
    std::filesystem::copy_file(MenuSceneFixture::SaveFile(), keep,
                               std::filesystem::copy_options::overwrite_existing);
  }
  MenuSceneFixture f({.save = [keep] {
    std::filesystem::create_directories(MenuSceneFixture::SaveFile().parent_path());
    // Without an overwrite option copy_file throws if the target exists, so the second fixture has
    // to begin with no save file in place.
    std::filesystem::copy_file(keep, MenuSceneFixture::SaveFile());
  }});

  f.Open();
  SettingsManager& s = Settings();
  EXPECT_FALSE(SaveDataManager::isMusicOn);
  EXPECT_FALSE(SaveDataManager::isSoundOn);
  EXPECT_FALSE(SaveDataManager::isVibrationOn);
  EXPECT_EQ(dh::Screen::targetFrameRate, 30);
  EXPECT_FLOAT_EQ(dh::AudioListener::Volume(), 0.0f);
  EXPECT_FALSE(s.MusicAudioSource->Enabled());
  for (dh::Button* t : {s.Music, s.Sound, s.Vibration}) ExpectKnob(t, false);
  // One click from the loaded "off" must bring the volume back, which shows that the toggle works
  // from the restored value.
  s.Sound->InvokeClick();
  EXPECT_FLOAT_EQ(dh::AudioListener::Volume(), 1.0f);
}

TEST(Settings, EachTapTurnsAToggleAndItsLookTogether) {
  MenuSceneFixture f({.menuTab = "settings"});
  f.Open();
  SettingsManager& s = Settings();
  for (dh::Button* t : {s.Music, s.Sound, s.Vibration}) {
    // The first tap turns the default "on" to off. Three taps leave each toggle off, which the
    // single Music tap below relies on.
    for (bool on : {false, true, false}) {
      f.Tap(&t->GetObject());
      ExpectKnob(t, on);
    }
  }
  // One toggle's taps leave the others' looks alone.
  f.Tap(&s.Music->GetObject());
  ExpectKnob(s.Music, true);
  ExpectKnob(s.Sound, false);
}

TEST(Settings, OnlyASuccessfulSdkStartUpSetsTheFlag) {
  struct Case {
    dh::SdkMode mode;
    bool initialized;
    bool logged;
  };
  // The successful case comes first, so the later ones also show that a flag left true by an
  // earlier start doesn't carry over.
  for (Case c : {Case{dh::SdkMode::Ok, true, false}, Case{dh::SdkMode::None, false, false},
                 Case{dh::SdkMode::Error, false, true}}) {
    // Created before the fixture so that it is already capturing when the menu starts up.
    dh::LogCapture log;
    MenuSceneFixture f({.sdk = c.mode});
    f.Open();
    EXPECT_EQ(SettingsManager::IsMorvaneInitialized, c.initialized);
    EXPECT_EQ(log.Contains("Morvane initialization failed with an error."), c.logged);
  }
}
