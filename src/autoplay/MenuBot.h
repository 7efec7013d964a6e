#pragma once
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "autoplay/BotHands.h"
#include "platform/core/MathUtil.h"

namespace dh {
class Engine;
class Scene;
class SceneObject;
}  // namespace dh

// The bot's hands in the main menu, through the touch path only. Each time the menu is open
// it follows one stated policy:
//   1. buy the next upgrade-tree node while the coins allow (permanent attack and hit points
//      are the best value for coins);
//   2. then buy the cheapest car, then the cheapest main weapon, not yet owned, when the coins
//      allow (a purchase also selects it);
//   3. then press Play, if there are 2 gas tanks and fewer than `runs` runs have been played.
// A locked tab (the first-run guide) stops that shop until the next run. When no run is left
// to play (or no gas), it asks the engine to quit. It also keeps one entry
// per run (level, result, waves cleared, rewards) for the report. Call Step before every frame.
class MenuBot {
 public:
  struct Options {
    int runs = 1;
  };
  struct RunEntry {
    int level = 0;
    std::string result;  // "win", "loss", "giveUp", or "none" (the run did not end)
    int wavesCleared = 0;
    int rewardCoins = 0;
    int rewardGas = 0;
  };

  explicit MenuBot(Options options) : options_(options) {}
  void Step(dh::Engine& engine);

  const std::vector<RunEntry>& Runs() const { return runs_; }
  int TreeNodesBought() const { return treeBought_; }
  int GarageItemsBought() const { return garageBought_; }
  bool Done() const { return done_; }
  // Adds "runs", "botPurchases" and the final balances to a report.
  void AddToReport(nlohmann::ordered_json& report) const;

 private:
  enum class Plan { None, TreeNode, Car, Weapon, Play };

  void StepMenu(dh::Engine& engine, dh::Scene& scene);
  void StepRun();
  Plan Choose(dh::Scene& scene, int& target) const;

  Options options_;
  std::vector<RunEntry> runs_;
  BotHands hands_;
  int wait_ = 0;  // frames to let tweens and panels settle
  int step_ = 0;  // progress through the current plan
  Plan plan_ = Plan::None;
  int target_ = -1;
  int lastSceneIndex_ = -1;
  double menuSince_ = 0.0;
  int pages_ = 0;
  bool treeBlocked_ = false;    // a tree purchase did not go through: stop trying
  bool garageBlocked_ = false;  // the same for the garage
  int treeBought_ = 0;
  int garageBought_ = 0;
  bool inRun_ = false;
  bool done_ = false;
  RunEntry current_{};
};
