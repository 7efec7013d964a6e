#pragma once
#include <tuple>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "game/TunableField.h"

// hud.json: where the run's HUD puts its bars and texts, in canvas units from their anchor.
struct HudContent {
  // The canvas is about 1080 x 1920; a place or size past this is off every screen.
  static constexpr float kMaxPlace = 4000.0f;
  static constexpr float kMinSize = 1.0f;

  struct Box {
    glm::vec2 anchor;  // 0..1 of the parent, (0, 0) bottom left
    glm::vec2 position;
    glm::vec2 size;

    static constexpr auto kFields = std::tuple{
        tunable::Required("anchor", &Box::anchor, 0.0f, 1.0f),
        tunable::Required("position", &Box::position, -kMaxPlace, kMaxPlace),
        tunable::Required("size", &Box::size, kMinSize, kMaxPlace),
    };
    Box() { tunable::SetDefaults(*this); }
  };
  struct Label {
    Box box;
    float fontSize = 0.0f;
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
  int itemSlots;
  float slotSpacing;
  glm::vec2 slotSize;
  glm::vec4 slotColor{1.0f};
  // The panel the card offer fills in.
  Box offer;
  // One zombie health bar, placed over its zombie each frame.
  glm::vec2 healthBarSize;
  Bar healthBarSlider;
  Label healthBarLevel;
  Label healthBarHp;

  static constexpr auto kFields = std::tuple{
      tunable::Required("items.slots.count", &HudContent::itemSlots, 1, 32),
      tunable::Required("items.slots.spacing", &HudContent::slotSpacing, kMinSize, kMaxPlace),
      tunable::Required("items.slots.size", &HudContent::slotSize, kMinSize, kMaxPlace),
      tunable::Required("healthBar.size", &HudContent::healthBarSize, kMinSize, kMaxPlace),
  };
  HudContent() { tunable::SetDefaults(*this); }
};
