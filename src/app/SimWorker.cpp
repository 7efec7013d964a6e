/*
 * Plays jobs one after another in a single process: each line read from the job pipe gives a
 * game's arguments and its log, and each is answered with an exit code and the CPU seconds used.
 * Output is redirected and state reset before the game runs. The loop ends when the jobs run out
 * or an answer cannot be written.
 */
#include "app/SimWorker.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "platform/core/DataDir.h"
#include "platform/core/ProcessState.h"
#include "progress/SaveDataManager.h"
#include "run/RunOutcome.h"
#include "run/WaveFightTotals.h"
#include "settings/SettingsManager.h"

namespace {

// User plus system time of the whole process since it started, so a single game's cost is the
// difference of two readings.
double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto secs = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
  return secs(u.ru_utime) + secs(u.ru_stime);
}

// Drops the newline. A last line without one still counts; false means the input ended with
// nothing read.
bool ReadLine(FILE* in, std::string& line) {
  line.clear();
  for (int c; (c = std::fgetc(in)) != EOF;) {
    if (c == '\n') return true;
    line.push_back(static_cast<char>(c));
  }
  return !line.empty();
}

// The game's standard output and error go to its own log, as they did in a process per game.
bool RedirectOutput(const std::string& log) {
  // Text still buffered from before must leave while the descriptors point at the old target, or
  // it would land in the new log.
  std::fflush(stdout);
  std::fflush(stderr);
  const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool ok = dup2(fd, STDOUT_FILENO) >= 0 && dup2(fd, STDERR_FILENO) >= 0;
  close(fd);
  return ok;
}

// write may take only part of the text, so the rest is sent again from where it stopped.
bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

void ResetGameProcessState() {
  dh::ResetProcessState();
  dh::DataDir::SetAppName("deadhaul");
  SaveDataManager::ResetToDefaults();
  RunOutcome::Reset();
  WaveFightTotals::Reset();
  SettingsManager::IsMorvaneInitialized = false;
}

int RunSimWorker(GameMain game) {
  FILE* jobs = fdopen(SimWorkerProtocol::kJobFd, "r");
  if (!jobs) {
    std::fprintf(stderr, "deadhaul %s: started without its job pipe (it is run by deadhaul sim)\n",
                 kSimWorkerCommand);
    return 2;
  }
  std::string line, log;
  std::vector<std::string> args;
  double cpuBefore = 0.0;  // the first game also carries the worker's start-up
  while (ReadLine(jobs, line)) {
    // Stays 2 for a job that cannot be started, which is still answered so that every line read
    // gets a reply.
    int code = 2;
    if (!SimWorkerProtocol::ParseJob(line, args, log) || !RedirectOutput(log)) {
      std::fprintf(stderr, "deadhaul %s: bad job line\n", kSimWorkerCommand);
    } else {
      ResetGameProcessState();
      std::vector<char*> argv;
      std::string self = "deadhaul";
      argv.push_back(self.data());
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      // The closing null is not counted: three arguments make five entries and an argc of 4.
      code = game(static_cast<int>(argv.size()) - 1, argv.data());
      std::cout.flush();
      std::fflush(stdout);
      std::fflush(stderr);
    }
    // If the clock reads 1.5 s after one game and 4.0 s after the next, the second is charged 2.5
    // s.
    const double cpu = CpuSeconds();
    if (!WriteAll(SimWorkerProtocol::kAnswerFd,
                  SimWorkerProtocol::AnswerLine(code, cpu - cpuBefore)))
      break;
    cpuBefore = cpu;
  }
  // Every game has committed its save and written its report; freeing what the system takes
  // back anyway would only cost time.
  std::fflush(nullptr);
  // _exit skips stdio's own flush too, hence the explicit one just before.
  _exit(0);
}
