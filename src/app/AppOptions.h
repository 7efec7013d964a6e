#pragma once
#include <optional>
#include <string>

#include "autoplay/AutoPlayer.h"
#include "autoplay/ShotMoment.h"
#include "game/RunLimits.h"

// Everything the command line can set. Defaults are what a player gets from a bare `deadhaul`.
struct AppOptions {
  bool headless = false;
  std::optional<unsigned long long> seed;
  float dt = RunLimits::kDefaultFrameSec;
  std::optional<long long> frames;
  std::optional<float> seconds;
  std::string dataDir;
  std::string scene;             // "menu" or "run"; empty: the menu
  std::string menuTab = "home";  // the tab the first menu opens
  std::string report;            // file, or "-" for standard output
  std::string sdk = "ok";
  int windowWidth = 540;
  int windowHeight = 960;
  std::string screenshot;
  std::optional<ShotMoment> screenshotAt;  // the picture waits for this moment
  std::optional<long long> drawFrames;     // frames drawn before the picture (default: all)
  bool verbose = false;
  std::string saveCommand;         // "path", "show", "reset" or "level" for `deadhaul save ...`
  int saveLevel = 0;               // `deadhaul save level N`
  bool autoplay = false;           // the bot plays (for now: it presses the result panel's button)
  std::optional<int> runs;         // with --autoplay from the menu: runs to play (default 1)
  std::optional<double> giveUpAt;  // game seconds at which the bot pauses and gives up
  std::optional<double> pauseAt;   // game seconds at which the bot presses pause
  std::string botPolicy = AutoPlayer::kWeaponsFirstName;  // how the bot picks cards
  std::string record;    // write every touch and state checkpoints to this file
  std::string replay;    // play a recording back instead of taking touches
  bool ragdolls = true;  // off (headless only): a fallen zombie's bones stay where they are
};
