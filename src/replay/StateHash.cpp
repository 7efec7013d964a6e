/*
 * Boils the game's state down to one 64-bit number by feeding chosen values into a running hash.
 * Saved balances come first, then the run and its car if they exist, the scene's objects in list
 * order, and last the random generator. Order counts as much as the values, so moving, adding or
 * dropping an `Add` makes older recordings fail their checks.
 */
#include "replay/StateHash.h"

#include <cstdio>
#include <cstring>
#include <sstream>

#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "progress/SaveDataManager.h"
#include "run/GameController.h"
#include "vehicle/CarMovement.h"

namespace {

// FNV-1a, fed with the exact bits of each value.
class Fnv {
 public:
  template <typename T>
  void Add(const T& value) {
    // Copies raw memory, so `T` must be trivially copyable and free of padding, whose bytes could
    // differ between equal values.
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (unsigned char b : bytes) h_ = (h_ ^ b) * 0x100000001B3ull;
  }
  void AddString(const std::string& s) {
    for (unsigned char b : s) h_ = (h_ ^ b) * 0x100000001B3ull;
    // The length marks where the text ends, so "ab" then "c" differs from "a" then "bc".
    Add(s.size());
  }
  std::uint64_t Value() const { return h_; }

 private:
  std::uint64_t h_ = 0xCBF29CE484222325ull;
};

}  // namespace

std::uint64_t StateHash::Of(const dh::Scene* scene) {
  Fnv f;
  f.Add(SaveDataManager::GoldCoins);
  f.Add(SaveDataManager::GasTanks);
  f.Add(SaveDataManager::PlayerLevel);
  f.Add(SaveDataManager::UpgradeIndex);
  if (const GameController* gc = GameController::Instance) {
    f.Add(gc->waveValue);
    f.Add(gc->zombiesToKill);
    f.Add(gc->ballsCount);
    f.Add(gc->isDrive);
    if (const CarMovement* car = gc->CarObject) {
      f.Add(car->CarHP);
      f.Add(car->CarMaxHP);
      f.Add(car->CarFuel);
    }
  }
  if (scene) {
    f.Add(scene->BuildIndex());
    for (const auto& object : scene->Objects()) {
      if (!object) continue;
      f.Add(object->ActiveSelf());
      // Hidden objects count only by their own flag; where they stand is left out.
      if (!object->ActiveInHierarchy()) continue;
      const auto& t = object->GetTransform();
      f.Add(t.LocalPosition());
      f.Add(t.LocalRotation());
    }
  }
  // The generator's whole state: a run that drew one number more has diverged.
  std::ostringstream rng;
  rng << dh::Random::Engine();
  f.AddString(rng.str());
  return f.Value();
}

std::string StateHash::Hex(std::uint64_t hash) {
  // Sixteen digits and the terminator. Zero padding matters, as the loader takes only 16 digits:
  // 255 becomes "00000000000000ff".
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}
