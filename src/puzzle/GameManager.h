#pragma once
#include <functional>
#include <string>
#include <vector>

#include "game/GameLayers.h"
#include "platform/core/Component.h"

namespace dh {
class Scene;
class SceneObject;
}  // namespace dh

class BallHolder;
class MapMultipliersHolder;
class Multiplier;
class RoboArmController;

// The puzzle board's manager: the gate layouts, the ball pool and the tap that stops the arm.
class GameManager : public dh::Component {
 public:
  static inline GameManager* Instance = nullptr;
  // Balls the pool holds; it never grows.
  static constexpr int kPoolSize = 1000;
  // The layer the board, its balls and the puzzle camera live on.
  static constexpr int kBoardLayer = GameLayers::kPuzzleBoard;

  ~GameManager() override;

  // --- fields, in declared order ---
  // Builds one ball (an object carrying a BallHolder) in the scene.
  std::function<BallHolder&(dh::Scene&)> BallTemplate;
  std::vector<Multiplier*> AllMultipliers;
  std::string xTxt = "x";
  std::vector<MapMultipliersHolder*> AllMaps;
  std::vector<int> lastPickedIndices;
  std::vector<BallHolder*> Balls;
  std::vector<BallHolder*> ActiveBalls;
  RoboArmController* RoboArm = nullptr;

  // --- what the headless report counts (not game state) ---
  int ballsDropped = 0;     // balls the arm dropped
  int ballsMultiplied = 0;  // balls the gates made

  void OnCreate() override;
  // The tap: the first touch's beginning stops the sweeping arm.
  void OnFrame() override;

  // Fills the pool from BallTemplate, `count` balls at a time (the scene builder's slices).
  void PoolBalls(dh::Scene& scene, int count);
  // One layout on, never one of the three picked before it.
  void PickRandomMap();
  // Every gate of the layout in use forgets its balls.
  void ResetMultipliers();
  void RemoveItemFromMultiplier(dh::SceneObject* item);
  // Every active ball of the pool, in pool order. The list is reused: the next call
  // overwrites it.
  const std::vector<BallHolder*>& GetActiveBalls();
  // The first free ball, not yet switched on; nullptr when the pool is dry.
  BallHolder* GetPooledBall();
  void LoadLevel(int id);

 private:
  std::vector<BallHolder*> activeScratch_;
};
