#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "autoplay/RunEndTaps.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Input.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/save/SaveStore.h"
#include "platform/sdk/Morvane.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenTransition.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIGroup.h"
#include "progress/SaveManager.h"
#include "run/CanvasWinLoseHolder.h"
#include "run/ForwardSpeedLook.h"
#include "run/RunEndReport.h"
#include "run/RunOutcome.h"
#include "run/RunSceneFixture.h"
#include "run/TimeScaleManager.h"
#include "scenes/ContentError.h"
#include "scenes/TransitionBuild.h"
#include "settings/SettingsManager.h"
#include "settings/TransitionManager.h"
#include "support/Program.h"

using nlohmann::json;

namespace {

// A stand-in for the menu: the save store and the transition, as scene 0 holds them.
void BuildStandInMenu(dh::SceneBuild& build) {
  build.AddSlice([](dh::Scene& s) { s.CreateObject("SaveManager").Add<SaveManager>(); });
  build.AddSlice([](dh::Scene& s) { BuildTransition(s); });
}

// The run scene with a scene 0 to go back to, and the local SDK started.
struct RunEnd : RunSceneFixture {
  // The base constructor has already loaded the run scene here. The recorder is cleared after
  // that, so Played() leaves out sounds from the load, and scene 0 is registered before a test can
  // leave the run.
  explicit RunEnd(Setup setup = {}) : RunSceneFixture(setup) {
    engine->Scenes().Register(0, "Menu", BuildStandInMenu);
    StartSdk(dh::SdkMode::Ok);
    RunOutcome::Reset();
    dh::Audio::Recorder().Clear();
    Frames(1);
  }
  // Runs before the base destructor, so the engine still exists here. The time scale and the SDK
  // flag are static and would otherwise carry over into the next test.
  ~RunEnd() {
    dh::Time::timeScale = 1.0f;
    dh::Morvane::Reset();
    SettingsManager::IsMorvaneInitialized = false;
  }
  // The settings screen keeps the SDK's start-up answer.
  void StartSdk(dh::SdkMode mode) {
    // A test may call this again to swap the mode the constructor chose; the flag is true for Ok
    // alone.
    dh::Morvane::Init(dataDir, mode);
    SettingsManager::IsMorvaneInitialized = mode == dh::SdkMode::Ok;
  }

  CanvasWinLoseHolder& Panel() { return *Gc().CanvasHolder; }
  TimeScaleManager& Tsm() { return *TimeScaleManager::Current; }
  bool InMenu() { return engine->ActiveScene()->BuildIndex() == 0; }
  // Real-time frames: they run on while the game is paused.
  void RealSeconds(float s) {
    for (int i = 0; i < int(s / kDt + 0.5f); ++i) Frames(1);
  }
  dh::SceneObject* Find(const char* name) {
    for (const auto& o : Scene().Objects())
      if (o->Name() == name) return o.get();
    return nullptr;
  }
  // A finger pressed and lifted on the middle of the named object's rectangle, through the
  // touch path; false if the object is not on screen.
  bool TapOn(const char* name) {
    dh::SceneObject* o = Find(name);
    if (!o || !o->ActiveInHierarchy()) return false;
    const glm::vec2 at = o->Get<dh::RectTransform>()->ScreenRect().Center();
    dh::Input::PointerDown(at);
    Frames(1);
    dh::Input::PointerUp(at);
    Frames(1);
    return true;
  }
  void RunUntilMenu(int maxFrames = 600) {
    for (int i = 0; i < maxFrames && !InMenu(); ++i) Frames(1);
  }
  // The stored save, decrypted.
  json Saved() {
    std::string text;
    EXPECT_EQ(dh::SaveStore::DecodeRoot(SaveManager::kRoot, SaveManager::StoreSettings(), text, 0),
              dh::SaveStatus::Ok);
    return json::parse(text);
  }
  std::vector<json> SdkEvents(const std::string& name) {
    std::vector<json> out;
    std::ifstream in(dh::Morvane::EventsFile());
    for (std::string line; std::getline(in, line);) {
      json e = json::parse(line);
      if (e["event"] == name) out.push_back(e);
    }
    return out;
  }
  void StartOfRecord() { SaveManager::SaveSpendables(), SaveManager::SaveTutorial(); }
  // The plays of `clip` since the fixture started, in order.
  std::vector<dh::AudioPlayRecord> Played(const std::string& clip) {
    std::vector<dh::AudioPlayRecord> out;
    for (const auto& r : dh::Audio::Recorder().Records())
      if (r.clip == clip) out.push_back(r);
    return out;
  }
};

}  // namespace

TEST(RunEnd, ALevelOneWinLevelsUpPaysAndSavesThenReportsTheNewLevelOnLeaving) {
  for (unsigned seed : {1u, 2u, 3u}) {
    RunEnd f({.seed = seed, .record = [] { SaveDataManager::GoldCoins = 100; }});
    f.Gc().ShowYouWin();
    // In the record and saved before the panel shows.
    EXPECT_EQ(SaveDataManager::PlayerLevel, 2);
    EXPECT_EQ(SaveDataManager::GasTanks, 12);
    EXPECT_TRUE(SaveDataManager::ShowRewardAnimationAtStart);
    const int coins = SaveDataManager::GoldCoins - 100;
    EXPECT_GE(coins, 1250);
    EXPECT_LE(coins, 2499);
    json saved = f.Saved();
    EXPECT_EQ(saved["PlayerLevel"], 2);
    EXPECT_EQ(saved["GoldCoins"], 100 + coins);
    EXPECT_EQ(saved["GasTanks"], 12);
    // A won first run ends the first run as a lost one does (the menu's tab locks).
    EXPECT_TRUE(SaveDataManager::TutorialCompleted);
    EXPECT_EQ(saved["TutorialCompleted"], true);
    EXPECT_FALSE(f.Gc().CG_CanvasHolder->GetObject().ActiveSelf());
    EXPECT_EQ(f.Panel().LevelText->GetText(), "2");
    EXPECT_EQ(f.Panel().Item01_Value->GetText(), std::to_string(coins));
    EXPECT_EQ(f.Panel().Item02_Value->GetText(), "10");

    // The panel fades in after 0.5 s; the menu button works 0.3 s later.
    f.Seconds(0.55f);
    EXPECT_TRUE(f.Gc().CG_CanvasHolder->GetObject().ActiveSelf());
    EXPECT_TRUE(f.Panel().LevelUp->ActiveSelf());
    EXPECT_TRUE(f.Panel().MissionComplete->ActiveSelf());
    EXPECT_FALSE(f.Panel().DefeatHUD->ActiveSelf());
    EXPECT_FALSE(f.Gc().canLoadMenu);
    EXPECT_EQ(f.Played("win").size(), 1u);
    f.Seconds(0.3f);
    EXPECT_TRUE(f.Gc().canLoadMenu);
    EXPECT_EQ(f.Gc().Cam3D->CullingMask(), dh::Layers::MaskOf("UI"));
    // The win sound fades out over 2 s from the panel's showing.
    f.Seconds(1.0f);
    EXPECT_NEAR(f.Panel().WinAS->Volume(), 1.0f - 1.35f / 2.0f, 0.03f);
    f.Seconds(1.0f);
    EXPECT_FLOAT_EQ(f.Panel().WinAS->Volume(), 0.0f);

    f.Gc().LoadMainMenu();
    std::vector<json> finished = f.SdkEvents("game_finished");
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0]["args"]["completed"], true);
    EXPECT_EQ(finished[0]["args"]["score"], 2.0);
    f.RunUntilMenu();
    EXPECT_TRUE(f.InMenu());
    EXPECT_EQ(std::string(RunOutcome::result), "win");
    EXPECT_TRUE(RunOutcome::rewardSaved);
  }
}

TEST(RunEnd, ALossPaysCoinsAndOneGasKeepsTheLevelAndCompletesTheTutorial) {
  RunEnd f({.playerLevel = 3});
  f.Gc().ShowYouLose();
  // The record starts with no coins, so the whole balance is the payout.
  const int coins = SaveDataManager::GoldCoins;
  EXPECT_GE(coins, 500);
  EXPECT_LE(coins, 1249);
  // The 2 starting tanks plus the one a loss pays.
  EXPECT_EQ(SaveDataManager::GasTanks, 3);
  EXPECT_EQ(SaveDataManager::PlayerLevel, 3);
  EXPECT_TRUE(SaveDataManager::TutorialCompleted);
  json saved = f.Saved();
  EXPECT_EQ(saved["GoldCoins"], coins);
  EXPECT_EQ(saved["GasTanks"], 3);
  EXPECT_EQ(saved["PlayerLevel"], 3);
  EXPECT_EQ(saved["TutorialCompleted"], true);
  EXPECT_EQ(f.Panel().Item03_Value->GetText(), "0 XP");
  EXPECT_TRUE(f.Gc().AsExplosion->GetObject().ActiveSelf());

  // The car burns for 2 s before the panel; the button works 2.3 s after the loss.
  f.Seconds(1.9f);
  EXPECT_FALSE(f.Gc().CG_CanvasHolder->GetObject().ActiveSelf());
  // Brings the time to 2.1 s: the panel is up, the button is not ready before 2.3 s.
  f.Seconds(0.2f);
  EXPECT_TRUE(f.Panel().DefeatHUD->ActiveSelf());
  EXPECT_TRUE(f.Panel().LoseDoubleReward->ActiveInHierarchy());
  EXPECT_FALSE(f.Gc().canLoadMenu);
  ASSERT_EQ(f.Played("defeat").size(), 1u);
  EXPECT_FLOAT_EQ(f.Played("defeat")[0].volume, 1.0f);
  EXPECT_TRUE(f.Played("win").empty());
  // The rows pop in from 0.5 s after the banner, one after another.
  f.Seconds(0.25f);
  EXPECT_TRUE(f.Gc().canLoadMenu);
  // At 2.35 s the panel has been up for 0.35 s, short of the 0.5 s at which the first row starts.
  EXPECT_FALSE(f.Panel().Item01->GetObject().ActiveSelf());
  f.Seconds(0.4f);
  EXPECT_TRUE(f.Panel().Item03->GetObject().ActiveSelf());
  // At 2.75 s the three rows are on their way in; the first began earlier, so it is more opaque
  // than the third.
  EXPECT_GT(f.Panel().Item01->Alpha(), f.Panel().Item03->Alpha());
  f.Seconds(1.0f);
  for (dh::UIGroup* row : {f.Panel().Item01, f.Panel().Item02, f.Panel().Item03}) {
    EXPECT_FLOAT_EQ(row->Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(row->GetTransform().LocalScale().x, 1.0f);
  }
}

TEST(RunEnd, GivingUpWhilePausedGrantsNothingAndShowsThePanelOnRealTime) {
  RunEnd f;
  f.StartOfRecord();
  // Only the end of the first run is saved (the menu's tab locks).
  json before = f.Saved();
  ASSERT_EQ(before["TutorialCompleted"], false);
  before["TutorialCompleted"] = true;
  f.Tsm().PauseGame();
  f.Tsm().GoToMenu();
  EXPECT_EQ(dh::Time::timeScale, 0.0f);
  f.RealSeconds(0.35f);
  EXPECT_FLOAT_EQ(f.Gc().CG_CanvasHolder->Alpha(), 1.0f);
  EXPECT_TRUE(f.Panel().DefeatHUD->ActiveSelf());
  EXPECT_FALSE(f.Panel().LoseDoubleReward->ActiveSelf());
  EXPECT_TRUE(f.Gc().canLoadMenu);
  // The rows wait on game time, which stands still; the engine sounds fade on real time.
  f.RealSeconds(1.0f);
  EXPECT_FLOAT_EQ(f.Gc().MetalAS->Volume(), 0.02f);
  EXPECT_FLOAT_EQ(f.Gc().EngineAS->Volume(), 0.02f);
  EXPECT_FALSE(f.Panel().Item01->GetObject().ActiveSelf());
  EXPECT_EQ(SaveDataManager::GoldCoins, 0);
  EXPECT_EQ(SaveDataManager::GasTanks, 2);
  EXPECT_TRUE(SaveDataManager::TutorialCompleted);
  EXPECT_EQ(f.Saved(), before);

  // Leaving from the pause still plays the transition and the loading bar.
  f.Gc().LoadMainMenu();
  f.RealSeconds(0.4f);
  EXPECT_FLOAT_EQ(f.Gc().TM->Transition->Progress(), 0.0f);
  EXPECT_TRUE(f.Gc().TM->LoadingObject->ActiveSelf());
  f.RunUntilMenu();
  EXPECT_TRUE(f.InMenu());
  EXPECT_EQ(dh::Time::timeScale, 1.0f);
  EXPECT_EQ(std::string(RunOutcome::result), "giveUp");
  EXPECT_EQ(f.SdkEvents("game_finished").at(0)["args"]["score"], 1.0);
}

TEST(RunEnd, EachRunEndsOnceWhicheverEndComesFirst) {
  enum End { Win, Loss, GiveUp };
  struct Case {
    End first, second;
    const char* result;
    int gas;
  };
  for (Case c :
       {Case{Win, Loss, "win", 12}, Case{Loss, Win, "loss", 3}, Case{Loss, Loss, "loss", 3},
        Case{GiveUp, Win, "giveUp", 2}, Case{Win, GiveUp, "win", 12}}) {
    RunEnd f({.playerLevel = 2});
    auto end = [&](End e) {
      if (e == Win) f.Gc().ShowYouWin();
      if (e == Loss) f.Gc().ShowYouLose();
      if (e == GiveUp) f.Gc().ShowYouGiveUp();
    };
    end(c.first);
    f.Seconds(0.2f);
    end(c.second);
    f.Seconds(3.0f);
    EXPECT_EQ(std::string(RunOutcome::result), c.result) << c.first << c.second;
    EXPECT_EQ(SaveDataManager::GasTanks, c.gas) << c.first << c.second;
    EXPECT_EQ(SaveDataManager::PlayerLevel, c.first == Win ? 3 : 2);
    // One panel: never both the win and the defeat banners.
    EXPECT_NE(f.Panel().LevelUp->ActiveSelf(), f.Panel().DefeatHUD->ActiveSelf());
  }
}

TEST(RunEnd, TheMenuButtonDoesNothingEarlyAndLoadsOnceWhenPressedTwice) {
  RunEnd f;
  f.Gc().ShowYouLose();
  f.Seconds(1.0f);
  f.Gc().LoadMainMenu();  // before the panel is up
  f.Seconds(1.2f);
  // 2.2 s after the loss the panel is up, but the button waits until 2.3 s.
  EXPECT_FALSE(f.Gc().canLoadMenu);
  // The press at 1.0 s must leave no trace: no event, and no load waiting for the button to become
  // ready.
  EXPECT_TRUE(f.SdkEvents("game_finished").empty());
  f.Seconds(0.2f);
  ASSERT_TRUE(f.Gc().canLoadMenu);
  f.Gc().LoadMainMenu();
  f.Gc().LoadMainMenu();
  f.Frames(30);
  f.Gc().LoadMainMenu();  // during the transition
  EXPECT_EQ(f.SdkEvents("game_finished").size(), 1u);
  f.RunUntilMenu();
  EXPECT_TRUE(f.InMenu());
  // Two more seconds in the menu would bring out a second load started by the extra presses.
  f.Frames(120);
  EXPECT_TRUE(f.InMenu());
  EXPECT_EQ(f.SdkEvents("game_finished").size(), 1u);
}

TEST(RunEnd, TheClickSoundPlaysAtARandomPitch) {
  RunEnd f;
  // No frames run in between, so the forty plays must be recorded by the calls themselves.
  for (int i = 0; i < 40; ++i) f.Gc().PlayClickSFX();
  std::vector<dh::AudioPlayRecord> clicks = f.Played("click");
  ASSERT_EQ(clicks.size(), 40u);
  // Start values beyond the allowed range at both ends, so the first click replaces them.
  float lo = 2.0f, hi = 0.0f;
  for (const auto& c : clicks) {
    lo = std::min(lo, c.pitch);
    hi = std::max(hi, c.pitch);
  }
  EXPECT_GE(lo, 0.9f);
  EXPECT_LE(hi, 1.1f);
  // A spread above 0.1, half the allowed width, rules out a fixed pitch that merely lies in range.
  EXPECT_GT(hi - lo, 0.1f);
}

TEST(RunEnd, NoGameFinishedCallWithoutTheSdk) {
  for (dh::SdkMode mode : {dh::SdkMode::Error, dh::SdkMode::None}) {
    RunEnd f;
    // Replaces the working SDK that the fixture started. Leaving must then still reach the menu,
    // with no event written.
    f.StartSdk(mode);
    f.Gc().ShowYouGiveUp();
    f.RealSeconds(0.4f);
    f.Gc().LoadMainMenu();
    f.RunUntilMenu();
    EXPECT_TRUE(f.InMenu());
    EXPECT_TRUE(f.SdkEvents("game_finished").empty());
  }
}

TEST(RunEnd, AFailedRewardSaveKeepsTheOldFileIsNotReportedSavedAndTheMenuStillLoads) {
  RunEnd f({.playerLevel = 2});
  // Puts a good save in the real data folder before the store is moved to a place where writing
  // fails.
  f.StartOfRecord();
  const json before = f.Saved();
  // The store folder cannot be made where the data folder is a file.
  const auto blocker = f.dataDir / "blocked";
  std::ofstream(blocker) << "x";
  // Points the store at a path that is a regular file, so no folder can be created below it.
  dh::DataDir::SetOverride(blocker);
  dh::LogCapture log;
  f.Gc().ShowYouLose();
  EXPECT_GE(log.Count(dh::LogLevel::Error), 1);
  EXPECT_FALSE(RunOutcome::rewardSaved);
  // A failed save must not hold up the panel: 2.4 s is past the 2.3 s at which the button works.
  f.Seconds(2.4f);
  f.Gc().LoadMainMenu();
  f.RunUntilMenu();
  EXPECT_TRUE(f.InMenu());
  // Back to the real folder, so that Saved() reads the file written before the loss.
  dh::DataDir::SetOverride(f.dataDir);
  EXPECT_EQ(f.Saved(), before);
  nlohmann::ordered_json r;
  // The report is made from the menu, the active scene by now, hence sceneAtEnd 0; the result
  // comes from the static RunOutcome.
  AddRunEndReport(r, f.engine->ActiveScene());
  EXPECT_EQ(r["result"], "loss");
  EXPECT_EQ(r["rewardSaved"], false);
  EXPECT_EQ(r["sceneAtEnd"], 0);
}

TEST(RunEnd, TheMenuAlwaysStartsAtNormalSpeed) {
  struct Case {
    const char* what;
    bool fastForward, pauseBeforeEnd;
  };
  for (Case c : {Case{"fast-forwarded", true, false}, Case{"paused", false, true},
                 Case{"fast-forwarded then paused", true, true}}) {
    RunEnd f;
    if (c.fastForward) f.Tsm().SetForwardSpeed();
    if (c.pauseBeforeEnd) {
      // While paused, game time stands still, so this branch waits by frames and the other by game
      // seconds.
      f.Tsm().PauseGame();
      f.Gc().ShowYouGiveUp();
      f.RealSeconds(0.4f);
    } else {
      f.Gc().ShowYouGiveUp();
      f.Seconds(0.5f);
    }
    f.Gc().LoadMainMenu();
    f.RunUntilMenu();
    ASSERT_TRUE(f.InMenu()) << c.what;
    EXPECT_EQ(dh::Time::timeScale, 1.0f) << c.what;
  }
}

// Every row of the pause and speed states, pressed as a player presses them: the HUD's II and
// >> and the pause panel's CONTINUE, each tapped at its place on the screen. The panel lies over
// the whole screen, and >> still takes a press through it.
TEST(TimeScaleManager, EveryPauseAndSpeedStateThroughTheButtons) {
  enum Op { Forward, Pause, Continue };
  struct Case {
    std::vector<Op> ops;
    float timeScale;
    bool paused;
  };
  const Case cases[] = {
      {{}, 1.0f, false},  // the scene starts at normal speed
      {{Forward}, 1.6f, false},
      {{Forward, Forward}, 1.0f, false},
      {{Pause}, 0.0f, true},
      {{Forward, Pause}, 0.0f, true},
      {{Forward, Pause, Continue}, 1.0f, false},  // resuming never brings back 1.6
      {{Forward, Pause, Pause}, 1.0f, false},
      {{Pause, Pause}, 1.0f, false},
      {{Pause, Continue}, 1.0f, false},
      {{Pause, Forward}, 1.6f, true},  // the panel stays up at full speed
      {{Pause, Forward, Forward}, 1.0f, true},
      {{Pause, Forward, Pause}, 0.0f, true},
      {{Pause, Forward, Continue}, 0.0f, true},
  };
  const char* buttons[] = {"ForwardButton", "PauseButton", "ContinueButton"};
  for (const Case& c : cases) {
    RunEnd f;
    f.Seconds(0.35f);  // the opening transition's input block is down
    std::string name = "start";
    for (Op op : c.ops) {
      name += "FPC"[op];
      ASSERT_TRUE(f.TapOn(buttons[op])) << name;
    }
    EXPECT_FLOAT_EQ(dh::Time::timeScale, c.timeScale) << name;
    EXPECT_EQ(f.Tsm().isPaused, c.paused) << name;
    EXPECT_EQ(f.Tsm().PauseObject->ActiveSelf(), c.paused) << name;
    // The fast-forward button is lit exactly while the game runs fast.
    f.Frames(1);
    const ForwardSpeedLook* look = f.Find(buttons[Forward])->Get<ForwardSpeedLook>();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->image->Color(), c.timeScale == 1.6f ? look->fastColor : look->normalColor)
        << name;
  }
}

TEST(TimeScaleManager, LosingFocusPausesOnceAndNeverAfterTheRunEnded) {
  RunEnd f;
  // Static, as the window's focus handling has no scene object at hand; it acts on the current
  // run.
  TimeScaleManager::PauseForFocusLoss();
  EXPECT_EQ(dh::Time::timeScale, 0.0f);
  EXPECT_TRUE(f.Tsm().PauseObject->ActiveSelf());
  TimeScaleManager::PauseForFocusLoss();  // no toggle back to running
  EXPECT_EQ(dh::Time::timeScale, 0.0f);
  f.Tsm().Continue();
  EXPECT_EQ(dh::Time::timeScale, 1.0f);

  f.Gc().ShowYouLose();
  // The run is over, so losing focus must neither stop time nor open the pause panel over the
  // result.
  TimeScaleManager::PauseForFocusLoss();
  EXPECT_EQ(dh::Time::timeScale, 1.0f);
  EXPECT_FALSE(f.Tsm().PauseObject->ActiveSelf());
}

TEST(RunEnd, TheBotGivesUpAndLeavesThroughTheTouchPath) {
  // Another pair of hands (the player bot) may hold the one pointer when the give-up time
  // comes: a press then would end over something else, so the taps wait for the release.
  for (bool otherHandHolds : {false, true}) {
    RunEnd f;
    RunEndTaps taps({.giveUpAt = 2.0, .pressResultButton = true});
    bool held = false, released = false;
    for (int i = 0; i < 2000 && !f.InMenu(); ++i) {
      // Pressed on the first frame at or after 1.98 s and released at or after 2.01 s. With frames
      // of 1/60 s the pointer is therefore down when the give-up time of 2.0 s arrives.
      if (otherHandHolds && !held && dh::Time::time >= 1.98) {
        dh::Input::PointerDown({100.0f, 100.0f});
        held = true;
      }
      if (held && !released && dh::Time::time >= 2.01) {
        dh::Input::PointerUp({100.0f, 100.0f});
        released = true;
      }
      // The bot acts before the frame is run, so its touch is there for that frame to handle.
      taps.Step(*f.engine);
      f.Frames(1);
    }
    EXPECT_TRUE(taps.GaveUp()) << otherHandHolds;
    EXPECT_TRUE(taps.PressedResult()) << otherHandHolds;
    EXPECT_TRUE(f.InMenu()) << otherHandHolds;
    ASSERT_NE(RunOutcome::result, nullptr);
    EXPECT_EQ(std::string(RunOutcome::result), "giveUp");
    // Paused from the moment it gave up.
    EXPECT_NEAR(dh::Time::time, 2.0, 0.1) << otherHandHolds;
  }
}

TEST(RunEnd, HudTouchesAreBlockedWhileTheSceneOpens) {
  RunEnd f;
  dh::SceneObject* pause = nullptr;
  for (const auto& o : f.Scene().Objects())
    if (o->Name() == "PauseButton") pause = o.get();
  ASSERT_NE(pause, nullptr);
  // Taps go to the button's place on the screen, so they pass through the same hit testing and
  // blocking as a finger's.
  const glm::vec2 at = pause->Get<dh::RectTransform>()->ScreenRect().Center();
  // Press and release fall in different frames, so the UI sees both states.
  auto tap = [&] {
    dh::Input::PointerDown(at);
    f.Frames(1);
    dh::Input::PointerUp(at);
    f.Frames(1);
  };
  // The opening transition's input block is up for half its duration (0.3 s).
  tap();
  EXPECT_EQ(dh::Time::timeScale, 1.0f);
  EXPECT_FALSE(f.Tsm().PauseObject->ActiveSelf());
  // By now the block is over; the same tap at the same place must pause the game.
  f.Seconds(0.3f);
  tap();
  EXPECT_EQ(dh::Time::timeScale, 0.0f);
  EXPECT_TRUE(f.Tsm().PauseObject->ActiveSelf());
}

TEST(RunEnd, TheLoadingBarFollowsTheBackgroundLoadUpToItsHold) {
  struct Case {
    int slices;
    std::vector<float> shown;  // the bar's values while the load runs
  };
  std::vector<float> steps;
  // With one of 20 slices done per frame the bar shows 0, 0.05, 0.10 and so on up to 0.95.
  for (int k = 0; k < 20; ++k) steps.push_back(float(k) / 20.0f);
  // A load with no work is at 0.9 from its first step: the bar never moves from 0.
  for (const Case& c : {Case{20, steps}, Case{0, {0.0f}}}) {
    RunEnd f;
    // Takes the place of the fixture's menu with one of n empty slices. The count is copied into
    // the lambda, which is kept and run later by the scene loader.
    f.engine->Scenes().Register(0, "Menu", [n = c.slices](dh::SceneBuild& b) {
      for (int i = 0; i < n; ++i) b.AddSlice([](dh::Scene&) {});
    });
    f.engine->Scenes().SetSliceBudget(0.0f);  // one slice a frame
    f.Gc().ShowYouGiveUp();
    f.RealSeconds(0.4f);
    f.Gc().LoadMainMenu();
    f.RealSeconds(0.9f);  // the fade-in, most of the first wait
    std::vector<float> shown;
    // No slider value is negative, so the first one read is recorded as a change.
    float last = -1.0f;
    int framesAtHold = 0;
    while (!f.InMenu() && framesAtHold < 200) {
      f.Frames(1);
      // The slider belongs to the run scene, so it must not be read once the menu has replaced it.
      if (f.InMenu()) break;
      const float v = f.Gc().TM->LoadingSlider->Value();
      if (v != last) shown.push_back(v);
      last = v;
      // Counts the frames in which the load is in progress, slices included: about 20 + 60 = 80
      // for the long load and 60 for the empty one. The limit of 200 ends a load that is never
      // activated.
      if (f.engine->Scenes().LoadInProgress()) ++framesAtHold;
    }
    ASSERT_EQ(shown.size(), c.shown.size()) << c.slices;
    for (std::size_t i = 0; i < shown.size(); ++i)
      EXPECT_NEAR(shown[i], c.shown[i], 1e-5f) << c.slices << " at " << i;
    EXPECT_TRUE(f.InMenu());
    // Held for a second of real time once ready, then activated.
    EXPECT_NEAR(framesAtHold, c.slices + 60, 3) << c.slices;
  }
}

// End to end in one process and the save tool: a weak car dies at level 2, the bot leaves
// through the result panel, and `deadhaul save show` reads the reward back.
TEST(RunEnd, AWeakCarLosesAndTheSaveToolReadsTheRewardBack) {
  RunEnd f({.playerLevel = 2,
            .edit =
                [](RunContent& c) {
                  for (auto& car : c.cars) car.CarHP = 3;
                },
            .record =
                [] {
                  SaveDataManager::GoldCoins = 40;
                  SaveDataManager::GasTanks = 5;
                }});
  f.Car().DealDamageToCar(5);  // a zombie's hit
  EXPECT_TRUE(f.Car().carIsDestroyed);
  RunEndTaps bot({.giveUpAt = std::nullopt, .pressResultButton = true});
  for (int i = 0; i < 1000 && !f.InMenu(); ++i) {
    bot.Step(*f.engine);
    f.Frames(1);
  }
  ASSERT_TRUE(f.InMenu());
  const int coins = RunOutcome::rewardCoins;
  EXPECT_GE(coins, 500);

  const program::Result show =
      program::Game("save show", {.dataDir = f.dataDir.string(), .withStderr = false});
  ASSERT_EQ(show.code, 0) << show.out;
  json shown = json::parse(show.out);
  EXPECT_EQ(shown["GoldCoins"], 40 + coins);
  EXPECT_EQ(shown["GasTanks"], 6);
  EXPECT_EQ(shown["PlayerLevel"], 2);
  EXPECT_EQ(shown["TutorialCompleted"], true);
}

TEST(RunEnd, BrokenMenuContentStopsTheGameWithItsFileNamedInsteadOfCrashing) {
  RunEnd f;
  f.engine->Scenes().Register(
      0, "Menu", [](dh::SceneBuild&) { throw ContentError("menu.json", "tabs", "not a list"); });
  dh::LogCapture log;
  f.Gc().ShowYouGiveUp();
  f.RealSeconds(0.4f);
  f.Gc().LoadMainMenu();
  f.RealSeconds(1.2f);
  EXPECT_TRUE(f.engine->QuitRequested());
  EXPECT_EQ(f.engine->ExitCode(), 3);
  EXPECT_TRUE(log.Contains("menu.json"));
}

TEST(RunEnd, TheBotsHandsServeEveryRunOfASession) {
  RunEnd f;
  // One set of hands is kept for both runs, so whatever it remembers from the first must not stop
  // it from giving up in the second.
  RunEndTaps taps({.giveUpAt = 2.0, .pressResultButton = true});
  for (int run = 0; run < 2; ++run) {
    if (run > 0) f.engine->Scenes().LoadScene(1);  // the menu's Play
    f.Frames(1);
    for (int i = 0; i < 2000 && !f.InMenu(); ++i) {
      taps.Step(*f.engine);
      f.Frames(1);
    }
    EXPECT_TRUE(f.InMenu()) << "run " << run;
    ASSERT_NE(RunOutcome::result, nullptr) << "run " << run;
    EXPECT_EQ(std::string(RunOutcome::result), "giveUp") << "run " << run;
  }
}
