#pragma once
#include <filesystem>
#include <string_view>
#include <system_error>

namespace dh {

// Where the game keeps what it writes (the save store, the publisher SDK's event lines):
// $XDG_DATA_HOME/deadhaul, else ~/.local/share/deadhaul, unless --data-dir overrides it.
class DataDir {
 public:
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
