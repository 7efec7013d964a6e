/*
 * Sets up a run and keeps its road, ground and shared texts current. OnCreate claims the single
 * instance, applies the saved car and weapon selection and lays out the map for the player's
 * level; OnStart then builds the cards and readies the wave lists. During the run, MapParts works
 * as a ring whose front is the next segment to be moved ahead.
 */
#include "run/GameController.h"

#include "cards/CardData.h"
#include "cards/Upgrade.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Instance.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIGroup.h"
#include "progress/SaveDataManager.h"
#include "progress/SaveManager.h"
#include "run/MapOffsetHolder.h"
#include "run/NumberText.h"
#include "run/RunOutcome.h"
#include "run/WaveRules.h"
#include "vehicle/CarMovement.h"
#include "weapons/ObstacleHolder.h"
#include "weapons/WeaponController.h"

namespace {

// A selected ID the lists do not hold would index past them: run with ID 0 instead.
int CheckedId(int id, std::size_t count, const char* what) {
  // With three entries, 0 to 2 pass, while 3 and -1 fall back to 0. An empty list would also give
  // 0, so callers check for that first.
  if (id >= 0 && static_cast<std::size_t>(id) < count) return id;
  dh::Log::Warning("run", std::string(what) + " " + std::to_string(id) + " is not in the scene's " +
                              std::to_string(count) + "; using 0");
  return 0;
}

}  // namespace

GameController::~GameController() { dh::ClearInstance(Instance, this); }

void GameController::OnCreate() {
  // If registration is refused, nothing below runs and RunOutcome keeps its values.
  if (!dh::RegisterInstance(Instance, this)) return;
  RunOutcome::Reset();
  sb.reserve(32);

  if (!AllCars.empty()) {
    int carId = CheckedId(SaveDataManager::SelectedCarID, AllCars.size(), "SelectedCarID");
    Car = CarObject = AllCars[carId];
    Car->GetObject().SetActive(true);
    if (!AllMainWeapons.empty()) {
      int weaponId =
          CheckedId(SaveDataManager::SelectedWeaponID, AllMainWeapons.size(), "SelectedWeaponID");
      Car->AssignMainWeapon(AllMainWeapons[weaponId]);
    }
  }

  if (HUD_ITEMS) AnchorStartHUD_ITEMS = HUD_ITEMS->AnchoredPosition();
  if (HUD_STATS) AnchorStartHUD_STATS = HUD_STATS->AnchoredPosition();
  UpdateBallsText();

  if (SaveDataManager::PlayerLevel == 1) {
    // The last wave and the total shown in the title are separate fields, so both are set together
    // and the title is redrawn.
    WinWave = WaveRules::kFirstLevelWaves;
    maxWaveCount = WaveRules::kFirstLevelWaves;
    UpdateWaveCountUI();
  }
  LoadMapBasedOnID();
  LoadPrefs();
}

void GameController::OnStart() {
  InitializeCardData();
  ReserveWaveLists();
}

void GameController::InitializeCardData() {
  cardDataList.clear();
  cardDataList.reserve(Upgrades.size());
  // Card i must match Upgrades[i]: the card offer finds a card's weapon by its position in this
  // list.
  for (const Upgrade* u : Upgrades) cardDataList.push_back(std::make_shared<CardData>(*u));
}

int GameController::MapIndexForLevel(int playerLevel, int mapCount) {
  if (mapCount <= 0) return 0;
  // In 64 bits: level - 1 of the lowest int must not wrap.
  long long index = (static_cast<long long>(playerLevel) - 1) % mapCount;
  // The remainder keeps the sign of the dividend. With 3 maps, level 4 gives 0 and level 5 gives
  // 1, while level 0 gives -1, which is raised to 2.
  return static_cast<int>(index < 0 ? index + mapCount : index);
}

void GameController::LoadMapBasedOnID() {
  if (Maps.empty()) return;
  const MapPartsHolder& map =
      Maps[MapIndexForLevel(SaveDataManager::PlayerLevel, static_cast<int>(Maps.size()))];
  for (MapOffsetHolder* part : map.parts) part->GetObject().SetActive(true);
  // This copies the list of pointers, so rotating the ring later leaves the order in Maps
  // unchanged.
  MapParts = map.parts;
}

void GameController::LoadPrefs() {
  if (!SaveDataManager::isMusicOn) {
    if (MetalAS) MetalAS->SetEnabled(false);
    if (EngineAS) EngineAS->SetEnabled(false);
  }
  if (!SaveDataManager::isSoundOn) dh::AudioListener::SetVolume(0.0f);
}

void GameController::TeleportLastPartToFront() {
  if (MapParts.empty()) return;
  MapOffsetHolder* head = MapParts.front();
  dh::SceneObject& obj = head->GetObject();
  obj.SetActive(false);
  dh::Transform& t = obj.GetTransform();
  glm::vec3 p = t.LocalPosition();
  // The shift is relative and uses the segment's own offset: a segment at x 10 with an offset of
  // 300 lands at 310.
  p.x += head->xOffset;
  t.SetLocalPosition(p);
  obj.SetActive(true);
  if (head->MyColliderObject) head->MyColliderObject->SetActive(true);
  // Rotate the ring by one: the list is as long as the map, so this never allocates.
  for (std::size_t i = 1; i < MapParts.size(); ++i) MapParts[i - 1] = MapParts[i];
  // The loop has overwritten the first slot, so the saved head goes in last: A, B, C becomes B, C,
  // A. A single segment just returns to its slot.
  MapParts.back() = head;
  ++segmentsRelaid;
}

void GameController::TeleportNavmeshSurfaceToCar(dh::Transform& carT) {
  if (!PlaneGround) return;
  glm::vec3 c = carT.Position();
  // Only x and z follow the car; height stays at 0 even if the car is above it.
  PlaneGround->GetTransform().SetPosition({c.x, 0.0f, c.z});
}

void GameController::MoveZombiePositionsObject() {
  if (!ZombiesPositionsObject || !Car) return;
  ZombiesPositionsObject->GetTransform().SetPosition(Car->GetTransform().Position() +
                                                     SpawnerOffsetPosition);
}

void GameController::UpdateBallsText() {
  if (BallsText) BallsText->SetNumber(ballsCount);
}

void GameController::UpdateWaveCountUI() {
  sb.clear();
  AppendNumber(sb, waveValue);
  if (WaveNumber) WaveNumber->SetText(sb);
  // The buffer is reused for the title: wave 3 of 10 gives "3" first, then "WAVE 3/10".
  sb.clear();
  sb += "WAVE ";
  AppendNumber(sb, waveValue);
  sb += '/';
  AppendNumber(sb, maxWaveCount);
  if (WaveTitleText) WaveTitleText->SetText(sb);
}

const std::string& GameController::GetSb(int hpValue) {
  sb.clear();
  AppendNumber(sb, hpValue);
  // This is a reference to the buffer UpdateWaveCountUI also writes, so use or copy the text
  // before calling that.
  return sb;
}
