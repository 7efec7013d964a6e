/*
 * Holds what the puzzle board shares: the ball pool, the gates in use and the tap. There is no
 * separate list of free balls; the active flag of each ball's object decides, and both
 * GetPooledBall and GetActiveBalls scan for it. PickRandomMap fills AllMultipliers, so the methods
 * that walk the gates reach only the layout picked last.
 */
#include "puzzle/GameManager.h"

#include <algorithm>

#include "puzzle/BallHolder.h"
#include "puzzle/MapMultipliersHolder.h"
#include "puzzle/Multiplier.h"
#include "puzzle/RoboArmController.h"

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Instance.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"

GameManager::~GameManager() { dh::ClearInstance(Instance, this); }

void GameManager::OnCreate() {
  if (!dh::RegisterInstance(Instance, this)) return;
  Balls.reserve(kPoolSize);
  ActiveBalls.reserve(kPoolSize);
  activeScratch_.reserve(kPoolSize);
  // Three picks are remembered, and the newest is added before the oldest goes, so four places are
  // needed for a moment.
  lastPickedIndices.reserve(4);
  std::size_t gates = 0;
  // Room for the largest layout lets PickRandomMap switch layouts without growing the list.
  for (MapMultipliersHolder* map : AllMaps) gates = std::max(gates, map->AllMapMultipliers.size());
  AllMultipliers.reserve(gates);
}

void GameManager::PoolBalls(dh::Scene& scene, int count) {
  if (!BallTemplate) return;
  Balls.reserve(kPoolSize);
  // The pool size caps the request: with 990 balls present, a call for 50 adds 10.
  for (int i = 0; i < count && static_cast<int>(Balls.size()) < kPoolSize; ++i) {
    BallHolder& ball = BallTemplate(scene);
    ball.GetObject().SetActive(false);
    Balls.push_back(&ball);
  }
}

void GameManager::OnFrame() {
  if (dh::Input::TouchCount() < 1 || dh::Input::GetTouch(0).phase != dh::TouchPhase::Began) return;
  if (RoboArm && RoboArm->isActive) RoboArm->StopAndSpawnBalls();
}

void GameManager::PickRandomMap() {
  for (MapMultipliersHolder* map : AllMaps) map->GetObject().SetActive(false);
  const int count = static_cast<int>(AllMaps.size());
  if (count == 0) return;
  auto recent = [this](int i) {
    for (int p : lastPickedIndices)
      if (p == i) return true;
    return false;
  };
  // The content loader refuses fewer than four layouts; with fewer the oldest pick is
  // dropped first so that the loop always finds one.
  while (static_cast<int>(lastPickedIndices.size()) >= count)
    lastPickedIndices.erase(lastPickedIndices.begin());
  // Draws until the pick is not a recent one. With four layouts and recent picks 2, 0 and 3, only
  // 1 ends the loop.
  int index = dh::Random::Range(0, count);
  while (recent(index)) index = dh::Random::Range(0, count);

  MapMultipliersHolder& map = *AllMaps[static_cast<std::size_t>(index)];
  map.GetObject().SetActive(true);
  AllMultipliers.assign(map.AllMapMultipliers.begin(), map.AllMapMultipliers.end());
  lastPickedIndices.push_back(index);
  if (lastPickedIndices.size() > 3) lastPickedIndices.erase(lastPickedIndices.begin());
}

void GameManager::ResetMultipliers() {
  for (Multiplier* m : AllMultipliers) m->ClearLists();
}

void GameManager::RemoveItemFromMultiplier(dh::SceneObject* item) {
  for (Multiplier* m : AllMultipliers) m->RemoveItem(item);
}

const std::vector<BallHolder*>& GameManager::GetActiveBalls() {
  activeScratch_.clear();
  for (BallHolder* b : Balls)
    if (b->GetObject().ActiveSelf()) activeScratch_.push_back(b);
  return activeScratch_;
}

// Does not reserve the ball: the same one is returned again until the caller switches its object
// on.
BallHolder* GameManager::GetPooledBall() {
  for (BallHolder* b : Balls)
    if (!b->GetObject().ActiveSelf()) return b;
  return nullptr;
}

void GameManager::LoadLevel(int id) {
  if (dh::Engine* engine = dh::Engine::Current()) engine->Scenes().LoadScene(id);
}
