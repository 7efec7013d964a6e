// Every option refuses what the program cannot honour, with a short message, before any game
// starts; --help states the limits.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "support/Program.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

using program::Game;
using program::Result;

// Runs the program once per case and looks for a part of the expected message, so the wording
// around it may change.
TEST(CommandLine, RefusesWhatItCannotHonourWithAShortMessage) {
  TempFolder dir("cli");
  // Quoted like the values in the cases, so a folder name with spaces stays one argument.
  const std::string data = " --data-dir '" + dir.path.string() + "'";
  struct Case {
    const char* args;
    const char* said;
  };
  // Many cases sit just past a limit or look like numbers but aren't plain ones. 80000 s in steps
  // of 0.001 s is 80 million frames, over the 10 million allowed, though both values are fine
  // alone. 18446744073709551616 is 2^64, one more than an unsigned 64-bit seed can hold. fight+1e3
  // would be 1000 s, within the range, yet exponents aren't taken there. Other cases pair options
  // that exclude or need one another.
  const Case cases[] = {
      {"--headless --dt nan", "'nan' is not a number from 0.001 to 0.1"},
      {"--headless --dt inf", "from 0.001 to 0.1"},
      {"--headless --dt 1e-300", "from 0.001 to 0.1"},
      {"--headless --seconds nan", "'nan' is not a number from 0.001 to 86400"},
      {"--headless --seconds 1e300", "from 0.001 to 86400"},
      {"--headless --seconds -3", "from 0.001 to 86400"},
      {"--headless --seconds 80000 --dt 0.001", "would take more than 10000000 frames"},
      {"--headless --frames 0", "from 1 to 10000000"},
      {"--headless --frames 99999999999999999999", "'99999999999999999999' is not a whole"},
      {"--headless --seed 18446744073709551616", "larger than 18446744073709551615"},
      {"--headless --seed -1", "from 0 to 18446744073709551615"},
      {"--headless --seed 12abc", "is not a whole number"},
      {"--headless --report ''", "--report: needs a value"},
      {"--headless --report /no/such/folder/r.json", "the folder /no/such/folder does not exist"},
      {"--window ''", "--window needs WxH"},
      {"--window 1x1", "from 90x160 to 8192x8192"},
      {"--window 540x960x1", "--window expects WxH from 90x160 to 8192x8192"},
      {"--window ' 540x960'", "(got ' 540x960')"},
      {"--window -540x960", "--window expects WxH"},
      {"--headless --report /tmp", "--report: /tmp is a folder; name a file in it"},
      {"--screenshot /tmp --frames 1", "--screenshot: /tmp is a folder"},
      {"--headless --screenshot shot.png", "leave out --headless"},
      {"--screenshot /no/such/folder/shot.png", "the folder /no/such/folder does not exist"},
      {"--headless --data-dir ''", "--data-dir: needs a value"},
      {"--ragdolls off", "--ragdolls off is for headless runs"},
      {"--headless --ragdolls sometimes", "not in {on,off}"},
      {"--headless --ragdolls off --record rec.jsonl", "does not go with --record or --replay"},
      {"--screenshot s.png --screenshot-at figth", "--screenshot-at: 'figth' not in {menu,drive,"},
      {"--screenshot s.png --screenshot-at fight+",
       "seconds after the moment are a number from 0 to 3600"},
      {"--screenshot s.png --screenshot-at fight+-1", "from 0 to 3600"},
      {"--screenshot s.png --screenshot-at fight+1e3", "from 0 to 3600"},
      {"--screenshot s.png --screenshot-at fight+3601", "from 0 to 3600"},
      {"--screenshot s.png --screenshot-at fight+nan", "from 0 to 3600"},
      {"--screenshot s.png --screenshot-at +2", "not in {"},
      {"--screenshot-at fight --autoplay", "--screenshot-at requires --screenshot"},
      {"--screenshot s.png --screenshot-at offer --scene run", "comes only with --autoplay"},
      {"--screenshot s.png --screenshot-at paused --scene run", "needs --pause-at SECONDS"},
      {"--screenshot s.png --screenshot-at give-up --scene run", "needs --give-up-at SECONDS"},
      {"--screenshot s.png --screenshot-at drive", "is in the run: add --scene run or --autoplay"},
      {"--screenshot s.png --screenshot-at menu --scene run", "is in the menu"},
      {"--screenshot s.png --draw-frames 0", "--draw-frames: '0' is not a whole number from 1"},
      {"--draw-frames 3", "--draw-frames requires --screenshot"},
      {"--headless --pause-at -1", "--pause-at: '-1' is not a number from 0 to 86400"},
      {"--headless --pause-at 3 --give-up-at 4", "--give-up-at excludes --pause-at"},
      {"--headless --replay r.jsonl --pause-at 3", "excludes"},
      {"save level 0", "LEVEL: '0' is not a whole number from 1 to 1000"},
      {"save level 1001", "from 1 to 1000"},
      {"save level", "LEVEL is required"},
  };
  for (const Case& c : cases) {
    // Gives each run the temporary folder for its data, unless the case sets --data-dir itself: a
    // second one would get in the way of the empty value under test.
    Result r = Game(std::string(c.args) +
                    (std::string(c.args).find("--data-dir") == std::string::npos ? data : ""));
    // A refusal has to show in the exit code as well as in the text, so that scripts notice it.
    EXPECT_NE(r.code, 0) << c.args;
    EXPECT_NE(r.out.find(c.said), std::string::npos) << c.args << "\n" << r.out;
    // Read at a glance: no 309-digit numbers, no screens of text.
    std::istringstream lines(r.out);
    // Checked line by line, so a message may take several lines as long as none is over 120
    // characters.
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 120u) << line;
  }
  // Looked at once, after all the cases, since they share the folder: a save store left by any of
  // them would still be there.
  EXPECT_FALSE(fs::exists(dir.path / "SaveStore")) << "nothing may start after a refused option";
}

// Asking for help is a success, unlike the refusals above, hence exit code 0.
TEST(CommandLine, HelpStatesTheLimits) {
  Result help = Game("--help");
  EXPECT_EQ(help.code, 0);
  // The ranges are the ones the refusals quote, so a limit changed in the program has to be
  // changed in its help and in both tests. The names are moments for --screenshot-at, searched for
  // as plain text anywhere in the output.
  for (const char* limit :
       {"0.001 to 0.1", "1 to 10000000", "0.001 to 86400", "0 to 18446744073709551615",
        "90x160 to 8192x8192", "--screenshot-at", "boss", "give-up", "transition",
        "0 to 3600 seconds", "--draw-frames", "--pause-at"})
    EXPECT_NE(help.out.find(limit), std::string::npos) << limit << "\n" << help.out;
}
