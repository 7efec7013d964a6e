#pragma once
#include <functional>
#include <string>
#include <vector>

// One child process of the simulation: a headless game with its own arguments and folder.
struct SimJob {
  std::vector<std::string> args;  // argv[1..] of the game program
  std::string folder;             // created if missing; the child's output goes to log.txt there
  std::string copyFrom = {};      // when set, the folder is replaced by a copy of this one
};

struct SimJobResult {
  enum class Kind { Finished, Crashed, TimedOut, NotStarted };
  Kind kind = Kind::NotStarted;
  int exitCode = 0;  // Finished: the exit status; Crashed: the signal
  double wallSeconds = 0.0;
  double cpuSeconds = 0.0;  // user and system time of the child, once reaped
};

// Runs jobs as child processes of `program`, at most `workers` at a time, each killed once it
// has run `timeoutSec` of wall time. Results come back in job order, whatever the order the
// children finished in. `progress(done, total)` is called after each job ends. A job's folder
// is made as its child starts, not all before the first; one that cannot be made leaves its
// job NotStarted.
class SimWorkerPool {
 public:
  static std::vector<SimJobResult> Run(const std::string& program, const std::vector<SimJob>& jobs,
                                       int workers, double timeoutSec,
                                       const std::function<void(int, int)>& progress);
  static const char* KindName(SimJobResult::Kind kind);
};
