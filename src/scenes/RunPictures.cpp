/*
 * Registers the run's icons in the shared picture library, each a shape with one colour under a
 * fixed name, and returns their ids together so that UI builders can ask for them when needed.
 */
#include "scenes/RunPictures.h"

#include "game/GamePalette.h"

namespace {

dh::PictureId Icon(const char* name, dh::PictureShape shape, glm::vec4 color) {
  return dh::PictureLibrary::Register(name, dh::PictureDef{.shape = shape, .color = color});
}

}  // namespace

RunPictures RunPictures::Register() {
  using Shape = dh::PictureShape;
  // Designated initialisers must follow the order in which the struct declares its fields, so a
  // new icon takes the same place in both.
  return RunPictures{
      .ball = Icon("run.ball", Shape::Ball, GamePalette::kBall),
      .heart = Icon("run.heart", Shape::Heart, {0.95f, 0.25f, 0.3f, 1.0f}),
      .fuelCan = Icon("run.fuelCan", Shape::FuelCan, GamePalette::kGasRed),
      .flag = Icon("run.flag", Shape::Flag, {0.95f, 0.95f, 0.95f, 1.0f}),
      .skull = Icon("run.skull", Shape::Skull, {0.92f, 0.9f, 0.84f, 1.0f}),
      .coins = Icon("run.coins", Shape::CoinStack, GamePalette::kGold),
      .levelUp = Icon("run.levelUp", Shape::LevelUp, {0.35f, 0.65f, 1.0f, 1.0f}),
  };
}
