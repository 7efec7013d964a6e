#pragma once
#include <string>

// Draws a simulation folder's PNG plots with scripts/plot_sim.py, under the Python that has
// matplotlib on a Debian machine (/usr/bin/python3, else the first python3 on the PATH).
class SimPlot {
 public:
  // Returns 0 when the plots were drawn, else 1 after a line on standard error.
  static int Draw(const std::string& folder);
  static std::string Python();
  static std::string Script();
};
