#pragma once
#include "platform/ui/PictureLibrary.h"

// The game's icons, drawn as shapes: the same coin, gas can and experience badge wherever a
// balance, a price or a reward shows, and the menu's four tabs.
namespace gameicons {

dh::PictureId Coin();
dh::PictureId Gas();
dh::PictureId Experience();
// The tab icons, light on the dark bar.
dh::PictureId Tab(dh::PictureShape shape);

}  // namespace gameicons
