/*
 * Runs each job as a process of its own and polls until all of them are accounted for. Run fills
 * free slots through Spawn, which has MakeFolder prepare the job's folder before the child starts,
 * then checks the running children in turn and stores each outcome at its job's index. Children
 * share no pipe with the parent: what they print goes to the log in their folder, and the exit
 * status and resource usage come from wait4. RunInWorkers uses the same MakeFolder.
 */
#include "sim/SimWorkerPool.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Running {
  pid_t pid = -1;
  // Index into both jobs and results, so children may end in any order.
  std::size_t job = 0;
  Clock::time_point started;
};

// Returns -1 both when the folder cannot be made and when the process cannot be started; Run
// reports either as NotStarted.
pid_t Spawn(const std::string& program, const SimJob& job) {
  if (!SimWorkerPool::MakeFolder(job)) return -1;
  const std::string log = job.folder + "/log.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The actions run in the order added, so stdout is already the log here. Sharing that one open
  // file keeps stderr's text from overwriting stdout's.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : job.args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

double Since(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

double CpuSeconds(const rusage& u) {
  auto secs = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
  return secs(u.ru_utime) + secs(u.ru_stime);
}

}  // namespace

// 10,000 games made 118 MB of folders before the first played: each is made as it starts.
bool SimWorkerPool::MakeFolder(const SimJob& job) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // Without copyFrom an existing folder keeps its contents, which is how a progression's save
  // carries over from game to game.
  if (!job.copyFrom.empty()) fs::remove_all(job.folder, ec);
  fs::create_directories(job.folder, ec);
  if (!ec && !job.copyFrom.empty())
    fs::copy(job.copyFrom, job.folder, fs::copy_options::recursive, ec);
  return !ec;
}

std::vector<SimJobResult> SimWorkerPool::Run(const std::string& program,
                                             const std::vector<SimJob>& jobs, int workers,
                                             double timeoutSec,
                                             const std::function<void(int, int)>& progress) {
  std::vector<SimJobResult> results(jobs.size());
  std::vector<Running> running;
  std::size_t next = 0;
  int done = 0;
  const int total = static_cast<int>(jobs.size());
  if (workers < 1) workers = 1;
  while (done < total) {
    while (next < jobs.size() && static_cast<int>(running.size()) < workers) {
      pid_t pid = Spawn(program, jobs[next]);
      // A job that fails to start takes no slot but still counts as done, or the outer loop would
      // not end.
      if (pid < 0) {
        results[next].kind = SimJobResult::Kind::NotStarted;
        ++done;
        if (progress) progress(done, total);
      } else {
        running.push_back({pid, next, Clock::now()});
      }
      ++next;
    }
    bool reaped = false;
    for (std::size_t i = 0; i < running.size();) {
      Running& r = running[i];
      int status = 0;
      rusage usage{};
      pid_t got = wait4(r.pid, &status, WNOHANG, &usage);
      // The limit applies only to a child still running at this poll; one that has already exited
      // keeps its own result, even if late.
      if (got == 0 && Since(r.started) > timeoutSec) {
        kill(r.pid, SIGKILL);
        // This wait blocks until the killed child is reaped, which also fills in its CPU time.
        wait4(r.pid, &status, 0, &usage);
        results[r.job] = {SimJobResult::Kind::TimedOut, 0, Since(r.started), CpuSeconds(usage)};
        got = r.pid;
      } else if (got == r.pid) {
        SimJobResult& res = results[r.job];
        res.wallSeconds = Since(r.started);
        res.cpuSeconds = CpuSeconds(usage);
        if (WIFEXITED(status)) {
          res.kind = SimJobResult::Kind::Finished;
          res.exitCode = WEXITSTATUS(status);
        } else {
          res.kind = SimJobResult::Kind::Crashed;
          // A child ended by signal 11 gives Crashed with exitCode 11.
          res.exitCode = WIFSIGNALED(status) ? WTERMSIG(status) : -1;
        }
      }
      if (got == r.pid) {
        // The erase moves the next child into position i, so i stays put; r must not be used after
        // this.
        running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
        ++done;
        reaped = true;
        if (progress) progress(done, total);
      } else {
        ++i;
      }
    }
    // Sleeps only when no child ended, so a freed slot is refilled at once.
    if (!reaped) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return results;
}

const char* SimWorkerPool::KindName(SimJobResult::Kind kind) {
  switch (kind) {
    case SimJobResult::Kind::Finished:
      return "finished";
    case SimJobResult::Kind::Crashed:
      return "crashed";
    case SimJobResult::Kind::TimedOut:
      return "timedOut";
    case SimJobResult::Kind::NotStarted:
      return "notStarted";
  }
  return "";
}
