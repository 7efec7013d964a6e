/*
 * Answers the SDK start-up according to the chosen mode and appends each event as a JSON line to a
 * file. One static state holds the data folder, the answer and the waiting handler. Init must come
 * first, because an event sent while the folder is empty is dropped with a warning. Init, once it
 * has an answer, and the handler setter both end in the same delivery check, so either may come
 * first.
 */
#include "platform/sdk/Morvane.h"

#include <chrono>
#include <ctime>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/RegularFile.h"
#include "platform/core/Time.h"

namespace dh {
namespace {

// `answered` and `delivered` are separate because the answer can arrive while no handler is there
// to take it.
struct State {
  std::filesystem::path dataDir;
  bool answered = false;
  bool isInitialized = false;
  bool hadError = false;
  bool delivered = false;
  std::string lastError;
  Morvane::InitializationFinishedHandler handler;
};

State& S() {
  static State state;
  return state;
}

std::string UtcNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t secs = std::chrono::system_clock::to_time_t(now);
  // strftime has no field for fractions of a second, so the milliseconds are worked out here and
  // written after its n characters: 7 ms gives ".007Z".
  const long ms = long(
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buf[40];
  std::size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
  std::snprintf(buf + n, sizeof buf - n, ".%03ldZ", ms);
  return buf;
}

void Append(std::string_view event, nlohmann::ordered_json args) {
  State& s = S();
  if (s.dataDir.empty()) {
    Log::Warning("morvane", "event \"" + std::string(event) + "\" before Init; not written");
    return;
  }
  nlohmann::ordered_json line;
  line["event"] = event;
  line["time"] = UtcNow();
  line["realtime"] = Time::unscaledTime;
  line["args"] = std::move(args);
  std::error_code ec;
  std::filesystem::create_directories(s.dataDir, ec);
  const auto path = Morvane::EventsFile();
  // A FIFO or device put in the log's place must not stall the game: it is left alone.
  std::string error;
  const FileStatus status = RegularFile::Append(path, line.dump() + '\n', &error);
  if (status != FileStatus::Ok)
    Log::Warning("morvane", "cannot append to " + path.string() + " (" +
                                (error.empty() ? RegularFile::Describe(status) : error) +
                                "); event \"" + std::string(event) + "\" lost");
}

void DeliverIfReady() {
  State& s = S();
  if (!s.answered || s.delivered || !s.handler) return;
  // Set before the call, so a handler that subscribes again from inside finds this answer used up;
  // the new handler waits for the next Init.
  s.delivered = true;
  // Moved out first: the handler may subscribe again, and must not be called twice.
  auto handler = std::move(s.handler);
  s.handler = nullptr;
  handler(s.isInitialized, s.hadError);
}

}  // namespace

void Morvane::Init(const std::filesystem::path& dataDir, SdkMode mode) {
  State& s = S();
  s.dataDir = dataDir;
  // The handler is left in place: one set before Init must still get this answer.
  s.answered = s.delivered = s.isInitialized = s.hadError = false;
  s.lastError.clear();
  const char* modeName = mode == SdkMode::Ok ? "ok" : mode == SdkMode::Error ? "error" : "none";
  Append("sdk_started", {{"mode", modeName}});
  if (mode == SdkMode::None) return;
  s.answered = true;
  s.isInitialized = mode == SdkMode::Ok;
  s.hadError = mode == SdkMode::Error;
  if (s.hadError) s.lastError = "the local SDK was started in error mode (--sdk error)";
  // Written before delivery, so events the handler sends come after it in the file.
  Append("initialization_finished",
         {{"isInitialized", s.isInitialized}, {"hadError", s.hadError}, {"error", s.lastError}});
  DeliverIfReady();
}

void Morvane::SetInitializationFinishedHandler(InitializationFinishedHandler handler) {
  S().handler = std::move(handler);
  DeliverIfReady();
}

void Morvane::LevelStarted(std::string level) {
  Append("level_started", {{"level", std::move(level)}});
}

void Morvane::GameFinished(bool completed, float score) {
  Append("game_finished", {{"completed", completed}, {"score", score}});
}

bool Morvane::Initialized() { return S().isInitialized; }
const std::string& Morvane::LastError() { return S().lastError; }
std::filesystem::path Morvane::EventsFile() { return S().dataDir / "analytics.jsonl"; }

std::optional<SdkMode> Morvane::ParseMode(std::string_view text) {
  if (text == "ok") return SdkMode::Ok;
  if (text == "error") return SdkMode::Error;
  if (text == "none") return SdkMode::None;
  return std::nullopt;
}

void Morvane::Reset() {
  // Clears the data folder too, so events are dropped with a warning until the next Init.
  State& s = S();
  s = State{};
}

}  // namespace dh
