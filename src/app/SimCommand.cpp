/*
 * Turns the arguments of `deadhaul sim` into a SimOptions and hands it to Simulation::Run, or,
 * when the first argument is "merge", parses a separate command line for SimMerge::Run. Option
 * checks run inside CLI11's parse, and a failure there ends the command with the code app.exit
 * gives. The --levels text is taken apart only after parsing, and a bad range returns 2.
 */
#include "app/SimCommand.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>

#include "autoplay/AutoPlayer.h"
#include "game/RunLimits.h"
#include "sim/SimMerge.h"
#include "sim/Simulation.h"

namespace {

// Accepts "A-B" or a single level: "7" becomes 7 to 7, "3-10" becomes 3 to 10. `from` and `to` are
// written only on success, so a refused text leaves the caller's values alone.
bool ParseLevels(const std::string& text, int& from, int& to) {
  int a = 0, b = 0;
  char dash = 0, extra = 0;
  // The fourth conversion exists to catch trailing text: "3-10x" fills all four and "7x" fills
  // two, and both counts are refused below.
  const int n = std::sscanf(text.c_str(), "%d%c%d%c", &a, &dash, &b, &extra);
  if (n == 1)
    b = a;
  else if (n != 3 || dash != '-')
    return false;
  // Since b must reach a and a must reach 1, b needs no lower bound of its own; "10-3" fails here.
  if (a < 1 || b < a || b > RunLimits::kMaxSimLevel) return false;
  from = a;
  to = b;
  return true;
}

int RunMergeCommand(int argc, char** argv) {
  CLI::App app{
      "deadhaul sim merge: puts the shards of one simulation (deadhaul sim --shard K/N, one\n"
      "folder each) back together: checks that they were played with the same options and\n"
      "build and that none is missing, repeated or unfinished, then writes OUT/runs.jsonl and\n"
      "OUT/summary.json as one machine playing every game would, OUT/speed.json and the plots."};
  app.name("deadhaul sim merge");
  std::string out;
  std::vector<std::string> dirs;
  bool plots = true;
  app.add_option("OUT", out, "Folder for the merged results (not a shard's folder)")
      ->required()
      ->check([](const std::string& s) {
        // CLI11 reads an empty string from a check as a pass and anything else as the error
        // message.
        return s.empty() ? std::string("must not be empty") : std::string();
      });
  app.add_option("DIR", dirs, "The shards' folders (their --out)")->required();
  // The leading "!" makes the flag store false when given, so `plots` has to start out true.
  app.add_flag("!--no-plots", plots, "Write the JSON only");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help arrives here too, as a ParseError whose exit code is 0; app.exit prints the fitting
    // text and returns the code.
    return app.exit(e);
  }
  return SimMerge::Run(out, dirs, plots);
}

}  // namespace

int RunSimCommand(int argc, char** argv) {
  // Moving argv on by one makes "merge" the new argv[0], which CLI11 skips as the program's name.
  // This has to come before the parser below, which has no such word.
  if (argc > 1 && std::string(argv[1]) == "merge") return RunMergeCommand(argc - 1, argv + 1);
  SimOptions o;
  CLI::App app{
      "deadhaul sim: plays many whole games headless with the bot, in parallel, and writes\n"
      "DIR/runs.jsonl (one line per game), DIR/summary.json (per level), PNG plots and\n"
      "DIR/speed.json (runs per minute, simulated seconds per wall and per CPU second).\n"
      "Without --levels: one fresh save played run after run. Every game's seed comes from\n"
      "--seed and its position, so the results do not depend on --jobs.\n"
      "DIR/games/ keeps one folder per game (its save, log.txt, report.json) unless --clean.\n"
      "On several machines: --shard K/N on each, then deadhaul sim merge OUT DIR..."};
  app.name("deadhaul sim");
  std::string levels;
  app.add_option("--runs", o.runs,
                 "Games per level, or the length of the progression (1 to " +
                     std::to_string(RunLimits::kMaxRuns) + ")")
      ->check(CLI::Range(1, RunLimits::kMaxRuns));
  app.add_option("--seed", o.seed, "Seed of the simulation (default 1)");
  app.add_option("--out", o.out, "Output folder (default ./sim)")->check([](const std::string& s) {
    return s.empty() ? std::string("must not be empty") : std::string();
  });
  app.add_option("--levels", levels,
                 "Levels A-B (1 to " + std::to_string(RunLimits::kMaxSimLevel) +
                     "): N games each from a save at that level");
  app.add_option(
         "--policy", o.policy,
         "Bot policy for the cards: weapons-first (default) or greedy (see deadhaul --help)")
      ->check(CLI::IsMember({AutoPlayer::kGreedyName, AutoPlayer::kWeaponsFirstName}));
  app.add_option("--jobs", o.jobs, "Parallel games (default: the machine's cores; 1 to 256)")
      ->check(CLI::Range(1, 256));
  // Cast to a whole number because std::to_string on a double would print six decimals in the
  // help, as in 1.000000.
  const std::string maxSeconds = std::to_string(static_cast<long long>(RunLimits::kMaxSeconds));
  app.add_option("--timeout", o.timeoutSec,
                 "Wall seconds allowed to one game (default 120; 1 to " + maxSeconds + ")")
      ->check(CLI::Range(1.0, RunLimits::kMaxSeconds));
  app.add_option(
         "--game-seconds", o.gameSecondsCap,
         "Game seconds after which a game is stopped (default 3600; 1 to " + maxSeconds + ")")
      ->check(CLI::Range(1.0, RunLimits::kMaxSeconds));
  app.add_flag("!--no-plots", o.plots, "Write the JSON only");
  // The IsMember check runs before this callback, so a value other than "on" can only be "off"
  // here.
  app.add_option_function<std::string>(
         "--ragdolls", [&o](const std::string& v) { o.ragdolls = v == "on"; },
         "off (default): fallen zombies lie still instead of tumbling, which no rule reads and "
         "which is over half of a fight's cost; on: they tumble as in the window")
      ->check(CLI::IsMember({"on", "off"}));
  app.add_option_function<std::string>(
      "--shard",
      [&o](const std::string& v) {
        // Parse fills o.shard and returns an empty text on success, otherwise the reason.
        // ValidationError is a ParseError, so throwing it takes the same way out as other bad
        // options.
        const std::string bad = SimShard::Parse(v, o.shard);
        if (!bad.empty()) throw CLI::ValidationError("--shard", bad);
      },
      "K/N: play only shard K of N (game i is in shard i mod N + 1), for a cluster's job "
      "array; needs --levels; writes DIR/runs.jsonl and DIR/shard.json for deadhaul sim merge");
  app.add_flag("--clean", o.cleanGames,
               "Remove each game's folder under DIR/games once its line is written (the folders "
               "of failed games stay, for their logs)");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  // Without --levels the text stays empty and levelFrom and levelTo keep the defaults of
  // SimOptions.
  if (!levels.empty() && !ParseLevels(levels, o.levelFrom, o.levelTo)) {
    std::fprintf(stderr, "deadhaul sim: --levels expects A-B with 1 <= A <= B <= %d (got '%s')\n",
                 RunLimits::kMaxSimLevel, levels.c_str());
    return 2;
  }
  std::error_code ec;
  // On Linux this link names the running executable, whatever argv[0] or the working folder says.
  // With `ec` passed, a failure is reported below instead of thrown.
  const std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
  if (ec) {
    std::fprintf(stderr, "deadhaul sim: cannot find the game program: %s\n", ec.message().c_str());
    return 1;
  }
  return Simulation::Run(o, self);
}
