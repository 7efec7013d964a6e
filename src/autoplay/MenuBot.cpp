/*
 * Drives the menu between runs through button taps: it spends coins on tree nodes, cars and
 * weapons, presses Play, and books each run's outcome once the menu is back. Step is called before
 * a frame and does at most one thing: release, wait, observe the run or advance the plan. Choose
 * picks a plan and its target; StepMenu carries it out over many frames, with step_ as the
 * position in it and wait_ as the pause after a tap. A purchase is judged by the save data
 * afterwards, not by whether the tap landed.
 */
#include "autoplay/MenuBot.h"

#include <string_view>

#include "game/GameSceneIndex.h"
#include "menu/CarHolderUI.h"
#include "menu/CarSelectorManager.h"
#include "menu/CarWeaponSelectorManager.h"
#include "menu/MainMenuManager.h"
#include "menu/UpgradeItemHolder.h"
#include "menu/UpgradeTreeManager.h"
#include "menu/WeaponHolderUI.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "progress/SaveDataManager.h"
#include "run/GameController.h"
#include "run/RunOutcome.h"

namespace {

constexpr double kMenuSettleSec = 0.6;  // the start routine and the transition's opening

// Returns the index of the cheapest unowned entry that the coins cover, or -1. Indices double as
// the IDs in `owned`, and entry 0 is left out. With 250 coins and prices 300, 200 and 220 at
// indices 1 to 3 it returns 2; on equal prices the lower index stays.
template <class Browser, class Holder>
int CheapestAffordable(const Browser* browser, const std::vector<Holder*>& entries,
                       const std::vector<int>& owned) {
  if (!browser) return -1;
  int best = -1, bestPrice = 0;
  for (std::size_t i = 1; i < entries.size(); ++i) {
    if (std::find(owned.begin(), owned.end(), int(i)) != owned.end()) continue;
    int price = 0;
    if (!entries[i] || !GarageBrowser::ParsePrice(entries[i]->price, price)) continue;
    if (price > SaveDataManager::GoldCoins) continue;
    if (best < 0 || price < bestPrice) {
      best = int(i);
      bestPrice = price;
    }
  }
  return best;
}

}  // namespace

void MenuBot::Step(dh::Engine& engine) {
  // This comes before the scene and done_ checks so that a last press is still let go after a
  // scene change or once the bot has finished. The release takes up the whole call, so wait_
  // starts counting one frame later.
  if (hands_.Release()) return;
  dh::Scene* scene = engine.ActiveScene();
  if (!scene || done_) return;
  const int index = scene->BuildIndex();
  // A plan belongs to the scene it was made in, so a change of scene drops it together with its
  // wait and restarts the settling time.
  if (index != lastSceneIndex_) {
    lastSceneIndex_ = index;
    menuSince_ = dh::Time::time;
    plan_ = Plan::None;
    wait_ = 0;
  }
  if (index == kRunSceneIndex) {
    StepRun();
    return;
  }
  if (index != kMenuSceneIndex) return;
  if (inRun_) {
    // Back from a run: book it.
    inRun_ = false;
    // The wave count is already in current_, kept up to date by StepRun while the run was active;
    // only the outcome is added here. The size of runs_ then tells Choose how many runs are done.
    current_.result = RunOutcome::result ? RunOutcome::result : "none";
    current_.rewardCoins = RunOutcome::rewardCoins;
    current_.rewardGas = RunOutcome::rewardGas;
    runs_.push_back(current_);
    // A run may have unlocked the tabs (the first-run guide): try the shops again.
    treeBlocked_ = garageBlocked_ = false;
  }
  MainMenuManager* menu = MainMenuManager::Instance;
  if (!menu || dh::Time::time - menuSince_ < kMenuSettleSec) return;
  // Play was accepted: the menu takes no input until the run replaces it.
  if (menu->SceneLoad() || (menu->EventSys && !menu->EventSys->ActiveSelf())) return;
  StepMenu(engine, *scene);
}

// Runs on each frame of the run scene that has no release to make. The first call clears
// RunOutcome, so the previous run's result cannot be booked again. Reaching wave 5 without a win
// counts as 4 cleared; a win at wave 10 counts as 9 + 1 = 10.
void MenuBot::StepRun() {
  GameController* gc = GameController::Instance;
  if (!inRun_) {
    inRun_ = true;
    RunOutcome::Reset();
  }
  // Without a controller the last count stands.
  if (!gc) return;
  // The last wave's clear wins the run without raising the wave number.
  current_.wavesCleared =
      gc->waveValue - 1 + (RunOutcome::result && std::string_view(RunOutcome::result) == "win");
}

// The order is the priority: tree node, car, weapon, then Play, so coins are spent before gas. The
// run limit comes first, which means nothing is bought after the last run. None makes StepMenu
// quit, also when the gas runs out before the asked number of runs is played.
MenuBot::Plan MenuBot::Choose(dh::Scene& scene, int& target) const {
  target = -1;
  if (int(runs_.size()) >= options_.runs) return Plan::None;
  if (const UpgradeTreeManager* tree = UpgradeTreeManager::Instance; tree && !treeBlocked_) {
    const int next = tree->currentUpgradeID + 1;
    if (next < int(tree->AllItems.size()) &&
        tree->AllItems[std::size_t(next)]->myPrice <= SaveDataManager::GoldCoins) {
      target = next;
      return Plan::TreeNode;
    }
  }
  if (!garageBlocked_) {
    if ((target = CheapestAffordable(scene.FindComponent<CarSelectorManager>(),
                                     scene.FindComponent<CarSelectorManager>()->CarsObjects,
                                     SaveDataManager::OwnedCarsIDs)) >= 0)
      return Plan::Car;
    if ((target = CheapestAffordable(scene.FindComponent<CarWeaponSelectorManager>(),
                                     scene.FindComponent<CarWeaponSelectorManager>()->WeaponObjects,
                                     SaveDataManager::OwnedWeaponsIDs)) >= 0)
      return Plan::Weapon;
  }
  const MainMenuManager* menu = MainMenuManager::Instance;
  if (menu && SaveDataManager::GasTanks >= menu->playGasCost) return Plan::Play;
  return Plan::None;
}

void MenuBot::StepMenu(dh::Engine& engine, dh::Scene& scene) {
  // These are frames, not seconds. After a tap with a wait of 10, one call releases, ten count
  // down and the next one acts.
  if (wait_ > 0) {
    --wait_;
    return;
  }
  if (plan_ == Plan::None) {
    plan_ = Choose(scene, target_);
    step_ = 0;
    if (plan_ == Plan::None) {
      done_ = true;
      engine.RequestQuit();
      return;
    }
  }
  // Moves to the plan's next step after `frames` idle calls; 0 means the very next call.
  auto next = [this](int frames) {
    ++step_;
    wait_ = frames;
  };
  switch (plan_) {
    case Plan::TreeNode: {
      UpgradeTreeManager* tree = UpgradeTreeManager::Instance;
      if (step_ == 0) {
        hands_.Tap(BotHands::Find(scene, "UPGRADES"));
        next(10);
      } else if (step_ == 1) {
        // With currentUpgradeID at -1 the target is node 0 and there is no current node to centre
        // on, so just the wait is taken.
        if (tree->currentUpgradeID >= 0) hands_.Tap(BotHands::Find(scene, "CenterItem"));
        next(30);
      } else if (step_ == 2) {
        dh::SceneObject& node = tree->AllItems[std::size_t(target_)]->GetObject();
        const dh::RectTransform* view =
            BotHands::Find(scene, "ScrollView")->Get<dh::RectTransform>();
        const glm::vec2 at = node.Get<dh::RectTransform>()->ScreenRect().Center();
        // Only a node the player can see is tapped.
        if (view && view->ContainsScreenPoint(at) && hands_.Tap(&node)) {
          next(5);
        } else {
          // Without this flag Choose would pick the same node again without end. It holds until
          // the next run is booked, and the bot goes on to the garage or Play.
          treeBlocked_ = true;
          plan_ = Plan::None;
        }
      } else if (step_ == 3) {
        hands_.Tap(BotHands::Find(scene, "ButtonObject"));
        next(30);
      } else {
        // The saved index tells whether the purchase went through; a failed one blocks the tree
        // rather than being retried.
        if (SaveDataManager::UpgradeIndex >= target_)
          ++treeBought_;
        else
          treeBlocked_ = true;
        plan_ = Plan::None;
      }
      break;
    }
    case Plan::Car:
    case Plan::Weapon: {
      GarageBrowser* browser =
          plan_ == Plan::Car
              ? static_cast<GarageBrowser*>(scene.FindComponent<CarSelectorManager>())
              : static_cast<GarageBrowser*>(scene.FindComponent<CarWeaponSelectorManager>());
      dh::SceneObject* root = &browser->GetObject();
      if (step_ == 0) {
        hands_.Tap(BotHands::Find(scene, "GARAGE"));
        next(10);
      } else if (step_ == 1) {
        // While another entry is shown the step stays at 1 and presses the arrow again after a
        // short wait. The limit of twice the entry count keeps a target that never comes up from
        // holding the bot here.
        if (browser->currentID == target_) {
          next(0);
        } else if (pages_++ < 2 * browser->EntryCount()) {
          hands_.Tap(BotHands::Find(scene, "ArrowRight", root));
          wait_ = 3;
        } else {
          garageBlocked_ = true;
          plan_ = Plan::None;
        }
      } else if (step_ == 2) {
        pages_ = 0;
        hands_.Tap(BotHands::Find(scene, "BuyButton", root));
        next(10);
      } else {
        // The target counts as bought once its ID is among the owned ones, whichever of the two
        // browsers is in use.
        const std::vector<int>& owned = browser->OwnedIDs();
        if (std::find(owned.begin(), owned.end(), target_) != owned.end())
          ++garageBought_;
        else
          garageBlocked_ = true;
        plan_ = Plan::None;
      }
      break;
    }
    case Plan::Play:
      if (step_ == 0) {
        // The level-2 lock leaves only the upgrades tab, which has its own way back.
        if (!hands_.Tap(BotHands::Find(scene, "HOME")))
          hands_.Tap(BotHands::Find(scene, "BackButton"));
        next(10);
      } else {
        // The entry is started before the press because the level is the one the run begins with;
        // StepRun and the booking in Step fill in the rest.
        current_ = RunEntry{};
        current_.level = SaveDataManager::PlayerLevel;
        if (!hands_.Tap(BotHands::Find(scene, "PlayButton"))) {
          // Runs were asked for and gas is there, but Play cannot be reached: a failure.
          dh::Log::Error("autoplay", "the bot cannot reach the Play button; " +
                                         std::to_string(runs_.size()) + " of " +
                                         std::to_string(options_.runs) + " runs played");
          done_ = true;
          engine.RequestQuit(1);
        }
        // If the press was taken, Step holds off while the menu loads the run. If not, the bot
        // chooses afresh after the wait and can try Play again.
        plan_ = Plan::None;
        wait_ = 10;
      }
      break;
    case Plan::None:
      break;
  }
}

// Lists the booked runs in the order played, then a run still open, whose result is "none" if no
// outcome was set. The balances are read from the save data at the time of this call.
void MenuBot::AddToReport(nlohmann::ordered_json& r) const {
  nlohmann::ordered_json runs = nlohmann::ordered_json::array();
  auto add = [&runs](const RunEntry& e) {
    runs.push_back({{"level", e.level},
                    {"result", e.result},
                    {"wavesCleared", e.wavesCleared},
                    {"rewardCoins", e.rewardCoins},
                    {"rewardGas", e.rewardGas}});
  };
  for (const RunEntry& e : runs_) add(e);
  if (inRun_) {
    // The process stopped in the run or on its way back to the menu.
    RunEntry open = current_;
    open.result = RunOutcome::result ? RunOutcome::result : "none";
    open.rewardCoins = RunOutcome::rewardCoins;
    open.rewardGas = RunOutcome::rewardGas;
    add(open);
  }
  r["runs"] = runs;
  r["botPurchases"] = {{"treeNodes", treeBought_}, {"garageItems", garageBought_}};
  r["balances"] = {{"goldCoins", SaveDataManager::GoldCoins},
                   {"gasTanks", SaveDataManager::GasTanks},
                   {"playerLevel", SaveDataManager::PlayerLevel},
                   {"upgradeIndex", SaveDataManager::UpgradeIndex}};
}
