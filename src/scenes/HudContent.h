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

  // The top bar: balls, and in its middle the distance to the next stop while driving or the
  // zombies still to kill while a wave attacks.
  Box topBar;
  Box ballsIcon;
  Label ballsText;
  Label ballsCaption;
  Box distanceRow;
  Bar distanceSlider;
  Box flagIcon;
  Label distanceCaption;
  Label distanceText;
  Box fightRow;
  Box skullIcon;
  Bar fightSlider;
  Label fightText;
  // The wave title.
  Box wave;
  Label waveTitle;
  Label waveNote;
  // The banner that announces each wave.
  Box waveBanner;
  Label bannerTitle;
  glm::vec4 bannerFinalColor{1.0f};
  Label bannerSubtitle;
  float bannerHoldSec;
  float bannerFadeSec;
  // The car's bars, down the left side.
  Box stats;
  Box hpIcon;
  Bar hpSlider;
  Label healthText;
  Box fuelIcon;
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
  // While the puzzle's board is up: the run's totals, and the hint that asks for the tap.
  Box puzzleTotals;
  Box puzzleHeartIcon;
  Label puzzleHpText;
  Box puzzleBallIcon;
  Label puzzleBallsText;
  Bar tapHint;
  float tapHintBoardY;  // board units above the board's middle
  Label tapText;
  // One zombie health bar, placed over its zombie each frame.
  glm::vec2 healthBarSize;
  float healthBarAbove;         // canvas units over the zombie's feet
  float healthBarOverlapAlpha;  // a bar a nearer one overlaps
  Bar healthBarSlider;
  Label healthBarLevel;
  Label healthBarHp;
  // Damage numbers that add up.
  float damageMergeRadius;  // metres
  float damageMergeWindowSec;

  // Inside the board's bounds, where a ball still counts.
  static constexpr float kBoardReach = 20.0f;
  static constexpr auto kFields = std::tuple{
      tunable::Required("items.slots.count", &HudContent::itemSlots, 1, 32),
      tunable::Required("items.slots.spacing", &HudContent::slotSpacing, kMinSize, kMaxPlace),
      tunable::Required("items.slots.size", &HudContent::slotSize, kMinSize, kMaxPlace),
      tunable::RequiredAbove("waveBanner.holdSec", &HudContent::bannerHoldSec, 0.0f),
      tunable::RequiredAbove("waveBanner.fadeSec", &HudContent::bannerFadeSec, 0.0f),
      tunable::Required("puzzle.tapHint.boardY", &HudContent::tapHintBoardY, -kBoardReach,
                        kBoardReach),
      tunable::Required("healthBar.size", &HudContent::healthBarSize, kMinSize, kMaxPlace),
      tunable::Required("healthBar.aboveTarget", &HudContent::healthBarAbove, -kMaxPlace,
                        kMaxPlace),
      tunable::Required("healthBar.overlapAlpha", &HudContent::healthBarOverlapAlpha, 0.0f, 1.0f),
      tunable::Required("damageNumbers.mergeRadius", &HudContent::damageMergeRadius, 0.0f, 100.0f),
      tunable::Required("damageNumbers.mergeWindowSec", &HudContent::damageMergeWindowSec, 0.0f,
                        tunable::kMaxSeconds),
  };
  HudContent() { tunable::SetDefaults(*this); }
};
