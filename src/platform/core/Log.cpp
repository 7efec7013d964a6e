/*
 * Sends each line through one path: the level filter first, then the innermost live capture, then
 * stderr. The level, the quiet flag and the capture pointer are plain globals without a lock.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace dh {
namespace {
LogCapture* g_capture = nullptr;
LogLevel g_minLevel = LogLevel::Info;
bool g_quiet = false;

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view module, std::string_view message) {
  // A line below the level reaches no capture either, so a test that looks for debug lines must
  // lower the level first.
  if (level < g_minLevel) return;
  bool echo = !g_quiet;
  if (g_capture) {
    g_capture->lines_.push_back({level, std::string(module), std::string(message)});
    echo = echo && g_capture->echo_;
  }
  if (!echo) return;
  if (module.empty())
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), int(message.size()), message.data());
  else
    std::fprintf(stderr, "[%s] %.*s: %.*s\n", LevelName(level), int(module.size()), module.data(),
                 int(message.size()), message.data());
}

void Log::SetMinLevel(LogLevel level) { g_minLevel = level; }
void Log::SetQuiet(bool quiet) { g_quiet = quiet; }
void Log::Reset() {
  g_minLevel = LogLevel::Info;
  g_quiet = false;
}

// Captures nest: the newest one alone gets the lines, and its destructor hands the slot back to
// the one before. They must therefore end in reverse order of creation.
LogCapture::LogCapture(bool echo) : echo_(echo), previous_(g_capture) { g_capture = this; }
LogCapture::~LogCapture() { g_capture = previous_; }

// Searches the message text only, not the module name.
bool LogCapture::Contains(std::string_view part) const {
  for (const auto& l : lines_)
    if (l.message.find(part) != std::string::npos) return true;
  return false;
}

int LogCapture::Count(LogLevel level) const {
  int n = 0;
  for (const auto& l : lines_) n += l.level == level;
  return n;
}

}  // namespace dh
