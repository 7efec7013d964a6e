// deadhaul: the game, windowed or headless, and its save tool.
#include <cstdio>
#include <fstream>
#include <iostream>

#include <nlohmann/json.hpp>

#include "app/AppOptions.h"
#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/SaveCommands.h"
#include "platform/Audio.h"
#include "platform/DataDir.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Morvane.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "scenes/GameScenes.h"

namespace {

int FirstScene(const AppOptions& o) {
  if (o.scene == "run") return kRunSceneIndex;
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

nlohmann::ordered_json BasicReport(long long frames) {
  nlohmann::ordered_json r;
  r["frames"] = frames;
  r["gameSeconds"] = dh::Time::time;
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  AppOptions options;
  if (int code = ParseCommandLine(argc, argv, options); code >= 0) return code;
  if (options.verbose) dh::Log::SetMinLevel(dh::LogLevel::Debug);
  if (!options.dataDir.empty()) dh::DataDir::SetOverride(options.dataDir);
  if (!options.saveCommand.empty()) return RunSaveCommand(options.saveCommand);

  if (options.seed) dh::Random::InitState(*options.seed);
  dh::Morvane::Init(dh::DataDir::Path(), *dh::Morvane::ParseMode(options.sdk));
  dh::Audio::Init(false);

  dh::Engine engine(dh::EngineDef{.headless = true});
  RegisterGameScenes(engine.Scenes());
  const int first = FirstScene(options);
  if (!engine.Scenes().HasScene(first)) {
    std::fprintf(stderr, "deadhaul: the %s scene is not part of this build yet\n", options.scene.c_str());
    return 2;
  }
  engine.Scenes().LoadScene(first);

  long long frames = RunHeadless(engine, options);
  const bool reported = WriteReport(options, BasicReport(frames));
  engine.Scenes().UnloadAll();
  dh::Audio::Shutdown();
  return reported ? 0 : 1;
}
