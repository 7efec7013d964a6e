#pragma once
#include <random>
#include <vector>

#include "platform/core/Component.h"
#include "zombies/ZombieBodyMesh.h"
#include "zombies/ZombieHpScales.h"
#include "zombies/ZombieTypes.h"

namespace dh {
class SceneObject;
}

class ObstacleHolder;
class ZombieController;

// Owner of every zombie of the run: the pools by kind, the bomb pool, the ride-zombie spawn
// points and the alternative bodies, and the run's hit-point scaling (the tunables it inherits).
class ZombieManager : public dh::Component, public ZombieHpScales {
 public:
  using ZombieTypes = ::ZombieTypes;
  static inline ZombieManager* Instance = nullptr;

  std::vector<ZombieController*> PooledZombies;
  std::vector<ZombieController*> BossZombies;
  std::vector<ZombieController*> ChubbyZombies;
  std::vector<ZombieController*> MiniBossZombies;
  std::vector<ZombieBodyMesh> zombieMeshes;
  std::vector<dh::SceneObject*> ZombiePositionsAlternatives;
  std::vector<ObstacleHolder*> PooledBombObstacles;
  int ZombieLevel = 1;

  ~ZombieManager() override;

  // New lists of up to the amount of free members (fewer when the pool runs short).
  std::vector<ZombieController*> GetZombie(int amountOfZombies);
  std::vector<ZombieController*> GetBossZombie(int amountOfZombies);
  std::vector<ZombieController*> GetMiniBossZombie(int amountOfZombies);
  std::vector<ObstacleHolder*> GetBomb(int amount);
  std::vector<dh::SceneObject*> GetZombieRandomPositions(int count);
  // The same picks into a caller's list (cleared first), so a spawner that keeps its lists
  // allocates nothing once they have grown.
  void GetZombie(int amountOfZombies, std::vector<ZombieController*>& result);
  void GetBossZombie(int amountOfZombies, std::vector<ZombieController*>& result);
  void GetMiniBossZombie(int amountOfZombies, std::vector<ZombieController*>& result);
  void GetBomb(int amount, std::vector<ObstacleHolder*>& result);
  void GetZombieRandomPositions(int count, std::vector<dh::SceneObject*>& result);

  const ZombieBodyMesh* GetRandomMesh() const;
  void IncreaseZombiesHpBasedOnWave();
  void HardDisableAllObjects();
  void IncreaseZombieHpBasedOnPlayerLevel();
  int CalculateBaseFactor(int zombieHp) const;

  void OnCreate() override;
  void OnStart() override;

 private:
  static void PickInOrder(const std::vector<ZombieController*>& pool, int amount,
                          std::vector<ZombieController*>& result);

  std::vector<ZombieController*> candidates_;
  std::vector<unsigned> keys_;
  std::vector<dh::SceneObject*> positionsCopy_;
};
