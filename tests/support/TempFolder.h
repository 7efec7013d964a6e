#pragma once
#include <stdlib.h>

#include <cerrno>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

// A new empty folder of its own under the system's temporary folder, named
// deadhaul-<tag>-XXXXXX by mkdtemp (so tests running side by side, in one program or many,
// never share one), and removed with everything in it when the object goes. Every test that
// needs a folder on disk takes one of these.
class TempFolder {
 public:
  explicit TempFolder(std::string_view tag = "test") : path(Make(tag)) {}
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // A path inside the folder, as text (for command lines and string paths).
  std::string operator/(std::string_view name) const { return (path / name).string(); }

  const std::filesystem::path path;

 private:
  static std::filesystem::path Make(std::string_view tag) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("deadhaul-" + std::string(tag) + "-XXXXXX"))
            .string();
    if (::mkdtemp(pattern.data()) == nullptr)
      throw std::filesystem::filesystem_error("cannot make a temporary folder", pattern,
                                              std::error_code(errno, std::generic_category()));
    return pattern;
  }
};
