#pragma once
// The one way tests run a program: the game (deadhaul, with its options) or any shell command
// (openssl, a script), waited for or started in the background, always with the exit code, the
// output and the wall time. Commands are shell text: quote paths with Quoted().
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

namespace program {

struct Result {
  int code = -1;  // the exit code; -1 when it did not exit by itself (a signal, a timeout)
  std::string out;
  double seconds = 0.0;  // wall time
};

// How the game runs beside its own options.
struct GameRun {
  std::string dataDir{};   // --data-dir, when not empty
  std::string env{};       // NAME='value' settings for the program alone
  bool withStderr = true;  // false drops standard error (output that must parse)
  int timeoutSec = 0;      // killed after this long when > 0, so a hang fails the test
  std::string binary{DEADHAUL_BINARY};
};

// 'text' for a shell, whatever it holds.
inline std::string Quoted(const std::string& text) {
  std::string q = "'";
  for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Runs a shell command and waits for it; standard error joins the output unless `withStderr`
// is false.
inline Result Shell(const std::string& command, bool withStderr = true) {
  Result r;
  const auto start = std::chrono::steady_clock::now();
  FILE* p = popen((command + (withStderr ? " 2>&1" : " 2>/dev/null")).c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return r;
}

// The shell command that runs the game with `args` (for a test that wraps it, under ulimit).
inline std::string GameCommand(const std::string& args, const GameRun& run = {}) {
  std::string c = run.env.empty() ? "" : run.env + " ";
  if (run.timeoutSec > 0) c += "timeout " + std::to_string(run.timeoutSec) + " ";
  c += Quoted(run.binary) + " " + args;
  if (!run.dataDir.empty()) c += " --data-dir " + Quoted(run.dataDir);
  return c;
}

// Runs the game with `args` (shell text) and waits for it.
inline Result Game(const std::string& args, const GameRun& run = {}) {
  return Shell(GameCommand(args, run), run.withStderr);
}

// The game started in the background with these arguments (no shell), its standard error
// dropped, for a test that acts on it while it runs; Wait() for its exit code.
class Background {
 public:
  explicit Background(std::vector<std::string> args, std::string binary = DEADHAUL_BINARY) {
    args.insert(args.begin(), binary);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid_, binary.c_str(), &quiet, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&quiet);
  }
  ~Background() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  Background(const Background&) = delete;
  Background& operator=(const Background&) = delete;

  pid_t Pid() const { return pid_; }
  // The exit code once it ends; -1 when a signal ended it or it never started.
  int Wait() {
    if (pid_ <= 0) return -1;
    int status = 0;
    const pid_t done = waitpid(pid_, &status, 0);
    pid_ = -1;
    return done > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
};

}  // namespace program
