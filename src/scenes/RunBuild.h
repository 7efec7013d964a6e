#pragma once
#include <memory>
#include <vector>

#include "run/MapPartsHolder.h"
#include "scenes/RunContent.h"

namespace dh {
class Button;
class Camera;
class SceneObject;
class Slider;
class Text;
}  // namespace dh

class CanvasHPBARS_Manager;
class CardItemHolder;
class DisableBall;
class GameManager;
class PickedItemHolder;
class RoboArmController;
class CarMovement;
class GameController;
class WeaponController;
class ZombieManager;
class RunAssets;

// Everything the slices share: what earlier slices made and later ones wire up.
struct RunBuild {
  std::shared_ptr<const RunContent> content;
  RunAssets* assets = nullptr;
  bool bootedDirectly = false;
  bool ragdolls = true;

  GameController* gc = nullptr;
  ZombieManager* zm = nullptr;
  CanvasHPBARS_Manager* bars = nullptr;
  dh::Camera* cam = nullptr;
  dh::SceneObject* ground = nullptr;
  dh::SceneObject* spawnAnchor = nullptr;
  std::vector<dh::SceneObject*> spawnPoints;

  // HUD
  dh::Slider* hpSlider = nullptr;
  dh::Slider* fuelSlider = nullptr;
  dh::Slider* distanceSlider = nullptr;
  dh::Text* healthText = nullptr;
  dh::Text* fuelText = nullptr;
  dh::Text* distanceText = nullptr;
  dh::SceneObject* noFuel = nullptr;

  std::vector<CarMovement*> cars;
  std::vector<WeaponController*> mainWeapons;
  std::vector<WeaponController*> cardWeapons;
  std::vector<MapPartsHolder> maps;

  // --- wave fight: weapons, projectiles, obstacles ---
  // --- puzzle board ---
  GameManager* puzzle = nullptr;
  RoboArmController* arm = nullptr;
  DisableBall* bucket = nullptr;
  dh::SceneObject* board = nullptr;      // MapObject2D
  dh::SceneObject* puzzleCam = nullptr;  // CameraObject2D
  // --- card offer and picked items ---
  dh::SceneObject* offerPanel = nullptr;
  std::vector<CardItemHolder*> cardSlots;
  std::vector<PickedItemHolder*> pickedItems;
  dh::Button* rerollButton = nullptr;
  dh::Button* skipButton = nullptr;
  // --- run end, pause and transition ---
  dh::SceneObject* hud = nullptr;  // the HUD canvas; the pause and speed buttons go with it
};
