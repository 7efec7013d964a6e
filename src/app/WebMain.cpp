// deadhaul in a web page: the same game as the desktop program, in the page's canvas, with its
// save in the browser's storage. The page (web/page.js) turns its address's query into the
// command line (?scene=run&autoplay&seed=3 is --scene run --autoplay --seed 3).
#include <emscripten.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/AppOptions.h"
#include "app/CommandLine.h"
#include "app/WebRunner.h"
#include "autoplay/AutoPlayer.h"
#include "autoplay/MenuBot.h"
#include "autoplay/RunEndTaps.h"
#include "platform/EngineModules.h"
#include "platform/WindowBackends.h"
#include "platform/audio/Audio.h"
#include "platform/core/DataDir.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/haptics/Haptics.h"
#include "platform/render/Window.h"
#include "platform/save/PageStorage.h"
#include "platform/save/SaveStore.h"
#include "platform/sdk/Morvane.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/IPointerHandler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIDrawList.h"
#include "platform/ui/UIInputDispatcher.h"
#include "progress/SaveDataManager.h"
#include "progress/SaveManager.h"
#include "run/GameController.h"
#include "run/RunOutcome.h"
#include "run/RunReport.h"
#include "run/WaveFightTotals.h"
#include "scenes/GameScenes.h"

namespace {

// The page's data folder; Emscripten's file system keeps it in IndexedDB.
constexpr const char* kDataFolder = "/data";
// An imported save is checked under this root before it replaces the game's.
constexpr const char* kImportRoot = "Import";

// clang-format off
EM_JS(void, PageFail, (const char* text), {
  if (Module.deadhaulFail) Module.deadhaulFail(UTF8ToString(text));
});
EM_JS(int, PageFlag, (const char* name), {
  var page = Module.deadhaulPage || {};
  return page[UTF8ToString(name)] ? 1 : 0;
});
// clang-format on

// Everything the game needs for the page's whole life.
struct WebGame {
  AppOptions options;
  dh::Engine engine{dh::EngineDef{.headless = false}};
  RunEndTaps taps;
  std::unique_ptr<AutoPlayer> player;
  std::unique_ptr<MenuBot> menuBot;

  explicit WebGame(const AppOptions& o)
      : options(o),
        taps({.giveUpAt = o.giveUpAt, .pressResultButton = o.autoplay, .pauseAt = o.pauseAt}) {}
};

AppOptions pageOptions;
WebGame* game = nullptr;
bool storedAtStart = false;  // the page found a save in its storage when it started

int FirstScene(const AppOptions& o) {
  if (o.scene == "run") return kRunSceneIndex;
  if (o.scene.empty() && o.autoplay && !o.runs) return kRunSceneIndex;
  return kMenuSceneIndex;
}

// What the page cannot do: it has no files to record to or replay from, and no terminal.
std::string Unsupported(const AppOptions& o) {
  if (o.headless) return "headless";
  if (!o.record.empty()) return "record";
  if (!o.replay.empty()) return "replay";
  if (!o.screenshot.empty()) return "screenshot";
  if (!o.report.empty()) return "report";
  if (!o.dataDir.empty()) return "data-dir";
  if (!o.saveCommand.empty()) return "save";
  return "";
}

void ContentFailed(const char* what) {
  PageFail((std::string("The game stopped: ") + what).c_str());
}

void StartGame() {
  storedAtStart = dh::SaveStore::RootExists(SaveManager::kRoot);
  try {
    game = new WebGame(pageOptions);
    WebGame& g = *game;
    const int first = FirstScene(g.options);
    RegisterGameScenes(g.engine.Scenes(), first,
                       GameSceneOptions{.menuTab = g.options.menuTab, .ragdolls = true});
    dh::Morvane::Init(dh::DataDir::Path(), *dh::Morvane::ParseMode(g.options.sdk));
    dh::UseWindowBackends();
    dh::Audio::Init(true);
    dh::Haptics::InitDevice();
    if (g.options.autoplay) {
      AutoPlayer::Policy policy = AutoPlayer::Policy::WeaponsFirst;
      AutoPlayer::ParsePolicy(g.options.botPolicy, policy);
      g.player = std::make_unique<AutoPlayer>(g.options.seed ? *g.options.seed : 1, policy);
      if (first == kMenuSceneIndex)
        g.menuBot = std::make_unique<MenuBot>(MenuBot::Options{.runs = g.options.runs.value_or(1)});
    }
    std::function<void()> bot;
    if (g.options.giveUpAt || g.options.pauseAt || g.options.autoplay)
      bot = [&g] {
        if (g.taps.Step(g.engine)) return;
        if (g.player) g.player->BeforeFrame(g.engine.ActiveScene());
        if (g.menuBot) g.menuBot->Step(g.engine);
      };
    g.engine.Scenes().LoadScene(first);
    const WebLoopDef def{.fixedStep = PageFlag("fixedStep") != 0,
                         .timing = PageFlag("timing") != 0};
    if (!StartWebLoop(g.engine, g.options, def, std::move(bot), {}, ContentFailed))
      PageFail("This browser gave the game no WebGL 2 drawing context.");
  } catch (const std::exception& e) {
    dh::Log::Error("web", e.what());
    PageFail((std::string("The game could not start: ") + e.what()).c_str());
  }
}

// What a press at `screen` goes to, as the UI's input dispatcher finds it: the nearest object
// at or above the topmost touchable picture there that takes pointer events.
const dh::SceneObject* PressTarget(const dh::UIDrawList& list, glm::vec2 screen) {
  const dh::UIDrawItem* hit = list.Raycast(screen);
  for (const dh::SceneObject* o = hit ? hit->object : nullptr; o; o = o->Parent()) {
    for (const auto& c : o->Components())
      if (c->IsActiveAndEnabled() && dynamic_cast<const dh::IPointerHandler*>(c.get())) return o;
    if (o->Get<dh::Canvas>()) break;
  }
  return nullptr;
}

// The centre of each button a player's tap would press now (none while the UI takes no
// touches, nor one that something lies over), in the canvas's CSS pixels.
nlohmann::ordered_json Buttons(dh::Scene& scene, const dh::Window& window) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  const dh::UIInputDispatcher* input = scene.FindSystem<dh::UIInputDispatcher>();
  if (!input || !input->Enabled()) return list;
  static dh::UIDrawList drawn;
  drawn.Build(scene);
  for (const auto& o : scene.Objects()) {
    if (!o || !o->ActiveInHierarchy()) continue;
    const dh::Button* button = o->Get<dh::Button>();
    const dh::RectTransform* rect = o->Get<dh::RectTransform>();
    if (!button || !rect || !button->IsInteractable() || !button->IsActiveAndEnabled()) continue;
    const glm::vec2 centre = rect->ScreenRect().Center();
    if (PressTarget(drawn, centre) != o.get()) continue;
    const glm::vec2 at = window.ScreenToWindow(centre);
    list.push_back({{"name", o->Name()}, {"x", at.x}, {"y", at.y}});
  }
  return list;
}

}  // namespace

// What the page shows about the game, and what its test reads: the scene, the balances, the
// buttons on screen and the frame totals. The text lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* deadhaul_state() {
  static std::string text;
  nlohmann::ordered_json s;
  dh::Scene* scene = game ? game->engine.ActiveScene() : nullptr;
  const bool loading = !game || game->engine.Scenes().LoadInProgress();
  s["scene"] = !scene ? "" : scene->BuildIndex() == kRunSceneIndex ? "run" : "menu";
  s["loading"] = loading;
  s["fight"] = scene && scene->BuildIndex() == kRunSceneIndex && WaveFightTotals::zombiesToKill > 0;
  s["drive"] = scene && scene->BuildIndex() == kRunSceneIndex && GameController::Instance &&
               GameController::Instance->isDrive;
  s["wave"] = WaveFightTotals::wave;
  // Where the drive is (the headless report's "car"), so the page's test waits on the game.
  s["car"] = RunCarReport();
  s["timeScale"] = dh::Time::timeScale;
  s["result"] = RunOutcome::result ? nlohmann::ordered_json(RunOutcome::result) : nullptr;
  s["goldCoins"] = SaveDataManager::GoldCoins;
  s["gasTanks"] = SaveDataManager::GasTanks;
  s["playerLevel"] = SaveDataManager::PlayerLevel;
  s["tutorialCompleted"] = SaveDataManager::TutorialCompleted;
  s["savesOn"] = dh::PageStorage::SavesOn();
  s["storedAtStart"] = storedAtStart;
  s["savePath"] = dh::SaveStore::RootFile(SaveManager::kRoot).string();
  const WebFrameTotals& f = WebFrames();
  s["frames"] = f.frames;
  s["logicMs"] = f.logicMs;
  s["drawMs"] = f.drawMs;
  s["intervalMs"] = f.intervalMs;
  const dh::Window* window = WebWindow();
  if (window) {
    // The game's picture in the canvas, CSS pixels from the top left.
    const dh::Viewport& v = window->GameViewport();
    const glm::vec2 a = window->ScreenToWindow({0.0f, float(dh::Screen::height)});
    const glm::vec2 b = window->ScreenToWindow({float(dh::Screen::width), 0.0f});
    s["picture"] = {{"x", a.x},
                    {"y", a.y},
                    {"width", b.x - a.x},
                    {"height", b.y - a.y},
                    {"pixels", {v.width, v.height}}};
  }
  s["buttons"] =
      scene && window && !loading ? Buttons(*scene, *window) : nlohmann::ordered_json::array();
  text = s.dump();
  return text.c_str();
}

// Takes the save the page wrote under the import root: if it opens as a save, it replaces the
// game's (one rename, then pushed to IndexedDB) and the game stops until the page reloads;
// otherwise it is removed and the old save stays. Returns "" or why the file was refused.
extern "C" EMSCRIPTEN_KEEPALIVE const char* deadhaul_import_save() {
  static std::string why;
  std::string json;
  const dh::SaveStatus status =
      dh::SaveStore::DecodeRoot(kImportRoot, SaveManager::StoreSettings(), json);
  std::error_code ec;
  const std::filesystem::path from = dh::SaveStore::RootFile(kImportRoot);
  if (status != dh::SaveStatus::Ok) {
    std::filesystem::remove(from, ec);
    why = dh::Describe(status);
    return why.c_str();
  }
  // Nothing may commit the old progress over the new save before the page reloads.
  StopWebLoop();
  std::filesystem::rename(from, dh::SaveStore::RootFile(SaveManager::kRoot), ec);
  if (ec) {
    why = "it could not be stored: " + ec.message();
    return why.c_str();
  }
  dh::PageStorage::Persist();
  why.clear();
  return why.c_str();
}

int main(int argc, char** argv) {
  dh::EngineModules::Install();
  dh::DataDir::SetAppName("deadhaul");
  dh::DataDir::SetOverride(kDataFolder);
  if (int code = ParseCommandLine(argc, argv, pageOptions); code >= 0) {
    PageFail("The page's address asks for settings the game does not take (see the console).");
    return code;
  }
  if (const std::string what = Unsupported(pageOptions); !what.empty()) {
    PageFail(("The page cannot do --" + what + ", which the desktop program does.").c_str());
    return 2;
  }
  if (pageOptions.verbose) dh::Log::SetMinLevel(dh::LogLevel::Debug);
  if (pageOptions.seed) dh::Random::InitState(*pageOptions.seed);
  // The game starts once the stored save is back from IndexedDB.
  dh::PageStorage::Open(kDataFolder, StartGame);
  return 0;
}
