// A wave fight drawn as a player sees it: shots with their trails, hit effects and damage
// numbers on screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "DrawFixture.h"
#include "platform/core/DataDir.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/DamagePopupSystem.h"
#include "platform/ui/UIGroup.h"
#include "progress/SaveDataManager.h"
#include "puzzle/RoboArmController.h"
#include "run/GameController.h"
#include "scenes/RunScene.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using namespace dh;

TEST(WaveFightDrawing, ShotsHitEffectsAndDamageNumbersShow) {
  TempFolder dir("wave-draw");
  SaveDataManager::ResetToDefaults();
  {
    WindowedScene w({.build = [](SceneBuild& b) { BuildRunScene(b); },
                     .dataDir = dir.path,
                     .seed = 1,
                     .quietLog = true});
    ASSERT_TRUE(w.Ready());
    // Drawn only once the fight is on: the drive before it is another test's.
    w.engine.SetDrawHook(nullptr);
    GameController* gc = nullptr;
    // Drive, refuel, one tap on the puzzle, then the card offer, closed by the test.
    for (int i = 0; i < 30 * 60; ++i) {
      w.Frames(1);
      gc = GameController::Instance;
      if (gc && gc->RoboArm && gc->RoboArm->isActive) break;
    }
    ASSERT_TRUE(gc && gc->RoboArm->isActive);
    Input::PointerDown({540.0f, 960.0f});
    w.Frames(1);
    Input::PointerUp({540.0f, 960.0f});
    for (int i = 0; i < 30 * 60 && !gc->CG_Upgrades_Panels->GetObject().ActiveSelf(); ++i)
      w.Frames(1);
    ASSERT_TRUE(gc->CG_Upgrades_Panels->GetObject().ActiveSelf());
    gc->TurnOffUpgradesPanel();
    // The wave runs up to the car and the machine gun meets it.
    DamagePopupSystem& popups = w.S().System<DamagePopupSystem>();
    for (int i = 0; i < 30 * 60 && popups.ActiveCount() == 0; ++i) w.Frames(1);
    ASSERT_GT(popups.ActiveCount(), 0u) << "no hit within 30 s of the wave";
    w.engine.SetDrawHook([&w] {
      w.renderer->SetOutput(w.window->GameViewport());
      w.renderer->Draw(*w.engine.ActiveScene());
    });
    int mostEffects = 0, mostPopups = 0;
    Picture busiest;
    for (int i = 0; i < 60 && gc->wavesCleared == 0; ++i) {
      w.Frames(1);
      const int effects = w.renderer->Stats().effectQuads;
      const int shown = static_cast<int>(popups.ActiveCount());
      if (effects + shown * 10 > mostEffects + mostPopups * 10) {
        mostEffects = effects;
        mostPopups = shown;
        busiest = w.Shot();
      }
    }
    EXPECT_GT(mostEffects, 8) << "trails, muzzle flashes and hit effects";
    EXPECT_GT(mostPopups, 0) << "damage numbers";
    ASSERT_FALSE(busiest.rgb.empty());
    EXPECT_GT(busiest.DistinctColours({0, 0}, {540, 960}), 300);
    // Kept for a person to look at when asked for.
    if (const char* keep = std::getenv("DEADHAUL_WAVE_SHOT"))
      Screenshot::WritePng(keep, busiest.width, busiest.height, busiest.rgb);
  }
}
