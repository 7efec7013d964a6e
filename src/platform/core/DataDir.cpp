/*
 * Works out the data folder afresh on each Path() call: the override wins, then an absolute
 * XDG_DATA_HOME, then the home directory, and last a dotted folder in the working directory.
 * Folder() builds on that result and creates what is missing. The override and the app name are
 * process-wide, so a change affects later calls only.
 */
#include "platform/core/DataDir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace dh {
namespace {

std::filesystem::path g_override;
std::string g_appName = "app";

std::filesystem::path HomeDir() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  // No HOME (a service or a stripped environment): the account's home from the user database.
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
  return {};
}

}  // namespace

void DataDir::SetAppName(std::string_view name) { g_appName = name.empty() ? "app" : name; }

void DataDir::SetOverride(const std::filesystem::path& dir) {
  if (dir.empty()) {
    g_override.clear();
    return;
  }
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(dir, ec);
  // If absolute() fails, the path is kept as given. Normalising is purely textual: /a/b/../c
  // becomes /a/c.
  g_override = (ec ? dir : absolute).lexically_normal();
}

bool DataDir::HasOverride() { return !g_override.empty(); }

std::filesystem::path DataDir::Path() {
  if (!g_override.empty()) return g_override;
  // The XDG rules ignore a relative XDG_DATA_HOME.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && xdg[0] == '/')
    return std::filesystem::path(xdg) / g_appName;
  std::filesystem::path home = HomeDir();
  if (home.empty()) {
    std::error_code ec;
    return std::filesystem::current_path(ec) / ("." + g_appName);
  }
  return home / ".local" / "share" / g_appName;
}

std::filesystem::path DataDir::Folder(std::string_view sub, std::error_code& error) {
  error.clear();
  std::filesystem::path dir = Path();
  if (!sub.empty()) dir /= std::filesystem::path(sub);
  std::filesystem::create_directories(dir, error);
  if (error) return {};
  // An existing path that is no directory can leave the error clear, so one is filled in to keep
  // an empty result paired with an error.
  if (!std::filesystem::is_directory(dir, error)) {
    if (!error) error = std::make_error_code(std::errc::not_a_directory);
    return {};
  }
  return dir;
}

}  // namespace dh
