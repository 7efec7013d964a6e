#pragma once
#include <string>
#include <vector>

// How `deadhaul sim` talks to a worker process that plays many games in turn. The worker is
// the game program started as `PROGRAM sim-worker`; it reads jobs from descriptor 3 and
// answers on descriptor 4, one line each:
//   job:    {"args": [...], "log": "FOLDER/log.txt"}   the game's argv[1..] and where its
//                                                       standard output and error go
//   answer: "EXIT CPU"                                  the game's exit code and the CPU
//                                                       seconds the worker spent on it
// The worker exits when descriptor 3 closes.
class SimWorkerProtocol {
 public:
  static constexpr const char* kCommand = "sim-worker";
  static constexpr int kJobFd = 3;
  static constexpr int kAnswerFd = 4;
  static constexpr const char* kHeadlessProgram = "deadhaul-headless";

  // The program the workers run: deadhaul-headless beside the game program (the same game
  // without the window's libraries) when it is there, else the game program itself.
  static std::string WorkerProgram(const std::string& gameProgram);

  static std::string JobLine(const std::vector<std::string>& args, const std::string& log);
  // False for a line that is not a job.
  static bool ParseJob(const std::string& line, std::vector<std::string>& args, std::string& log);
  static std::string AnswerLine(int exitCode, double cpuSeconds);
  static bool ParseAnswer(const std::string& line, int& exitCode, double& cpuSeconds);
};
