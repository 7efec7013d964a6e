#pragma once
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/ui/PictureLibrary.h"

namespace dh {
class AudioSource;
class Camera;
class RectTransform;
class SceneObject;
}  // namespace dh

class CoinHolder;

// Rewards made visible in the menu: a burst of twelve coin or gas icons springs up around a
// point, pops in one after another and flies into its counter, which punches and sounds for
// every icon that arrives. Plays once after a rewarded run; also the gas shop (25 gas for
// 1500 coins). Only AddCoins, AddGas and the gas purchase change balances.
class CoinsAnimationManager : public dh::Component {
 public:
  static constexpr int kIconsPerBurst = 12;
  static constexpr float kScatterRadius = 80.0f;
  static constexpr float kStaggerSec = 0.1f;
  static constexpr float kPauseSec = 0.5f;
  static constexpr float kFlightSec = 0.6f;
  static constexpr int kGasPrice = 1500;
  static constexpr int kGasPerPurchase = 25;

  dh::RectTransform* canvasRect = nullptr;
  dh::AudioSource* As = nullptr;   // coin arrivals (its own clip)
  dh::AudioSource* As2 = nullptr;  // gas arrivals (its own clip)
  // The icon pool; the icons, the counters and the burst sources share one parent frame.
  std::vector<CoinHolder*> coins;
  dh::RectTransform* CoinsObject = nullptr;
  dh::RectTransform* GasObject = nullptr;
  dh::RectTransform* CoinsObjectToScale = nullptr;
  dh::RectTransform* GasObjectToScale = nullptr;
  dh::Camera* cam = nullptr;
  dh::PictureId CoinSprite = dh::kNoPicture;
  dh::PictureId GasSprite = dh::kNoPicture;
  dh::SceneObject* ShopButton = nullptr;  // the gas shop's button; shakes when it refuses

  void OnStart() override;

  // Bursts from the scene object `pos`; no balance changes.
  void SpawnCoins(dh::SceneObject* pos);
  void SpawnGas(dh::SceneObject* pos);
  // The gas shop: 25 gas for 1500 coins, refused (sound and notice) when coins are short.
  // False when refused.
  bool SpawnGasWithPrice(dh::SceneObject* pos);
  void AddCoins(int value);
  void AddGas(int value);

  // Icons of the pool in flight now.
  int IconsInFlight() const;

 private:
  void SpawnCoinsAndDoAnimation(dh::SceneObject* position, bool spawnCoins);
  dh::Routine GenerateRandomCircle(glm::vec2 position, glm::vec2 DestinationPosition,
                                   bool spawnCoins);
  void Arrive(CoinHolder* icon, bool spawnCoins);
  CoinHolder* FreeIcon() const;
};
