// Determinism and exact replay, end to end through the program: the same seed and step give
// the same report, a recorded bot run replays to the same state, and a replay that leaves the
// recorded path, or a damaged recording, is refused with a message.
#include <gtest/gtest.h>

#include <regex>

#include <nlohmann/json.hpp>

#include "support/Program.h"
#include "support/TempFolder.h"
#include "support/TextFile.h"

using namespace program;

namespace {

// Seed, step and output files are left out, so each test adds its own to the same bot run.
const char* kBotRun = "--headless --autoplay --seconds 90";

// The result is empty when the report has no hash of 16 lower-case hex digits. Callers must check
// for that before comparing, because two reports without a hash would otherwise count as equal.
std::string HashOf(const std::string& report) {
  std::smatch m;
  const std::regex hash("\"stateHash\": \"([0-9a-f]{16})\"");
  return std::regex_search(report, m, hash) ? m[1].str() : "";
}

}  // namespace

TEST(Determinism, SameSeedAndStepGiveByteIdenticalReports) {
  for (const char* seed : {"1", "7", "123456789"}) {
    TempFolder d("det");
    // The step is fixed at 0.02, so 90 seconds are 4500 frames, enough for a small difference
    // between the runs to grow and show.
    const std::string args = std::string(kBotRun) + " --seed " + seed + " --dt 0.02";
    // The two runs get separate data folders. In a shared one the second run would start from the
    // save the first had left and could differ for that reason alone.
    Result a = Game(args + " --report '" + d / "a.json" + "'", {.dataDir = d / "a"});
    Result b = Game(args + " --report '" + d / "b.json" + "'", {.dataDir = d / "b"});
    ASSERT_EQ(a.code, 0) << a.out;
    ASSERT_EQ(b.code, 0) << b.out;
    const std::string ra = ReadTextFile(d / "a.json"), rb = ReadTextFile(d / "b.json");
    EXPECT_FALSE(HashOf(ra).empty()) << ra;
    // The whole files are compared, not just the hashes, so a clock time or a folder name in the
    // report would fail this test.
    EXPECT_EQ(ra, rb) << "seed " << seed;
  }
}

TEST(Replay, ARecordedBotRunReplaysToTheSameState) {
  TempFolder d("replay");
  Result rec = Game(std::string(kBotRun) + " --seed 4 --record '" + d / "rec.jsonl" +
                        "' --report '" + d / "rec.json" + "'",
                    {.dataDir = d / "a"});
  ASSERT_EQ(rec.code, 0) << rec.out;
  const std::string recording = ReadTextFile(d / "rec.jsonl");
  // A recording without taps would replay equally well and prove little, so the test first makes
  // sure that there was input to play back.
  EXPECT_NE(recording.find("\"e\":\"down\""), std::string::npos) << "the bot's taps are recorded";
  // Neither seed nor step nor bot is given here: the replay has to take them and the taps from the
  // recording. The fresh data folder keeps the first run's save out of it.
  Result play =
      Game("--headless --replay '" + d / "rec.jsonl" + "' --report '" + d / "play.json" + "'",
           {.dataDir = d / "b"});
  ASSERT_EQ(play.code, 0) << play.out;
  const std::string want = HashOf(ReadTextFile(d / "rec.json"));
  EXPECT_FALSE(want.empty());
  EXPECT_EQ(HashOf(ReadTextFile(d / "play.json")), want);

  // Another seed in the header: the game goes elsewhere and the first checkpoint says so.
  std::string other = recording;
  // The searched text is 9 characters long, and its comma makes sure that 4 is the whole number.
  // If the header were written differently, find would return npos and replace would throw, so the
  // test cannot pass on an unchanged recording.
  other.replace(other.find("\"seed\":4,"), 9, "\"seed\":5,");
  WriteTextFile(d / "other.jsonl", other);
  Result diverged = Game("--headless --replay '" + d / "other.jsonl" + "'", {.dataDir = d / "c"});
  // A replay that runs but leaves the recorded path ends with code 4, while a recording that is
  // refused outright ends with code 2, as in the tests below.
  EXPECT_EQ(diverged.code, 4) << diverged.out;
  EXPECT_NE(diverged.out.find("diverged from the recording at frame 60"), std::string::npos)
      << diverged.out;
}

// The recording holds the step as the float the game ran with: 0.1 is 0.100000001 there, and
// was once refused as outside the range the recording had been made in.
TEST(Replay, RecordingsAtBothEndsOfTheFrameStepReplay) {
  TempFolder d("replaydt");
  struct Case {
    const char* dt;
    const char* seconds;
  };
  // The lengths differ to keep both runs short: 3 seconds at 0.1 are 30 frames, and 0.3 seconds at
  // 0.001 are 300.
  for (const Case& c : {Case{"0.1", "3"}, Case{"0.001", "0.3"}}) {
    const std::string rec = d / (std::string("rec-") + c.dt + ".jsonl");
    Result made = Game(std::string("--headless --autoplay --seed 2 --dt ") + c.dt + " --seconds " +
                           c.seconds + " --record '" + rec + "'",
                       {.dataDir = d / (std::string("a-") + c.dt)});
    ASSERT_EQ(made.code, 0) << c.dt << ": " << made.out;
    Result play =
        Game("--headless --replay '" + rec + "'", {.dataDir = d / (std::string("b-") + c.dt)});
    EXPECT_EQ(play.code, 0) << c.dt << ": " << play.out;
  }
  // Just past either end is still refused.
  for (const char* dt : {"0.1001", "0.0009"}) {
    const std::string path = d / "outside.jsonl";
    // A header and an end line are the least a recording can hold. The version must be one the
    // program accepts, or the file could be refused for that and not for its step.
    WriteTextFile(path, std::string("{\"format\":\"deadhaul-replay\",\"version\":\"deadhaul 0.1\","
                                    "\"seed\":1,\"dt\":") +
                            dt +
                            ",\"scene\":\"run\"}\n{\"end\":1,\"hash\":\"0000000000000000\"}\n");
    Result r = Game("--headless --replay '" + path + "'", {.dataDir = d / "c"});
    EXPECT_EQ(r.code, 2) << dt << ": " << r.out;
    EXPECT_NE(r.out.find("dt outside 0.001 to 0.1"), std::string::npos) << dt << ": " << r.out;
  }
}

TEST(Replay, DamagedRecordingsAreRefusedWithAMessage) {
  TempFolder d("badreplay");
  const std::string header =
      "{\"format\":\"deadhaul-replay\",\"version\":\"deadhaul 0.1\",\"seed\":1,\"dt\":0.02,"
      "\"scene\":\"run\"}\n";
  struct Case {
    const char* name;
    std::string text;
    const char* says;
  };
  // Each row pairs a damaged text with a piece of the message it must cause. Of the number cases,
  // 1e999 is too large for a double and fails while the line is read, whereas 1e9 reads well and
  // is refused as a wheel turn.
  const Case cases[] = {
      {"empty", "", "empty file"},
      {"garbage", "\x01\x02garbage\n", "not a JSON object"},
      {"cut short", header + "{\"f\":3,\"e\":\"down\",\"x\":0.5,\"y\":0.5}\n", "no end line"},
      {"other version",
       "{\"format\":\"deadhaul-replay\",\"version\":\"deadhaul 9\",\"seed\":1,\"dt\":0.02,"
       "\"scene\":\"run\"}\n{\"end\":1,\"hash\":\"0000000000000000\"}\n",
       "recorded by deadhaul 9"},
      {"wrong type", header + "{\"f\":\"x\",\"e\":\"down\"}\n", "bad frame number"},
      {"backwards",
       header + "{\"f\":9,\"e\":\"down\",\"x\":0.5,\"y\":0.5}\n{\"f\":3,\"hash\":"
                "\"0000000000000000\"}\n",
       "frames go backwards"},
      {"bad position", header + "{\"f\":1,\"e\":\"down\",\"x\":1e999,\"y\":0.5}\n", "line 2"},
      {"wheel without turn", header + "{\"f\":1,\"e\":\"wheel\"}\n", "bad wheel turn"},
      {"wheel spun wild", header + "{\"f\":1,\"e\":\"wheel\",\"n\":1e9}\n", "bad wheel turn"},
      {"no such file", "", "cannot open"},
  };
  for (const Case& c : cases) {
    const std::string path = d / "r.jsonl";
    // All cases share one path, so the previous file has to go first; otherwise the last case
    // would find it. Removing a file that is not there is no error, which the first round relies
    // on.
    std::filesystem::remove(path);
    // The missing file is picked out by its name in the table. Renaming that row alone would write
    // an empty file and bring up the other message.
    if (std::string(c.name) != "no such file") WriteTextFile(path, c.text);
    Result r = Game("--headless --replay '" + path + "'", {.dataDir = d / "data"});
    EXPECT_EQ(r.code, 2) << c.name << ": " << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.name << ": " << r.out;
  }
}

TEST(Simulation, TheResultsDoNotDependOnTheNumberOfWorkers) {
  TempFolder d("sim");
  // Only the number of workers and the output folder vary; everything that may shape the results
  // is fixed here for both calls.
  auto sim = [&](const char* jobs, const std::string& out) {
    return Game(
        std::string("sim --runs 3 --levels 1-2 --seed 9 --game-seconds 40 --no-plots --jobs ") +
        jobs + " --out '" + out + "'");
  };
  Result one = sim("1", d / "one");
  Result many = sim("6", d / "many");
  ASSERT_EQ(one.code, 0) << one.out;
  ASSERT_EQ(many.code, 0) << many.out;
  const std::string runs = ReadTextFile(d / "one/runs.jsonl");
  // Three runs on each of levels 1 and 2 make 6 games, with one line for each.
  EXPECT_EQ(std::count(runs.begin(), runs.end(), '\n'), 6);
  EXPECT_EQ(runs.find("failure"), std::string::npos) << runs;
  // The order of the lines counts as well, so the file must not list games in the order in which
  // the workers happened to finish them.
  EXPECT_EQ(runs, ReadTextFile(d / "many/runs.jsonl"));
  EXPECT_EQ(ReadTextFile(d / "one/summary.json"), ReadTextFile(d / "many/summary.json"));
  // The pace is the one figure that depends on how it ran; it has its own file.
  const auto pace = nlohmann::json::parse(ReadTextFile(d / "many/speed.json"));
  EXPECT_EQ(pace["games"], 6);
  EXPECT_EQ(pace["workers"], 6);
  // Each game may last up to 40 seconds, 240 for all six. The bound of 120 asks for an average
  // above 20, which leaves room for games that end early.
  EXPECT_GT(pace["simulatedSeconds"].get<double>(), 6 * 20.0);
  EXPECT_GT(pace["workerCpuSeconds"].get<double>(), 0.0);
  EXPECT_GT(pace["simulatedPerCpuSecond"].get<double>(), 0.0);
}
