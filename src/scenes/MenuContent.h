#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "menu/MainMenuTunables.h"
#include "scenes/RunContent.h"

// Everything content/menu.json says about the menu scene, checked and typed, with the run's
// looks its pictures are made from.
struct MenuContent {
  struct GarageEntry {
    std::string name;
    glm::vec3 bars{0.0f};   // the three stat bars, 0..1
    std::string values[3];  // what each bar stands for, as shown beside it ("160", "12%")
    std::string price;      // as shown
    glm::vec3 color{1.0f};  // the showroom's platform under it
  };
  struct MapPreview {
    std::string name;
    glm::vec3 sky{0.5f};  // the picture's sky
  };
  std::vector<GarageEntry> cars;     // car-ID order
  std::vector<GarageEntry> weapons;  // main-weapon-ID order
  std::vector<MapPreview> maps;      // map order of the run
  MainMenuTunables mainMenu;
  int treeNodes = 0;
  std::string descriptions[3];  // attack, health, armor
  std::string previousNote;
  std::string notEnoughGas;    // a refused Play
  std::string notEnoughCoins;  // a refused purchase
  // The run's cars, main weapons, maps and decoration, which the menu's pictures show.
  std::shared_ptr<const RunContent> looks;
};
