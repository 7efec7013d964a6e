// deadhaul: the game, windowed or headless, and its save tool.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/AppOptions.h"
#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/SaveCommands.h"
#include "app/SimCommand.h"
#include "app/SimWorker.h"
#include "app/WindowedRunner.h"
#include "autoplay/AutoPlayer.h"
#include "autoplay/MenuBot.h"
#include "autoplay/RunEndTaps.h"
#include "platform/EngineModules.h"
#include "platform/audio/Audio.h"
#include "platform/core/DataDir.h"
#include "platform/core/Engine.h"
#include "platform/core/LeakCheck.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/haptics/Haptics.h"
#include "platform/save/DataFolderLock.h"
#include "platform/save/SaveStore.h"
#include "platform/sdk/Morvane.h"
#include "replay/ReplayFile.h"
#include "replay/ReplaySession.h"
#include "replay/StateHash.h"
#include "run/RunEndReport.h"
#include "run/RunHistory.h"
#include "run/RunReport.h"
#include "run/WaveFightReport.h"
#include "run/WaveFightTotals.h"
#include "scenes/ContentError.h"
#include "scenes/GameScenes.h"

namespace {

// False in deadhaul-headless, which has no window (OpenWindowFace).
bool g_windowFace = false;

int FirstScene(const AppOptions& o) {
  // The game starts in the menu; --scene run starts a run directly (tests, benchmarks).
  if (o.scene == "run") return kRunSceneIndex;
  // The bot plays a single run directly, or several from the menu (--runs).
  if (o.scene.empty() && o.autoplay && !o.runs) return kRunSceneIndex;
  return kMenuSceneIndex;
}

bool WriteReport(const AppOptions& o, const nlohmann::ordered_json& report) {
  if (o.report.empty()) return true;
  const std::string text = report.dump(2) + "\n";
  if (o.report == "-") {
    std::fwrite(text.data(), 1, text.size(), stdout);
    return true;
  }
  std::ofstream out(o.report, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out.flush()) {
    dh::Log::Error("report", "cannot write " + o.report);
    return false;
  }
  return true;
}

// `lastRun`: the run's own report as it stood once the run had ended, kept for a program that
// has gone back to the menu since.
nlohmann::ordered_json Report(const dh::Engine& engine, long long frames,
                              const nlohmann::ordered_json& lastRun = {}) {
  const dh::Scene* scene = engine.ActiveScene();
  nlohmann::ordered_json r;
  if (scene && scene->BuildIndex() == kRunSceneIndex) {
    r = RunReport(*scene, frames);
  } else if (lastRun.is_object()) {
    r = lastRun;
    r["scene"] = scene ? scene->Name() : "";
    r["frames"] = frames;
    r["gameSeconds"] = dh::Time::time;
  } else {
    r["scene"] = scene ? scene->Name() : "";
    r["frames"] = frames;
    r["gameSeconds"] = dh::Time::time;
    // A run that has ended (the bot is back in the menu) still tells how its fights went.
    if (WaveFightTotals::wave > 0) AddWaveFightReport(r);
  }
  AddRunEndReport(r, scene);
  // Another game held the data folder: nothing of this game was saved.
  r["dataFolderInUse"] = dh::DataFolderLock::Current() == dh::DataFolderLock::State::InUse;
  r["stateHash"] = StateHash::Hex(StateHash::Of(scene));
  return r;
}

int Play(const AppOptions& options, ReplayFile* replay) {
  // The save's key is derived once for the game and wiped when it ends.
  dh::SaveStore::KeepKeys saveKey;
  const bool windowed = !options.headless;
  dh::Engine engine(dh::EngineDef{.headless = !windowed});
  // Background loads then take the same frames on every machine, whatever its load.
  if (!windowed || !options.screenshot.empty() || !options.record.empty() ||
      !options.replay.empty())
    engine.Scenes().SetFixedSlicesPerFrame(4);
  const int first = FirstScene(options);
  RegisterGameScenes(engine.Scenes(), first,
                     GameSceneOptions{.menuTab = options.menuTab,
                                      .menuTabOnlyIfOpen = options.autoplay,
                                      .ragdolls = options.ragdolls});

  dh::Morvane::Init(dh::DataDir::Path(), *dh::Morvane::ParseMode(options.sdk));
  // Sound opens before the first scene, so what it starts while loading is heard.
  dh::Audio::Init(windowed && options.screenshot.empty());
  if (windowed) dh::Haptics::InitDevice();

  int code = 0;
  long long frames = 0;
  RunEndTaps taps({.giveUpAt = options.giveUpAt,
                   .pressResultButton = options.autoplay,
                   .pauseAt = options.pauseAt});
  std::function<void()> bot;
  // The player bot draws its choices from its own generator, so the game's draws stay as
  // they would be without it.
  std::unique_ptr<AutoPlayer> player;
  AutoPlayer::Policy policy = AutoPlayer::Policy::WeaponsFirst;
  AutoPlayer::ParsePolicy(options.botPolicy, policy);
  if (options.autoplay)
    player = std::make_unique<AutoPlayer>(options.seed ? *options.seed : 1, policy);
  // From the menu the bot also presses Play, buys between runs and plays --runs runs.
  MenuBot menuBot({.runs = options.runs.value_or(1)});
  const bool menuBotOn = options.autoplay && first == kMenuSceneIndex;
  if (options.giveUpAt || options.pauseAt || options.autoplay)
    bot = [&] {
      // One pointer, several pairs of hands: the end-of-run taps go first and, while they
      // act, the others keep off.
      if (taps.Step(engine)) return;
      if (player) player->BeforeFrame(engine.ActiveScene());
      if (menuBotOn) menuBot.Step(engine);
    };
  ReplaySession session;
  std::string replayError;
  std::function<bool()> afterFrame;
  if (!options.record.empty()) {
    if (!session.StartRecording(options.record, *options.seed, options.dt,
                                first == kRunSceneIndex ? "run" : "menu", replayError)) {
      std::fprintf(stderr, "deadhaul: --record: %s\n", replayError.c_str());
      return 2;
    }
  }
  if (replay) session.StartReplay(std::move(*replay));
  if (session.Replaying()) bot = [&] { session.BeforeFrame(); };
  // The bot's report keeps every run it played, also once the menu has taken over.
  RunHistory history;
  const bool keepRuns = options.autoplay || session.Replaying();
  if (keepRuns || session.Recording() || session.Replaying())
    afterFrame = [&] {
      if (keepRuns) history.AfterFrame(engine.ActiveScene(), dh::Time::frameCount);
      if (!session.AfterFrame(engine.ActiveScene(), replayError)) return false;
      return !session.Done();
    };
  engine.Scenes().LoadScene(first);
  if (windowed) {
    code = RunWindowed(engine, options, bot, afterFrame);
    frames = dh::Time::frameCount;
  } else {
    frames = RunHeadless(engine, options, bot, afterFrame);
  }
  if (replayError.empty() && !session.Finish(engine.ActiveScene(), replayError) &&
      session.Recording())
    replayError = "--record: " + replayError;
  if (!replayError.empty()) {
    std::fprintf(stderr, "deadhaul: %s%s\n", session.Replaying() ? "--replay: " : "",
                 replayError.c_str());
    if (code == 0) code = session.Replaying() ? 4 : 1;
  }
  nlohmann::ordered_json runs =
      keepRuns ? history.Reports(engine.ActiveScene(), frames) : nlohmann::ordered_json::array();
  nlohmann::ordered_json report =
      Report(engine, frames, runs.empty() ? nlohmann::ordered_json() : runs.back());
  if (keepRuns) report["runReports"] = runs;
  if (player) report["autoplay"] = {{"taps", player->Taps()}, {"puzzleTaps", player->PuzzleTaps()}};
  if (menuBotOn) menuBot.AddToReport(report);
  if (!WriteReport(options, report) && code == 0) code = 1;
  if (code == 0) code = engine.ExitCode();

  engine.Scenes().UnloadAll();
  if (windowed) dh::Haptics::ShutdownDevice();
  dh::Audio::Shutdown();
  return code;
}

// One game as its command line asks: what `deadhaul ...` runs, and what a simulation worker
// runs for each game it is handed.
int RunGame(int argc, char** argv) {
  AppOptions options;
  if (int code = ParseCommandLine(argc, argv, options); code >= 0) return code;
  if (!options.headless && options.saveCommand.empty() && !g_windowFace) {
    std::fprintf(stderr,
                 "deadhaul-headless: runs headless only (--headless); the window is deadhaul's\n");
    return 2;
  }
  if (options.verbose) dh::Log::SetMinLevel(dh::LogLevel::Debug);
  if (!options.dataDir.empty()) dh::DataDir::SetOverride(options.dataDir);
  if (!options.saveCommand.empty()) return RunSaveCommand(options.saveCommand, options.saveLevel);
  ReplayFile replay;
  if (!options.replay.empty()) {
    std::string error;
    if (!ReplayFile::Load(options.replay, replay, error)) {
      std::fprintf(stderr, "deadhaul: --replay: %s\n", error.c_str());
      return 2;
    }
    options.seed = replay.seed;
    options.dt = replay.dt;
    options.scene = replay.scene;
    if (!options.frames && !options.seconds) options.frames = replay.endFrame;
  }
  // A recording names its seed, so one is chosen now when none was given.
  if (!options.record.empty() && !options.seed)
    options.seed = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
  if (options.seed) dh::Random::InitState(*options.seed);

  try {
    return Play(options, options.replay.empty() ? nullptr : &replay);
  } catch (const ContentError& e) {
    // Broken content stops the program with the file and field named, never a crash.
    std::fprintf(stderr, "deadhaul: bad content: %s\n", e.what());
    return 3;
  }
}

}  // namespace

int main(int argc, char** argv) {
  dh::EngineModules::Install();
  dh::KeepSystemLibrariesLoaded();
  dh::DataDir::SetAppName("deadhaul");
  // A file-size limit (ulimit -f) then makes writes fail with EFBIG, which the save store and
  // the logs handle like a full disk, instead of killing the game mid-write.
  std::signal(SIGXFSZ, SIG_IGN);
  g_windowFace = OpenWindowFace();
  if (argc > 1 && std::string_view(argv[1]) == "sim") return RunSimCommand(argc - 1, argv + 1);
  if (argc > 1 && std::string_view(argv[1]) == kSimWorkerCommand) return RunSimWorker(RunGame);
  return RunGame(argc, argv);
}
