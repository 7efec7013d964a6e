#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace dh {

// How the local SDK answers its start-up (--sdk): Ok reports success, Error reports a failure
// with an error text, None never reports.
enum class SdkMode { Ok, Error, None };

// The publisher's game SDK, served by a local backend: its start-up answer is chosen by the
// mode, and every event is appended as one JSON line to analytics.jsonl in the data directory
// ({"event": ..., "time": UTC ISO-8601, "realtime": seconds, "args": {...}}). A failed write
// logs a warning and the game goes on.
//
// The initialisation-finished event comes once per Init, on the main thread, as soon as both
// the answer and a handler exist: inside Init when a handler is already set, else inside
// SetInitializationFinishedHandler. The handler is dropped once called, so a component that
// subscribed is never called after it is gone.
class Morvane {
 public:
  using InitializationFinishedHandler = std::function<void(bool isInitialized, bool hadError)>;

  static void Init(const std::filesystem::path& dataDir, SdkMode mode);
  static void SetInitializationFinishedHandler(InitializationFinishedHandler handler);

  static void LevelStarted(std::string level);
  static void GameFinished(bool completed, float score);

  static bool Initialized();  // the start-up answered success
  static const std::string& LastError();
  static std::filesystem::path EventsFile();
  // "ok", "error" or "none".
  static std::optional<SdkMode> ParseMode(std::string_view text);
  // Forgets the start-up and the handler (tests, a second Init).
  static void Reset();
};

}  // namespace dh
