#pragma once
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

// hud.json: where the run's HUD puts its bars and texts, in canvas units from their anchor.
struct HudContent {
  struct Box {
    glm::vec2 anchor{0.5f};  // 0..1 of the parent, (0, 0) bottom left
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f};
  };
  struct Label {
    Box box;
    float fontSize = 32.0f;
    glm::vec4 color{1.0f};
  };
  struct Bar {
    Box box;
    glm::vec4 color{1.0f};
  };

  // The top bar: balls and the distance to the next stop.
  Box topBar;
  Label ballsText;
  Bar distanceSlider;
  Label distanceText;
  // The wave title.
  Box wave;
  Label waveTitle;
  Label waveNumber;
  // The car's bars, down the left side.
  Box stats;
  Bar hpSlider;
  Label healthText;
  Bar fuelSlider;
  Label fuelText;
  Label lowFuel;
  // The picked-items bar along the bottom: a row of slots centred on it.
  Box items;
  int itemSlots = 8;
  float slotSpacing = 125.0f;
  glm::vec2 slotSize{110.0f};
  glm::vec4 slotColor{1.0f};
  // The panel the card offer fills in.
  Box offer;
  // One zombie health bar, placed over its zombie each frame.
  glm::vec2 healthBarSize{170.0f, 46.0f};
  Bar healthBarSlider;
  Label healthBarLevel;
  Label healthBarHp;
};
