/*
 * Builds and parses the single-line messages between the pool and its workers, and picks the
 * program a worker runs. RunInWorkers sends what JobLine makes and reads replies with ParseAnswer;
 * ParseJob and AnswerLine are their counterparts.
 */
#include "sim/SimWorkerProtocol.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include <nlohmann/json.hpp>

std::string SimWorkerProtocol::JobLine(const std::vector<std::string>& args,
                                       const std::string& log) {
  nlohmann::json j;
  j["args"] = args;
  j["log"] = log;
  // Compact dump escapes newlines inside strings, so the one added here is the line's only one.
  return j.dump() + "\n";
}

bool SimWorkerProtocol::ParseJob(const std::string& line, std::vector<std::string>& args,
                                 std::string& log) {
  // With exceptions off, bad JSON yields a discarded value, which fails the is_object test.
  const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
  if (!j.is_object() || !j.contains("args") || !j["args"].is_array() || !j.contains("log") ||
      !j["log"].is_string())
    return false;
  args.clear();
  for (const auto& a : j["args"]) {
    // On this path args may already hold the earlier entries.
    if (!a.is_string()) return false;
    args.push_back(a.get<std::string>());
  }
  log = j["log"].get<std::string>();
  return !log.empty();
}

std::string SimWorkerProtocol::AnswerLine(int exitCode, double cpuSeconds) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%d %.6f\n", exitCode, cpuSeconds);
  return buf;
}

bool SimWorkerProtocol::ParseAnswer(const std::string& line, int& exitCode, double& cpuSeconds) {
  // Catches trailing text: "0 1.5" converts two fields and passes, "0 1.5 x" converts three and
  // fails.
  char extra = 0;
  return std::sscanf(line.c_str(), "%d %lf %c", &exitCode, &cpuSeconds, &extra) == 2;
}

std::string SimWorkerProtocol::WorkerProgram(const std::string& gameProgram) {
  const std::string headless =
      (std::filesystem::path(gameProgram).parent_path() / kHeadlessProgram).string();
  return access(headless.c_str(), X_OK) == 0 ? headless : gameProgram;
}
