#pragma once
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/ui/PictureLibrary.h"
#include "scenes/MenuContent.h"

namespace dh {
class Camera;
class Scene;
class SceneObject;
}  // namespace dh

// The menu's pictures that cameras draw from the run's own looks (MenuContent::looks; without
// them, none), each in a corner of the world of its own below the menu, on a layer only its
// camera sees.
namespace menupictures {

// A map's picture: its road, fields, props and obstacles as the run lays them, with a car at
// the start, under the map's sky. Drawn once, the first time it shows.
struct MapPicture {
  dh::PictureId picture = dh::kNoPicture;
  dh::Camera* camera = nullptr;
  std::vector<dh::SceneObject*> cars;  // one per car ID, the first switched on
};
std::vector<MapPicture> BuildMapPictures(dh::Scene& s, const MenuContent& c);

// A turntable with one model per garage entry, each switched off (the entry on show switches
// its own on), and the camera that draws the picture of it every frame the picture shows.
struct Showroom {
  dh::PictureId picture = dh::kNoPicture;
  dh::Camera* camera = nullptr;
  std::vector<dh::SceneObject*> models;  // in entry order
};
// `aspect`: the picture's width over height, as the garage shows it.
Showroom BuildCarShowroom(dh::Scene& s, const MenuContent& c, float aspect);
Showroom BuildWeaponShowroom(dh::Scene& s, const MenuContent& c, float aspect);

// The first car from its side, front to the right, on `background`; drawn once. `aspect`: the
// picture's width over height, as the menu shows it.
dh::PictureId BuildCarSidePicture(dh::Scene& s, const MenuContent& c, float aspect,
                                  glm::vec4 background);

// The sun the pictures are lit by.
void BuildPictureSun(dh::Scene& s, const MenuContent& c);

}  // namespace menupictures
