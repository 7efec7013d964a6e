/*
 * Fills AppOptions from argv through CLI11 in three stages. Each option's validator first checks
 * its text, then OptionChecks::CheckTogether applies the rules that join several options, and last
 * the window size and the default frame count are worked out. Options are bound to the fields of
 * `o` by reference, so a field keeps its default when its option is absent. A parse that fails may
 * leave `o` partly filled, so its values count only after a result of -1.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/OptionChecks.h"
#include "autoplay/AutoPlayer.h"
#include "autoplay/ShotMoment.h"
#include "game/RunLimits.h"
#include "platform/core/Engine.h"

namespace {

// A longer --dt would be cut short by the engine, and the run would not be the one asked for.
static_assert(RunLimits::kMaxFrameSec <= dh::EngineDef{}.maxFrameSec);

// Digits, an x, digits and nothing else: no sign, space or tail (" 540x960", "540x960x1").
bool ParseWindowSize(const std::string& text, int& w, int& h) {
  // Splits at the first x only. In "540x960x1" the second part is "960x1", which the digit test
  // then refuses.
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  auto number = [](const std::string& digits, int& out) {
    // At most five digits, so the value is 99999 or less and std::stoi cannot overflow and throw.
    if (digits.empty() || digits.size() > 5 ||
        digits.find_first_not_of("0123456789") != std::string::npos)
      return false;
    out = std::stoi(digits);
    return true;
  };
  // Both numbers go into locals first, so w and h keep their old values unless the whole text is
  // accepted.
  int a = 0, b = 0;
  if (!number(text.substr(0, x), a) || !number(text.substr(x + 1), b)) return false;
  // Each side has its own minimum, while the maximum is shared.
  if (a < RunLimits::kMinWindowWidth || b < RunLimits::kMinWindowHeight ||
      a > RunLimits::kMaxWindowSide || b > RunLimits::kMaxWindowSide)
    return false;
  w = a;
  h = b;
  return true;
}

}  // namespace

int ParseCommandLine(int argc, char** argv, AppOptions& o) {
  CLI::App app{
      "Deadhaul: a car drives itself down an endless road while its weapons shoot zombies.\n"
      "Without options it opens a 540x960 window (the mouse is the touch) and plays from the\n"
      "main menu. With --headless it runs the same scenes without a window or sound, at fixed\n"
      "frame steps, as fast as the machine allows."};
  app.set_version_flag("--version", "deadhaul 0.1");

  app.add_flag("--headless", o.headless, "Run without a window or audio device");
  app.add_option("--seed", o.seed, "Seed of the shared random generator (default: the clock)")
      ->check(OptionChecks::Seed());
  app.add_option("--dt", o.dt, "Headless frame duration in seconds (default 1/60)")
      ->check(OptionChecks::NumberIn(RunLimits::kMinFrameSec, RunLimits::kMaxFrameSec));
  app.add_option("--frames", o.frames, "Stop after N frames")
      ->check(OptionChecks::WholeNumberIn(1, RunLimits::kMaxFrames));
  // The validator bounds the seconds alone. Whether they fit into kMaxFrames depends on --dt,
  // which may come later on the command line, so CheckTogether tests that after parsing.
  app.add_option("--seconds", o.seconds,
                 "Stop after S seconds of game time (headless default: 60, unless --frames is "
                 "given; at most " +
                     std::to_string(RunLimits::kMaxFrames) + " frames of --dt)")
      ->check(OptionChecks::NumberIn(0.001, RunLimits::kMaxSeconds));
  app.add_option("--data-dir", o.dataDir,
                 "Folder of the save and the analytics log (default $XDG_DATA_HOME/deadhaul, "
                 "else ~/.local/share/deadhaul)")
      ->check(OptionChecks::NotEmpty());
  // No default is stored here. The empty string tells an absent --scene, where --autoplay starts
  // in the run, from an explicit "menu", where it does not; OptionChecks relies on that
  // difference.
  app.add_option("--scene", o.scene, "First scene: menu (default), or run to start a run directly")
      ->check(CLI::IsMember({"menu", "run"}));
  app.add_option("--menu-tab", o.menuTab,
                 "Tab the menu opens at start: home (default), garage, tree or settings")
      ->check(CLI::IsMember({"home", "garage", "tree", "settings"}));
  app.add_option("--report", o.report,
                 "Write a JSON report of the run to FILE when it stops (- for stdout); its folder "
                 "must exist")
      ->check(OptionChecks::NotEmpty());
  app.add_option("--sdk", o.sdk, "Publisher SDK start-up: ok, error or none")
      ->check(CLI::IsMember({"ok", "error", "none"}));
  // Kept as text during parsing, because one value fills two fields. ParseWindowSize splits it
  // once the other checks have passed.
  std::string window;
  const std::string windowRange = std::to_string(RunLimits::kMinWindowWidth) + "x" +
                                  std::to_string(RunLimits::kMinWindowHeight) + " to " +
                                  std::to_string(RunLimits::kMaxWindowSide) + "x" +
                                  std::to_string(RunLimits::kMaxWindowSide);
  app.add_option("--window", window, "Window size WxH (default 540x960; " + windowRange + ")");
  // The pointer is kept so that --screenshot-at and --draw-frames can declare that they need this
  // option; either one without it is a usage error.
  auto* screenshot = app.add_option("--screenshot", o.screenshot,
                                    "Render --frames frames, write a PNG to FILE and exit (not "
                                    "with --headless; the folder must exist)")
                         ->check(OptionChecks::NotEmpty());
  app.add_option_function<std::string>(
         "--screenshot-at",
         [&o](const std::string& v) {
           // The Moment check has already parsed the same text and reported any error, so the
           // message is dropped here and this second parse only stores the result.
           ShotMoment m;
           std::string ignored;
           if (ShotMoment::Parse(v, m, ignored)) o.screenshotAt = m;
         },
         "Take the --screenshot picture at a moment of the game, MOMENT or MOMENT+SECONDS "
         "(0 to 3600 seconds after it): " +
             ShotMoment::Names() +
             ". Until then the game plays "
             "at full speed without drawing (the very frames a drawn game plays); --frames "
             "(default: an hour of play) or --seconds bound the wait, and a moment that does not "
             "come is an error")
      ->check(OptionChecks::Moment())
      ->needs(screenshot);
  app.add_option("--draw-frames", o.drawFrames,
                 "Draw only the last N frames up to the --screenshot picture (default: every "
                 "frame, or 3 with --screenshot-at); the frames before run the same game undrawn")
      ->check(OptionChecks::WholeNumberIn(1, RunLimits::kMaxFrames))
      ->needs(screenshot);
  app.add_flag("--autoplay", o.autoplay,
               "Let the bot play, through the touch input: it taps to drop the puzzle's balls, "
               "buys, rerolls or skips cards, and once the run has ended presses the result "
               "panel's button; a headless run then stops when the menu scene is back. Starts "
               "the run directly unless --scene or --runs is given");
  app.add_option("--runs", o.runs,
                 "With --autoplay: start in the menu and play N runs, buying upgrade-tree nodes, "
                 "then cars and main weapons, while the coins allow; stops early without gas")
      ->check(CLI::Range(1, RunLimits::kMaxRuns));
  app.add_option("--give-up-at", o.giveUpAt,
                 "At SECONDS of game time, press pause and then give up (no reward; only a first "
                 "run's end is saved)")
      ->check(OptionChecks::NumberIn(0.0, RunLimits::kMaxSeconds));
  // CLI11 looks up an option excluded by name at once and throws if it is not registered yet, so
  // --give-up-at must be added above. The exclusion works both ways, whichever option is typed
  // first.
  auto* pauseAt =
      app.add_option("--pause-at", o.pauseAt,
                     "At SECONDS of game time, press the run's pause button (the game then stands "
                     "still on the pause panel)")
          ->check(OptionChecks::NumberIn(0.0, RunLimits::kMaxSeconds))
          ->excludes("--give-up-at");
  // The default in AppOptions uses one of these constants too, so it stays a name this check
  // accepts. The help text spells the names out by hand and has to be changed along with them.
  app.add_option("--bot-policy", o.botPolicy,
                 "How the --autoplay bot picks cards: weapons-first (default: new weapons, then "
                 "upgrades) or greedy (the dearest card it can afford)")
      ->check(CLI::IsMember({AutoPlayer::kWeaponsFirstName, AutoPlayer::kGreedyName}));
  auto* record =
      app.add_option(
             "--record", o.record,
             "Write every touch, the seed, the frame step and state checkpoints to FILE, for "
             "--replay; the game then steps at the fixed --dt in the window too")
          ->check(OptionChecks::NotEmpty());
  // The excluded options either set what the recording supplies (seed, frame step, first scene),
  // press buttons of their own, or would record during playback. Those excluded by name must be
  // registered before this point.
  app.add_option("--replay", o.replay,
                 "Play a --record file back (headless or in the window) and stop with an error "
                 "at the first frame whose state differs from the recording; the seed, frame "
                 "step and first scene come from the file")
      ->check(OptionChecks::NotEmpty())
      ->excludes(record)
      ->excludes("--autoplay")
      ->excludes("--give-up-at")
      ->excludes(pauseAt)
      ->excludes("--seed")
      ->excludes("--dt")
      ->excludes("--scene");
  // The lambda runs only when the option is given, and after IsMember has limited the value to
  // "on" or "off", so anything but "on" means off.
  app.add_option_function<std::string>(
         "--ragdolls", [&o](const std::string& v) { o.ragdolls = v == "on"; },
         "on (default) or off: with off a fallen zombie lies still instead of tumbling, which "
         "nothing in the rules reads; headless only, for faster simulations (not with --record "
         "or --replay)")
      ->check(CLI::IsMember({"on", "off"}));
  app.add_flag("-v,--verbose", o.verbose, "Log debug lines");

  // main() hands `deadhaul sim ...` to the simulator before this parser; listed for --help.
  app.add_subcommand("sim",
                     "Balance simulator: many headless bot games in parallel (deadhaul sim --help)")
      ->allow_extras()
      ->callback(
          [] { throw CLI::ValidationError("sim", "must come first: deadhaul sim [options]"); });
  CLI::App* save = app.add_subcommand("save", "Inspect, reset or make the save file");
  // Exactly one subcommand must follow, so a bare `deadhaul save` is a usage error rather than a
  // normal start of the game.
  save->require_subcommand(1);
  save->fallthrough();  // --data-dir may follow the subcommand
  // Each subcommand needs its own fallthrough: in `save path --data-dir DIR` the option climbs
  // from "path" to "save" and on to the top-level app. The callbacks only note the command's name;
  // RunSaveCommand does the work and must know the same names.
  save->add_subcommand("path", "Print the save file's path")->fallthrough()->callback([&] {
    o.saveCommand = "path";
  });
  save->add_subcommand("show", "Print the decrypted save as JSON, keys in stored order")
      ->fallthrough()
      ->callback([&] { o.saveCommand = "show"; });
  save->add_subcommand("reset", "Move the save aside so the next start begins afresh")
      ->fallthrough()
      ->callback([&] { o.saveCommand = "reset"; });
  CLI::App* level = save->add_subcommand(
      "level",
      "Write a new save at level N where there is none (10 gas tanks, no coins, the "
      "first car and weapon, one upgrade-tree node per level won), as the simulator "
      "starts its games");
  // LEVEL is required only within this subcommand. Its lower bound of 1 keeps the default
  // saveLevel of 0 from being a level anyone can ask for.
  level->add_option("LEVEL", o.saveLevel, "The player's level")
      ->required()
      ->check(OptionChecks::WholeNumberIn(1, RunLimits::kMaxSimLevel));
  level->fallthrough()->callback([&] { o.saveCommand = "level"; });

  // CLI11 reports --help and --version by exception as well. app.exit prints the text and returns
  // 0 for those, and a nonzero code for real errors, including the one thrown by the "sim"
  // callback.
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  // Must come before the size is parsed: the next step skips an empty text, so only this call can
  // tell `--window ''` from no --window at all.
  if (std::string problem = OptionChecks::CheckTogether(o, app.count("--window") > 0, window);
      !problem.empty()) {
    std::fprintf(stderr, "deadhaul: %s\n", problem.c_str());
    return 2;
  }
  if (!window.empty() && !ParseWindowSize(window, o.windowWidth, o.windowHeight)) {
    std::fprintf(stderr, "deadhaul: --window expects WxH from %s, for example 540x960 (got '%s')\n",
                 windowRange.c_str(), window.c_str());
    return 2;
  }
  // A moment is waited for as long as --seconds or an hour of play; a picture after a number
  // of frames takes 60 unless told otherwise.
  if (!o.screenshot.empty() && !o.frames)
    o.frames = !o.screenshotAt ? 60
               : o.seconds     ? RunLimits::kMaxFrames
                               : std::llround(ShotMoment::kDefaultWaitSec / o.dt);
  // By now any --screenshot run has a frame limit. At the default step of 1/60 s an hour's wait
  // comes to 216000 frames; the rounding keeps a step that is not exact as a float from losing the
  // last one.
  return -1;
}
