/*
 * Registers the menu's icons in the shared picture library under fixed names and returns their
 * ids, so callers ask for an icon by function and need not spell its key.
 */
#include "scenes/MenuIcons.h"

#include <string>

#include "game/GamePalette.h"

namespace menuicons {

dh::PictureId Coin() {
  return dh::PictureLibrary::Register("icon.coin",
                                      dh::PictureDef{.shape = dh::PictureShape::Coin,
                                                     .color = GamePalette::kGold,
                                                     .glyph = "$",
                                                     .glyphColor = GamePalette::kCoinMark,
                                                     .glyphScale = 0.5f});
}

dh::PictureId Gas() {
  return dh::PictureLibrary::Register(
      "icon.gas", dh::PictureDef{.shape = dh::PictureShape::GasCan, .color = GamePalette::kGasRed});
}

// The shape's number is part of the key, so each shape gets its own entry; value 3 gives
// "icon.tab.3".
dh::PictureId Tab(dh::PictureShape shape) {
  return dh::PictureLibrary::Register(
      "icon.tab." + std::to_string(int(shape)),
      dh::PictureDef{.shape = shape, .color = {0.86f, 0.88f, 0.93f, 1.0f}, .detailShade = 0.35f});
}

}  // namespace menuicons
