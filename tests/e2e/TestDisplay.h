#pragma once
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// A display for tests that open windows. CI has none, so each test program starts an Xvfb
// of its own (it picks a free display number itself) and stops it at exit; where Xvfb is
// missing, SDL's offscreen driver draws without any X server. Child processes started by a
// test (the game binary) inherit the choice through the environment.
class TestDisplay {
 public:
  static TestDisplay& Get() {
    static TestDisplay display;
    return display;
  }
  // ":N" of the Xvfb, or "offscreen".
  const std::string& Name() const { return name_; }

  ~TestDisplay() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }

 private:
  TestDisplay() {
    if (StartXvfb()) {
      setenv("DISPLAY", name_.c_str(), 1);
      setenv("SDL_VIDEODRIVER", "x11", 1);
    } else {
      name_ = "offscreen";
      setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
  }

  bool StartXvfb() {
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid_ = fork();
    if (pid_ < 0) return false;
    if (pid_ == 0) {
      close(fds[0]);
      if (FILE* quiet = std::fopen("/dev/null", "w")) dup2(fileno(quiet), STDERR_FILENO);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
             "tcp", "-noreset", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    // Xvfb writes its display number once it accepts clients. Without -noreset it resets
    // whenever its last client leaves, and the next window of the program finds no server.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c = 0;
    while (poll(&p, 1, 15000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
      return false;
    }
    name_ = ":" + number;
    return true;
  }

  pid_t pid_ = -1;
  std::string name_;
};
