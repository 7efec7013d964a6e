#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace dh {

enum class LogLevel { Debug, Info, Warning, Error };

// The engine log: one line per call, to stderr unless a LogCapture is alive.
class Log {
 public:
  static void Write(LogLevel level, std::string_view module, std::string_view message);
  static void Info(std::string_view message) { Write(LogLevel::Info, {}, message); }
  static void Warning(std::string_view module, std::string_view message) {
    Write(LogLevel::Warning, module, message);
  }
  static void Error(std::string_view module, std::string_view message) {
    Write(LogLevel::Error, module, message);
  }
  // Lines below this level are dropped (Info by default; --verbose lowers it).
  static void SetMinLevel(LogLevel level);
  // Silences stderr output while keeping captures working (benchmarks, quiet runs).
  static void SetQuiet(bool quiet);
  // Back to a fresh process: level Info, not quiet. A capture is scoped and stays attached
  // while it lives, so a test may open one around a fixture that resets.
  static void Reset();
};

struct LogLine {
  LogLevel level;
  std::string module;
  std::string message;
};

// Records every log line written while it lives (tests read them); also echoes to stderr
// only when `echo` is set.
class LogCapture {
 public:
  explicit LogCapture(bool echo = false);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  bool Contains(std::string_view messagePart) const;
  int Count(LogLevel level) const;
  void Clear() { lines_.clear(); }

 private:
  friend class Log;
  std::vector<LogLine> lines_;
  bool echo_;
  LogCapture* previous_;
};

}  // namespace dh
