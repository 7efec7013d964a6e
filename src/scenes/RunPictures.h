#pragma once
#include "platform/ui/PictureLibrary.h"

// The run scene's own icons (its HUD, the puzzle's totals, the card offer's prices and the
// result panel's rows), registered under names of their own so that they never take another
// scene's picture.
struct RunPictures {
  dh::PictureId ball;     // balls: the count, the prices
  dh::PictureId heart;    // the car's hit points
  dh::PictureId fuelCan;  // its fuel, and gas tanks won
  dh::PictureId flag;     // the next stop at the end of the distance bar
  dh::PictureId skull;    // the zombies a wave still needs killed
  dh::PictureId coins;    // coins won
  dh::PictureId levelUp;  // the experience row

  // Registers them (again: the same ids) and returns them.
  static RunPictures Register();
};
