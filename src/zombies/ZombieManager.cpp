/*
 * Hands out free members of the run's zombie and bomb pools and raises zombie hit points by player
 * level and by wave. A member counts as free while its own object is inactive, and the zombie
 * getters do not switch their picks on, so a caller that asks again before activating them may get
 * the same ones. OnStart reads the saved level first because both hit-point steps use it, and the
 * wave step grows the base that the level step records.
 */
#include "zombies/ZombieManager.h"

#include <algorithm>

#include "platform/core/Instance.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "progress/SaveDataManager.h"
#include "run/GameController.h"
#include "weapons/ObstacleHolder.h"
#include "zombies/ZombieController.h"
#include "zombies/ZombieRules.h"

namespace {

bool Free(const dh::Component* member) { return !member->GetObject().ActiveSelf(); }

template <class T>
bool Contains(const std::vector<T*>& list, const T* item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

ZombieManager::~ZombieManager() { dh::ClearInstance(Instance, this); }

void ZombieManager::OnCreate() {
  if (!dh::RegisterInstance(Instance, this)) return;
  // Sized from the pools as they are filled at this moment; members added later only make these
  // vectors grow.
  candidates_.reserve(ChubbyZombies.size() + MiniBossZombies.size());
  keys_.reserve(ChubbyZombies.size() + MiniBossZombies.size());
  positionsCopy_.reserve(ZombiePositionsAlternatives.size());
}

void ZombieManager::OnStart() {
  ZombieLevel = SaveDataManager::PlayerLevel;
  IncreaseZombieHpBasedOnPlayerLevel();
}

void ZombieManager::IncreaseZombieHpBasedOnPlayerLevel() {
  const std::vector<ZombieController*>* pools[] = {&PooledZombies, &BossZombies, &MiniBossZombies,
                                                   &ChubbyZombies};
  if (ZombieLevel <= 1) {
    // On level 1 hit points stay as tuned, but the base that wave growth starts from still has to
    // be recorded.
    for (auto* pool : pools)
      for (ZombieController* z : *pool) z->myHpBeforeInGameIncrease = z->myMaxHp;
    return;
  }
  for (ZombieController* z : PooledZombies) {
    z->myStartLevel = ZombieLevel;
    z->myLevel = ZombieLevel;
  }
  // Same order as `pools`: index 2 is the mini-boss in both, so the two lists must change
  // together. The bonus is flat, not per level: 250 hit points with a scale of 40 become 290 at
  // level 2 and at level 9 alike. It is added to the current values, so a second call would add it
  // again.
  const int bonus[] = {zombieHpScale, BossHpScale, MiniBossHpScale, ChubbyHpScale};
  for (int k = 0; k < 4; ++k)
    for (ZombieController* z : *pools[k]) {
      z->myMaxHp += bonus[k];
      z->myHP += bonus[k];
      z->myHpBeforeInGameIncrease = z->myMaxHp;
    }
}

int ZombieManager::CalculateBaseFactor(int zombieHp) const {
  int wave = GameController::Instance ? GameController::Instance->waveValue : 1;
  return ZombieRules::CalculateBaseFactor(zombieHp, ZombieLevel, wave);
}

void ZombieManager::IncreaseZombiesHpBasedOnWave() {
  for (auto* pool : {&PooledZombies, &BossZombies, &MiniBossZombies, &ChubbyZombies})
    for (ZombieController* z : *pool) {
      int hp = CalculateBaseFactor(z->myHpBeforeInGameIncrease);
      // The result becomes the base of the next call, so growth compounds from call to call, and
      // myHP is refilled to the new maximum. By the formula in ZombieRules.h, 250 at level 3 and
      // wave 2 gives 250 + (5 + 6) = 261.
      z->myMaxHp = z->myHP = z->myHpBeforeInGameIncrease = hp;
    }
}

void ZombieManager::PickInOrder(const std::vector<ZombieController*>& pool, int amount,
                                std::vector<ZombieController*>& result) {
  result.clear();
  // Each pass starts again at the front of the pool. With two free members and an amount of 3, the
  // third pass finds nobody and the result holds two.
  for (int pick = 0; pick < amount; ++pick) {
    for (ZombieController* z : pool) {
      // A zombie picked in an earlier pass is still inactive, so Free alone would pick it again.
      if (!Free(z) || Contains(result, z)) continue;
      z->ChangeLayerOfAllObjects(dh::Layers::kDefault);
      result.push_back(z);
      break;
    }
  }
}

void ZombieManager::GetZombie(int amountOfZombies, std::vector<ZombieController*>& result) {
  PickInOrder(PooledZombies, amountOfZombies, result);
}

void ZombieManager::GetBossZombie(int amountOfZombies, std::vector<ZombieController*>& result) {
  PickInOrder(BossZombies, amountOfZombies, result);
}

void ZombieManager::GetMiniBossZombie(int amountOfZombies, std::vector<ZombieController*>& result) {
  result.clear();
  // A fresh generator per call, seeded from the shared one so that a seeded run replays.
  std::mt19937 generator(dh::Random::Engine()());
  for (int pick = 0; pick < amountOfZombies; ++pick) {
    candidates_.clear();
    // Both kinds go into one draw, so the kind with more free members comes up more often.
    for (auto* pool : {&ChubbyZombies, &MiniBossZombies})
      for (ZombieController* z : *pool)
        if (Free(z) && !Contains(result, z)) candidates_.push_back(z);
    if (candidates_.empty()) continue;
    // Ordering by fresh keys and taking the first is the smallest key, the earlier on ties.
    std::size_t best = 0;
    unsigned bestKey = 0;
    for (std::size_t i = 0; i < candidates_.size(); ++i) {
      unsigned key = static_cast<unsigned>(generator() >> 1);  // a non-negative 31-bit key
      if (i == 0 || key < bestKey) {
        best = i;
        bestKey = key;
      }
    }
    candidates_[best]->ChangeLayerOfAllObjects(dh::Layers::kDefault);
    result.push_back(candidates_[best]);
  }
}

void ZombieManager::GetBomb(int amount, std::vector<ObstacleHolder*>& result) {
  result.clear();
  for (int pick = 0; pick < amount; ++pick) {
    for (ObstacleHolder* b : PooledBombObstacles) {
      if (!Free(b) || Contains(result, b)) continue;
      b->ActivateMesh();
      result.push_back(b);
      break;
    }
  }
}

void ZombieManager::GetZombieRandomPositions(int count, std::vector<dh::SceneObject*>& result) {
  result.clear();
  int available = static_cast<int>(ZombiePositionsAlternatives.size());
  if (count > available) {
    dh::Log::Warning("zombies",
                     "Count exceeds the number of available positions. Returning all positions.");
    // The cap also keeps the draw below from running on an emptied list.
    count = available;
  }
  positionsCopy_.assign(ZombiePositionsAlternatives.begin(), ZombiePositionsAlternatives.end());
  for (int i = 0; i < count; ++i) {
    int index = dh::Random::Range(0, static_cast<int>(positionsCopy_.size()));
    result.push_back(positionsCopy_[index]);
    // Taking the drawn point out of the copy keeps two zombies from getting the same one; the
    // member list stays whole.
    positionsCopy_.erase(positionsCopy_.begin() + index);
  }
}

std::vector<ZombieController*> ZombieManager::GetZombie(int amountOfZombies) {
  std::vector<ZombieController*> r;
  GetZombie(amountOfZombies, r);
  return r;
}

std::vector<ZombieController*> ZombieManager::GetBossZombie(int amountOfZombies) {
  std::vector<ZombieController*> r;
  GetBossZombie(amountOfZombies, r);
  return r;
}

std::vector<ZombieController*> ZombieManager::GetMiniBossZombie(int amountOfZombies) {
  std::vector<ZombieController*> r;
  GetMiniBossZombie(amountOfZombies, r);
  return r;
}

std::vector<ObstacleHolder*> ZombieManager::GetBomb(int amount) {
  std::vector<ObstacleHolder*> r;
  GetBomb(amount, r);
  return r;
}

std::vector<dh::SceneObject*> ZombieManager::GetZombieRandomPositions(int count) {
  std::vector<dh::SceneObject*> r;
  GetZombieRandomPositions(count, r);
  return r;
}

const ZombieBodyMesh* ZombieManager::GetRandomMesh() const {
  if (zombieMeshes.empty()) return nullptr;
  // The pointer leads into zombieMeshes, so it holds only until that vector is changed.
  return &zombieMeshes[dh::Random::Range(0, static_cast<int>(zombieMeshes.size()))];
}

void ZombieManager::HardDisableAllObjects() {
  // The routine is started on the manager, so it does not depend on the zombie it puts away to
  // keep running.
  for (ZombieController* z : PooledZombies)
    if (z->GetObject().ActiveSelf()) StartRoutine(z->HardDisableMe());
  for (ObstacleHolder* b : PooledBombObstacles) b->HardDisableMe();
}
