#pragma once
#include "platform/ui/PictureLibrary.h"

// The menu's icons, drawn as shapes: the same coin and gas can wherever a balance, a price or a
// reward shows, and the four tabs.
namespace menuicons {

dh::PictureId Coin();
dh::PictureId Gas();
// The tab icons, light on the dark bar.
dh::PictureId Tab(dh::PictureShape shape);

}  // namespace menuicons
