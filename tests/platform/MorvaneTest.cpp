/*
 * Drives the static Morvane calls and reads back what they leave behind: the start-up answer given
 * to a subscriber, and one JSON object per line in analytics.jsonl. Morvane keeps its state in
 * statics, so the fixture resets it around each test and gives each test a directory of its own. A
 * handler may be set before or after Init, and both orders are covered. The last two tests block
 * the event file in different ways and check that start-up still answers.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/sdk/Morvane.h"

using namespace dh;
namespace fs = std::filesystem;

namespace {

class MorvaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Morvane::Reset();
    // The test's own name is part of the path, so two tests never share an event file. What an
    // aborted run left there is removed first, because Init appends and old lines would upset the
    // line counts.
    dir_ = fs::temp_directory_path() /
           ("deadhaul-morvane-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
  }
  void TearDown() override {
    Morvane::Reset();
    fs::remove_all(dir_);
  }

  // Reads the file afresh on each call, so it sees only what has already reached the disk. A
  // missing file gives an empty list, not a failure.
  std::vector<nlohmann::json> Lines() const {
    std::vector<nlohmann::json> out;
    std::ifstream in(dir_ / "analytics.jsonl");
    std::string line;
    while (std::getline(in, line))
      out.push_back(nlohmann::json::parse(line));  // throws on a bad line
    return out;
  }

  struct Answer {
    int calls = 0;
    bool isInitialized = false;
    bool hadError = false;
  };
  // The handler keeps a reference to the Answer, which must therefore live as long as Morvane may
  // still call it. Calls are counted, not just flagged, so that a second answer would show.
  Morvane::InitializationFinishedHandler Into(Answer& a) {
    return [&a](bool isInitialized, bool hadError) {
      ++a.calls;
      a.isInitialized = isInitialized;
      a.hadError = hadError;
    };
  }

  fs::path dir_;
};

TEST_F(MorvaneTest, StartUpAnswersOnceAsTheModeSays) {
  struct Case {
    SdkMode mode;
    int calls;
    bool isInitialized, hadError;
  };
  // None means that no answer comes at all: zero calls, and both flags keep their false defaults.
  for (auto c : {Case{SdkMode::Ok, 1, true, false}, Case{SdkMode::Error, 1, false, true},
                 Case{SdkMode::None, 0, false, false}}) {
    Morvane::Reset();
    // Subscribed before Init: answered inside Init.
    Answer before;
    Morvane::SetInitializationFinishedHandler(Into(before));
    Morvane::Init(dir_, c.mode);
    EXPECT_EQ(before.calls, c.calls);
    EXPECT_EQ(before.isInitialized, c.isInitialized);
    EXPECT_EQ(before.hadError, c.hadError);
    EXPECT_EQ(Morvane::Initialized(), c.isInitialized);
    EXPECT_EQ(Morvane::LastError().empty(), !c.hadError);

    // A later subscriber (the next menu scene) hears nothing more.
    Answer later;
    // Here the first subscriber has already taken the answer. In the next test nobody was
    // subscribed during Init, so the answer waits for the first handler.
    Morvane::SetInitializationFinishedHandler(Into(later));
    EXPECT_EQ(later.calls, 0);
    EXPECT_EQ(before.calls, c.calls);
  }
}

TEST_F(MorvaneTest, SubscriberAfterInitIsAnsweredWhenItSubscribes) {
  Morvane::Init(dir_, SdkMode::Ok);
  Answer a;
  Morvane::SetInitializationFinishedHandler(Into(a));
  EXPECT_EQ(a.calls, 1);
  EXPECT_TRUE(a.isInitialized);
}

TEST_F(MorvaneTest, EventsAreWrittenAsJsonLines) {
  Morvane::Init(dir_, SdkMode::Ok);
  Morvane::LevelStarted("3");
  Morvane::GameFinished(true, 4.0f);
  auto lines = Lines();
  // Init writes two lines itself and each call after it adds one: 2 + 2 = 4. The ASSERT keeps the
  // indexing below in range.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0]["event"], "sdk_started");
  EXPECT_EQ(lines[0]["args"]["mode"], "ok");
  EXPECT_EQ(lines[1]["event"], "initialization_finished");
  EXPECT_EQ(lines[1]["args"]["isInitialized"], true);
  EXPECT_EQ(lines[2]["event"], "level_started");
  EXPECT_EQ(lines[2]["args"]["level"], "3");
  EXPECT_EQ(lines[3]["event"], "game_finished");
  EXPECT_EQ(lines[3]["args"]["completed"], true);
  EXPECT_EQ(lines[3]["args"]["score"], 4.0);
  for (const auto& l : lines) {
    ASSERT_TRUE(l["time"].is_string());
    EXPECT_EQ(l["time"].get<std::string>().back(), 'Z');  // UTC
  }

  // A second process run appends to the same file.
  Morvane::Init(dir_, SdkMode::Error);
  lines = Lines();
  // Init ran again without a Reset and added its own two lines, at indexes 4 and 5.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[5]["args"]["hadError"], true);
  EXPECT_FALSE(lines[5]["args"]["error"].get<std::string>().empty());
}

TEST_F(MorvaneTest, ModeNamesParse) {
  EXPECT_EQ(Morvane::ParseMode("ok"), SdkMode::Ok);
  EXPECT_EQ(Morvane::ParseMode("error"), SdkMode::Error);
  EXPECT_EQ(Morvane::ParseMode("none"), SdkMode::None);
  EXPECT_FALSE(Morvane::ParseMode("OK"));
}

TEST_F(MorvaneTest, UnwritableDataDirectoryWarnsAndGoesOn) {
  // A file where the data directory should be.
  fs::create_directories(dir_.parent_path());
  { std::ofstream(dir_) << "not a folder"; }
  LogCapture log;
  Answer a;
  Morvane::SetInitializationFinishedHandler(Into(a));
  Morvane::Init(dir_, SdkMode::Ok);
  Morvane::LevelStarted("1");
  EXPECT_EQ(a.calls, 1);  // the answer does not depend on the event file
  // One warning for each event that could not be written: the two from Init and level_started.
  EXPECT_EQ(log.Count(LogLevel::Warning), 3);
  EXPECT_TRUE(log.Contains("level_started"));
  fs::remove(dir_);
}

TEST_F(MorvaneTest, AFifoInPlaceOfTheEventLogNeverStallsTheStart) {
  fs::create_directories(dir_);
  ASSERT_EQ(::mkfifo((dir_ / "analytics.jsonl").c_str(), 0600), 0);
  LogCapture log;
  Answer a;
  Morvane::SetInitializationFinishedHandler(Into(a));
  Morvane::Init(dir_, SdkMode::Ok);  // waited for a reader for ever when it opened the FIFO
  EXPECT_EQ(a.calls, 1);
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
  EXPECT_TRUE(log.Contains("not a regular file"));
  // The FIFO is left as it was, neither deleted nor replaced by a file.
  EXPECT_TRUE(fs::is_fifo(dir_ / "analytics.jsonl"));
}

}  // namespace
