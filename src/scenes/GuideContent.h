#pragma once
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

// content/guide.json: the menu's first-run guide. The mount guide has one slot per entry of
// its three slot lists (question marks, icons, weapons on the car), which must be equally
// long; the items are what the player picks and carries, one button each.
struct GuideContent {
  struct Look {
    std::string glyph;
    glm::vec3 color{1.0f};
  };
  std::vector<glm::vec2> questionMarks;  // slot places, in slot order
  std::vector<Look> icons;               // the slot's icon once mounted
  std::vector<glm::vec2> weapons;        // where each slot's weapon sits on the car
  std::vector<Look> items;
  std::string caption;
  int tapFrames = 8;  // frames of the tapping hand
  float secondsPerFrame = 0.03f;
  std::string lockedBeforeFirstRun;  // a tap on a locked tab, before the first run's end
  std::string lockedAtLevelTwo;      // and at level 2
};
