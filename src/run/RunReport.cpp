/*
 * Builds a JSON snapshot of the run from the live singletons, which RunHistory then extends with
 * the run's end. RunReport writes the general fields and leaves the car, the puzzles and the wave
 * fight to helpers. An absent controller, car or manager gives zeros, empty arrays or an empty
 * object, so the top-level keys written here stay the same.
 */
#include "run/RunReport.h"

#include "run/WaveFightReport.h"

#include "cards/Upgrade.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "progress/SaveDataManager.h"
#include "puzzle/DisableBall.h"
#include "puzzle/GameManager.h"
#include "run/GameController.h"
#include "vehicle/CarMovement.h"
#include "zombies/ZombieController.h"
#include "zombies/ZombieManager.h"

namespace {

// What the ball-drop puzzles of the run gave.
void AddPuzzleFields(nlohmann::ordered_json& r, const GameController* gc) {
  const GameManager* gm = GameManager::Instance;
  const DisableBall* bucket = gc ? gc->BucketHolder : nullptr;
  r["puzzles"] = gc ? gc->puzzlesPlayed : 0;
  r["ballsDropped"] = gm ? gm->ballsDropped : 0;
  r["ballsMultiplied"] = gm ? gm->ballsMultiplied : 0;
  r["ballsInBucket"] = bucket ? bucket->ballsInBucket : 0;
  r["ballsCount"] = gc ? gc->ballsCount : 0;
  // Starts as an array so that no puzzles gives [] rather than null. Entries are added when a
  // puzzle ends, while `puzzles` counts at its start: during the second puzzle it reads 2 beside
  // one entry here.
  nlohmann::ordered_json seconds = nlohmann::ordered_json::array();
  if (gc)
    for (float s : gc->puzzleSeconds) seconds.push_back(s);
  r["puzzleSeconds"] = seconds;
  nlohmann::ordered_json balls = nlohmann::ordered_json::array();
  if (gc)
    for (int b : gc->puzzleBalls) balls.push_back(b);
  r["ballsPerPuzzle"] = balls;
}

}  // namespace

nlohmann::ordered_json RunCarReport() {
  // Made an object at once, so the early return gives {} and not null.
  nlohmann::ordered_json c = nlohmann::ordered_json::object();
  const GameController* gc = GameController::Instance;
  const CarMovement* car = gc ? gc->Car : nullptr;
  if (!car) return c;
  c["x"] = car->GetTransform().Position().x;
  c["speed"] = car->speed;
  c["hp"] = car->CarHP;
  c["maxHp"] = car->CarMaxHP;
  c["fuel"] = car->CarFuel;
  c["maxFuel"] = car->CarMaxFuel;
  c["distance"] = car->distanceDriven;
  c["distanceShown"] = car->distanceInValue;
  return c;
}

nlohmann::ordered_json RunReport(const dh::Scene& scene, long long frames) {
  nlohmann::ordered_json r;
  r["frames"] = frames;
  r["gameSeconds"] = dh::Time::time;
  r["playerLevel"] = SaveDataManager::PlayerLevel;
  r["scene"] = scene.Name();

  GameController* gc = GameController::Instance;
  r["wave"] = gc ? gc->waveValue : 0;

  CarMovement* car = gc ? gc->Car : nullptr;
  r["car"] = RunCarReport();

  int active = 0, knockedDown = 0;
  if (ZombieManager* zm = ZombieManager::Instance) {
    for (ZombieController* z : zm->PooledZombies) {
      if (z->GetObject().ActiveSelf()) ++active;
      // Summed over the whole pool, inactive zombies included, so a knock-down still counts after
      // the zombie is switched off.
      knockedDown += z->timesKnockedDown;
    }
  }
  // A braced list of pairs that each begin with a string becomes a JSON object, not an array.
  r["rideZombies"] = {{"placed", car ? car->rideZombiesPlaced : 0},
                      {"active", active},
                      {"knockedDown", knockedDown},
                      {"groups", car ? car->rideGroupsPlaced : 0}};
  r["bombsPlaced"] = car ? car->bombsPlaced : 0;
  r["segmentsRelaid"] = gc ? gc->segmentsRelaid : 0;
  r["gasCanHandovers"] = gc ? gc->gasCanHandovers : 0;
  nlohmann::ordered_json bought = nlohmann::ordered_json::array();
  if (gc)
    for (const Upgrade* u : gc->cardsBought) bought.push_back(Upgrade::TypeName(u->upgradeType));
  r["cardsBought"] = bought;
  r["rerolls"] = gc ? gc->rerolls : 0;
  r["weaponsMounted"] = car ? static_cast<int>(car->AssignedWeapons.size()) : 0;
  AddPuzzleFields(r, gc);
  AddWaveFightReport(r);
  return r;
}
