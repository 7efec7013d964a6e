#include "sim/SimPlot.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <vector>

extern char** environ;

std::string SimPlot::Python() {
  // A python3 found first on the PATH (a virtual environment, a version manager's) often
  // lacks matplotlib; Debian's python3-matplotlib belongs to the system one.
  return std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
}

std::string SimPlot::Script() { return std::string(DEADHAUL_SOURCE_DIR) + "/scripts/plot_sim.py"; }

int SimPlot::Draw(const std::string& folder) {
  const std::string python = Python(), script = Script();
  // Arguments go straight to the program, never through a shell, whatever the folder's name.
  std::vector<char*> argv = {const_cast<char*>(python.c_str()), const_cast<char*>(script.c_str()),
                             const_cast<char*>(folder.c_str()), nullptr};
  pid_t pid = -1;
  int status = 0;
  const bool ran =
      posix_spawnp(&pid, python.c_str(), nullptr, nullptr, argv.data(), environ) == 0 &&
      waitpid(pid, &status, 0) == pid;
  if (ran && WIFEXITED(status) && WEXITSTATUS(status) == 0) return 0;
  std::fprintf(stderr, "deadhaul sim: the plots could not be drawn (%s %s); the JSON is written\n",
               python.c_str(), script.c_str());
  return 1;
}
