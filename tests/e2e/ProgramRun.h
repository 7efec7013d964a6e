#pragma once
// Runs the game program from a test: a shell command's exit code and output, and a temporary
// folder removed at the end of the test.
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace programrun {

struct Result {
  int code = -1;
  std::string out;
};

// Standard error joins the output unless `withStderr` is false (output that must parse).
inline Result Shell(const std::string& command, bool withStderr = true) {
  Result r;
  FILE* p = popen((command + (withStderr ? " 2>&1" : " 2>/dev/null")).c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
  int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

struct TempDir {
  std::filesystem::path path;
  explicit TempDir(const char* tag = "run") {
    path = std::filesystem::temp_directory_path() /
           ("deadhaul-" + std::string(tag) + "-" + std::to_string(::getpid()) + "-" +
            std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempDir() { std::filesystem::remove_all(path); }
  std::string operator/(const std::string& name) const { return (path / name).string(); }
};

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The game program with `args`, its save and logs in `dataDir`.
inline std::string Game(const std::string& args, const std::string& dataDir) {
  return std::string("'") + DEADHAUL_BINARY + "' " + args + " --data-dir '" + dataDir + "'";
}

}  // namespace programrun
