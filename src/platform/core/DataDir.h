#pragma once
#include <filesystem>
#include <string_view>
#include <system_error>

namespace dh {

// Where the program keeps what it writes (the save store, the publisher SDK's event lines):
// $XDG_DATA_HOME/<app>, else ~/.local/share/<app>, unless an override (--data-dir) is set.
class DataDir {
 public:
  // The folder name <app>; the program sets it first thing ("app" until then).
  static void SetAppName(std::string_view name);
  // --data-dir (tests use a temporary folder); a relative path is taken from the working
  // directory now. An empty path clears the override.
  static void SetOverride(const std::filesystem::path& dir);
  static bool HasOverride();

  // The data directory; not created by asking.
  static std::filesystem::path Path();
  // Path() / sub, created with its parents when missing. Empty, with `error` set, on failure.
  static std::filesystem::path Folder(std::string_view sub, std::error_code& error);
};

}  // namespace dh
