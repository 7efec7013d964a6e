#pragma once
#include <tuple>

#include "game/TunableField.h"

// What menu.json sets on the menu shell (MainMenuManager inherits it).
struct MainMenuTunables {
  int playGasCost;  // gas tanks a run costs; Play is refused with fewer

  static constexpr auto kFields = std::tuple{
      tunable::Required("play.gasCost", &MainMenuTunables::playGasCost, 0, 1000000),
  };
  MainMenuTunables() { tunable::SetDefaults(*this); }
};
