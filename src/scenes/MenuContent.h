#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>

// Everything content/menu.json says about the menu scene, checked and typed.
struct MenuContent {
  struct GarageEntry {
    std::string name;
    glm::vec3 bars{0.0f};  // the three stat bars, 0..1
    std::string price;     // as shown
    glm::vec3 color{1.0f};
  };
  struct MapPreview {
    std::string name;
    glm::vec3 sky{0.5f};
    glm::vec3 ground{0.5f};
  };
  std::vector<GarageEntry> cars;     // car-ID order
  std::vector<GarageEntry> weapons;  // main-weapon-ID order
  std::vector<MapPreview> maps;      // map order of the run
  int treeNodes = 2;
  std::string descriptions[3];  // attack, health, armor
  std::string previousNote;
  std::string notEnoughGas;    // a refused Play
  std::string notEnoughCoins;  // a refused purchase
};
