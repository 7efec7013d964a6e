#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/MathUtil.h"

namespace dh {

// A picture's handle. 0 is "no picture" (an image then draws a plain rectangle).
using PictureId = std::uint32_t;
inline constexpr PictureId kNoPicture = 0;

// Padlock: a closed lock (a body with a keyhole under a shackle), for locked controls; the
// fonts have no glyph for it.
enum class PictureShape {
  None,
  Rect,
  RoundedRect,
  Circle,
  Ring,
  Triangle,
  Star,
  Padlock,
  // The run's icons, each filling its square: a shaded puzzle ball, a heart, a jerrycan, a
  // chequered flag on its pole, a skull, a stack of coins, two rising chevrons, a lightning
  // bolt, a shield, an eye, a drop, a crosshair, a first-aid cross, a cartridge and a gun
  // seen from the side (which gun: PictureDef::gun).
  Ball,
  Heart,
  FuelCan,
  Flag,
  Skull,
  CoinStack,
  LevelUp,
  Bolt,
  Shield,
  Eye,
  Drop,
  Crosshair,
  MedCross,
  Bullet,
  Gun,
  // --- icons of the menu: two-toned, their inner marks in `detailShade` of the colour ---
  Coin,         // a disc with a rim inside its edge (a glyph gives the mark)
  GasCan,       // a jerry can: handle, spout and a cross pressed into its side
  TabGarage,    // a garage: a gabled shed with a slatted door
  TabHome,      // a house: roof, chimney and a door
  TabSettings,  // a gear wheel
  TabUpgrades,  // an arrow pointing up over a bar
  // What a camera drawing into this picture sees (CameraDef::targetPicture), with rounded
  // corners of `cornerRadius`; the renderer draws it, so without one (headless) it is not
  // drawn at all.
  CameraView,
};

// The silhouettes of PictureShape::Gun, muzzle to the right.
enum class GunLook { Rifle, Sniper, Launcher, FlareGun, Revolver, Smg, Shotgun, BattleRifle };

// A picture drawn from a shape and an optional glyph string on top of it (an icon such as
// "$", a digit or a symbol), since the game ships no image files.
struct PictureDef {
  PictureShape shape = PictureShape::Rect;
  glm::vec4 color{1.0f};
  float cornerRadius = 0.2f;    // RoundedRect, CameraView: share of the shorter side
  float ringThickness = 0.25f;  // Ring: share of the radius
  int starPoints = 5;
  float innerRadius = 0.45f;  // Star: inner over outer radius
  float detailShade = 0.62f;  // the menu's icons: their inner marks' share of the colour
  float rotationDeg = 0.0f;   // a Triangle points up at 0, turning counter-clockwise
  GunLook gun = GunLook::Rifle;
  std::string glyph{};  // UTF-8, drawn centred over the shape
  glm::vec4 glyphColor{1.0f};
  float glyphScale = 0.7f;  // glyph height over the picture's height
  bool glyphBold = true;
  // Moves the glyph off the centre, in shares of the picture's size (0.3, -0.3: lower right).
  glm::vec2 glyphOffset{0.0f};
};

// The process-wide catalogue of pictures. Ids are handed out in registration order and never
// reused, so a name keeps its id for the whole run and two names never share one.
class PictureLibrary {
 public:
  // Adds a picture, or replaces the look of one already registered under `name` (same id).
  static PictureId Register(std::string_view name, PictureDef def);
  // The id registered under `name`, or kNoPicture.
  static PictureId Find(std::string_view name);
  // The picture's look; nullptr for kNoPicture or an unknown id. Stays valid for the process.
  static const PictureDef* Get(PictureId id);
  // "" for an unknown id.
  static std::string_view NameOf(PictureId id);
  static std::size_t Count();
};

}  // namespace dh
