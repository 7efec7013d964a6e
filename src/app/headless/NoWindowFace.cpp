// The window face of deadhaul-headless: there is none. It is the game program built without
// the window's backends, so that it never loads the window, GL or sound libraries; the
// simulator's workers are this program.
#include <cstdio>

#include "app/WindowedRunner.h"

bool OpenWindowFace() { return false; }

int RunWindowed(dh::Engine&, const AppOptions&, const std::function<void()>&,
                const std::function<bool()>&) {
  std::fprintf(stderr,
               "deadhaul-headless: runs headless only (--headless); the window is deadhaul's\n");
  return 2;
}
