#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "sim/SimWorkerPool.h"
#include "sim/SimWorkerProtocol.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

double CpuSeconds(const rusage& u) {
  auto secs = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
  return secs(u.ru_utime) + secs(u.ru_stime);
}

// One worker process and the job it is playing.
struct Worker {
  pid_t pid = -1;
  int jobFd = -1;       // our end of its job pipe
  int answerFd = -1;    // our end of its answer pipe
  std::string pending;  // answer text read so far
  long job = -1;        // the job it plays, -1 while it waits
  Clock::time_point started;
  int jobsDone = 0;
  double cpuAccounted = 0.0;  // CPU seconds already given to its finished jobs

  bool Running() const { return pid > 0; }
};

void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

bool Start(Worker& w, const std::string& program, const std::vector<std::string>& workerArgs) {
  int jobs[2], answers[2];
  if (pipe2(jobs, O_CLOEXEC) != 0) return false;
  if (pipe2(answers, O_CLOEXEC) != 0) {
    close(jobs[0]);
    close(jobs[1]);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  posix_spawn_file_actions_adddup2(&actions, jobs[0], SimWorkerProtocol::kJobFd);
  posix_spawn_file_actions_adddup2(&actions, answers[1], SimWorkerProtocol::kAnswerFd);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : workerArgs) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const bool ok = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  close(jobs[0]);
  close(answers[1]);
  if (!ok) {
    close(jobs[1]);
    close(answers[0]);
    return false;
  }
  fcntl(answers[0], F_SETFL, O_NONBLOCK);
  w = Worker{};
  w.pid = pid;
  w.jobFd = jobs[1];
  w.answerFd = answers[0];
  return true;
}

// Waits for the worker to end and forgets it; the CPU time its jobs were not given.
double Reap(Worker& w, int* status) {
  rusage usage{};
  int st = 0;
  while (wait4(w.pid, &st, 0, &usage) < 0 && errno == EINTR) {
  }
  if (status) *status = st;
  CloseFd(w.jobFd);
  CloseFd(w.answerFd);
  const double left = std::max(0.0, CpuSeconds(usage) - w.cpuAccounted);
  w.pid = -1;
  return left;
}

bool Send(Worker& w, const SimJob& job) {
  const std::string line = SimWorkerProtocol::JobLine(job.args, job.folder + "/log.txt");
  std::size_t done = 0;
  while (done < line.size()) {
    const ssize_t n = write(w.jobFd, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Reads what the worker wrote. True once a whole answer line is in `line`; `eof` when the
// worker closed its end (it ended).
bool ReadAnswer(Worker& w, std::string& line, bool& eof) {
  char buf[256];
  eof = false;
  for (;;) {
    const ssize_t n = read(w.answerFd, buf, sizeof buf);
    if (n > 0) {
      w.pending.append(buf, static_cast<std::size_t>(n));
      continue;
    }
    if (n == 0) eof = true;
    if (n < 0 && errno == EINTR) continue;
    break;
  }
  const std::size_t nl = w.pending.find('\n');
  if (nl == std::string::npos) return false;
  line = w.pending.substr(0, nl);
  w.pending.erase(0, nl + 1);
  return true;
}

// SIGPIPE off while we write to workers that may have died, as it was before afterwards.
class IgnoreSigpipe {
 public:
  IgnoreSigpipe() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &old_);
  }
  ~IgnoreSigpipe() { sigaction(SIGPIPE, &old_, nullptr); }

 private:
  struct sigaction old_ {};
};

}  // namespace

std::vector<SimJobResult> SimWorkerPool::RunInWorkers(const std::string& program,
                                                      const std::vector<std::string>& workerArgs,
                                                      const std::vector<SimJob>& jobs, int workers,
                                                      double timeoutSec,
                                                      const std::function<void(int, int)>& progress,
                                                      int jobsPerWorker) {
  IgnoreSigpipe sigpipe;
  std::vector<SimJobResult> results(jobs.size());
  const int total = static_cast<int>(jobs.size());
  if (workers < 1) workers = 1;
  std::vector<Worker> pool(static_cast<std::size_t>(std::min(workers, std::max(total, 1))));
  std::size_t next = 0;
  int done = 0;
  auto finish = [&](long job, SimJobResult r) {
    results[static_cast<std::size_t>(job)] = r;
    ++done;
    if (progress) progress(done, total);
  };
  // A worker that ended mid-job (a crash, or the game left the process itself) takes that
  // job with it, reported as a process of its own would have been.
  auto ended = [&](Worker& w) {
    int status = 0;
    const long job = w.job;
    const double wall = Since(w.started);
    const double cpu = Reap(w, &status);
    if (job < 0) return;
    SimJobResult r;
    r.wallSeconds = wall;
    r.cpuSeconds = cpu;
    if (WIFEXITED(status)) {
      r.kind = SimJobResult::Kind::Finished;
      r.exitCode = WEXITSTATUS(status);
    } else {
      r.kind = SimJobResult::Kind::Crashed;
      r.exitCode = WIFSIGNALED(status) ? WTERMSIG(status) : -1;
    }
    finish(job, r);
  };

  while (done < total) {
    // Hand out jobs to waiting workers, starting workers where needed.
    for (Worker& w : pool) {
      if (next >= jobs.size()) break;
      if (w.Running() && w.job >= 0) continue;
      const SimJob& job = jobs[next];
      if (!SimWorkerPool::MakeFolder(job)) {
        finish(static_cast<long>(next++), SimJobResult{});  // NotStarted
        continue;
      }
      // A waiting worker that has gone meanwhile is replaced once.
      bool sent = w.Running() && Send(w, job);
      if (!sent) {
        if (w.Running()) Reap(w, nullptr);
        sent = Start(w, program, workerArgs) && Send(w, job);
      }
      if (!sent) {
        if (w.Running()) Reap(w, nullptr);
        finish(static_cast<long>(next++), SimJobResult{});  // NotStarted
        continue;
      }
      w.job = static_cast<long>(next++);
      w.started = Clock::now();
    }
    // Idle workers with nothing left to do are let go.
    for (Worker& w : pool)
      if (w.Running() && w.job < 0 && next >= jobs.size()) {
        CloseFd(w.jobFd);
        Reap(w, nullptr);
      }

    std::vector<pollfd> fds;
    std::vector<Worker*> owners;
    for (Worker& w : pool)
      if (w.Running() && w.job >= 0) {
        fds.push_back({w.answerFd, POLLIN, 0});
        owners.push_back(&w);
      }
    if (fds.empty()) continue;
    poll(fds.data(), fds.size(), 20);
    for (std::size_t i = 0; i < owners.size(); ++i) {
      Worker& w = *owners[i];
      std::string line;
      bool eof = false;
      int code = 0;
      double cpu = 0.0;
      if (ReadAnswer(w, line, eof) && SimWorkerProtocol::ParseAnswer(line, code, cpu)) {
        SimJobResult r;
        r.kind = SimJobResult::Kind::Finished;
        r.exitCode = code;
        r.wallSeconds = Since(w.started);
        r.cpuSeconds = cpu;
        w.cpuAccounted += cpu;
        const long job = w.job;
        w.job = -1;
        ++w.jobsDone;
        finish(job, r);
        if (jobsPerWorker > 0 && w.jobsDone >= jobsPerWorker) {
          CloseFd(w.jobFd);
          Reap(w, nullptr);
        }
      } else if (eof) {
        ended(w);
      } else if (Since(w.started) > timeoutSec) {
        kill(w.pid, SIGKILL);
        const double wall = Since(w.started);
        const long job = w.job;
        const double cpuLeft = Reap(w, nullptr);
        finish(job, {SimJobResult::Kind::TimedOut, 0, wall, cpuLeft});
      }
    }
  }
  for (Worker& w : pool)
    if (w.Running()) {
      CloseFd(w.jobFd);
      Reap(w, nullptr);
    }
  return results;
}
