#include "run/GameController.h"

#include <algorithm>

#include "game/GameLayers.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Layers.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIGroup.h"
#include "progress/SaveDataManager.h"
#include "run/WaveFightTotals.h"
#include "vehicle/CarMovement.h"
#include "zombies/ZombieController.h"
#include "zombies/ZombieManager.h"

// The wave fight: closing the offer, spawning, counting kills and driving on.

namespace {

void FadeVolume(dh::AudioSource* source, float to) {
  if (!source) return;
  dh::Tweens::To<float>(
      source, &source->GetObject(), [source] { return source->Volume(); },
      [source](float v) { source->SetVolume(v); }, to, 1.0f)
      .SetEase(dh::Ease::Linear);
}

bool Listed(const std::vector<ZombieController*>& list, const ZombieController* z) {
  return std::find(list.begin(), list.end(), z) != list.end();
}

}  // namespace

void GameController::ReserveWaveLists() {
  WaveFightTotals::Reset();
  WaveFightTotals::wave = waveValue;
  std::size_t most = 0;
  if (ZombieManager* zm = ZombieManager::Instance)
    most = zm->PooledZombies.size() + zm->BossZombies.size() + zm->MiniBossZombies.size() +
           zm->ChubbyZombies.size();
  waveZombies_.reserve(most);
  picked_.reserve(most);
  watched_.reserve(most);
}

void GameController::TurnOffUpgradesPanel() {
  if (CG_Upgrades_Panels) CG_Upgrades_Panels->GetObject().SetActive(false);
  // A second close while the wave is on would place a second wave over the first and lose
  // the first one's count; and once the run has ended no wave starts behind its panel.
  if (waveOn_ || runEnded_) return;
  AnimateAllHUDSBack();
}

void GameController::AnimateAllHUDSBack() {
  if (HUD_STATS) HUD_STATS->GetObject().SetActive(true);
  if (HUD_ITEMS) HUD_ITEMS->GetObject().SetActive(true);
  if (dh::RectTransform* items = HUD_ITEMS) {
    dh::Tweens::To<float>(
        items, &items->GetObject(), [items] { return items->AnchoredPosition().y; },
        [items](float y) {
          items->SetAnchoredPosition({items->AnchoredPosition().x, y});
        },
        AnchorStartHUD_ITEMS.y, 0.6f)
        .SetEase(dh::Ease::OutBack);
  }
  if (dh::RectTransform* stats = HUD_STATS) {
    dh::Tweens::To<float>(
        stats, &stats->GetObject(), [stats] { return stats->AnchoredPosition().x; },
        [stats](float x) {
          stats->SetAnchoredPosition({x, stats->AnchoredPosition().y});
        },
        AnchorStartHUD_STATS.x, 0.6f)
        .SetEase(dh::Ease::OutBack);
  }
  // The wave's title comes back with the HUD: the fight shows which wave it is.
  if (dh::UIGroup* group = CGWaveText)
    dh::Tweens::To<float>(
        group, &group->GetObject(), [group] { return group->Alpha(); },
        [group](float a) { group->SetAlpha(a); }, 1.0f, 0.3f);
  isDrive = false;
  if (Car) Car->SetRigidbodyToKinematic(true);
  waveOn_ = true;
  StartRoutine(SpawnZombieWave());
}

// Pool requests may come back short, or (two mini-boss requests before either is switched
// on) hand out one zombie twice: the wave holds each zombie once and counts what it holds.
void GameController::AddWaveZombies(const std::vector<ZombieController*>& picked) {
  for (ZombieController* z : picked)
    if (!Listed(waveZombies_, z) && waveZombies_.size() < waveZombies_.capacity())
      waveZombies_.push_back(z);
}

dh::Routine GameController::SpawnZombieWave() {
  co_await dh::Wait{0.2f};
  ZombieManager* zm = ZombieManager::Instance;
  if (!zm || !Car) {
    waveOn_ = false;
    co_return;
  }
  const int w = waveValue;

  // Composition.
  waveZombies_.clear();
  zm->GetZombie(zombieSpawnCount + w, picked_);
  AddWaveZombies(picked_);
  if (w == WinWave) {
    float roll = dh::Random::Range(0.0f, 1.0f);
    if (SaveDataManager::PlayerLevel == 1) roll = 0.0f;
    if (roll < 0.5f) {
      zm->GetBossZombie(1, picked_);
    } else {
      zm->GetMiniBossZombie(dh::Random::Range(3, 6), picked_);
    }
    AddWaveZombies(picked_);
  }
  if (w != 0 && w % 6 == 0) {
    zm->GetMiniBossZombie(dh::Random::Range(1, 3), picked_);
    AddWaveZombies(picked_);
  }
  zombiesToKill = static_cast<int>(waveZombies_.size());
  ++wavesPlaced_;
  if (w >= 2) zm->IncreaseZombiesHpBasedOnWave();

  // Placement: a 15 x 15 square centred 45 ahead of the car.
  const glm::vec3 carPos = Car->GetTransform().Position();
  for (ZombieController* z : waveZombies_) {
    const float dx = dh::Random::Range(-7.5f, 7.5f);
    const float dz = dh::Random::Range(-7.5f, 7.5f);
    z->ResetMaterial();
    z->ResetZombieHpToStartLevel();
    if (w % 3 == 0) {
      z->RandomizeMyLevelDifficulty(false);
      if (w % 6 == 0) z->RandomizeMyLevelDifficulty(true);
    }
    z->GetTransform().SetPosition(carPos + glm::vec3(45.0f + dx, 0.0f, dz));
    z->GetObject().SetActive(true);
    z->DisableRagdoll();
    z->overrideWalkSpeed = true;
    z->ResetAnimator();
    z->ChangeLayerOfAllObjects(dh::Layers::kDefault);
    z->GetObject().SetLayer(dh::Layers::kDefault);
    z->ActivateAgent();
  }

  co_await dh::Wait{0.1f};
  for (ZombieController* z : waveZombies_) {
    z->GetObject().SetActive(true);
    z->ActivateTemporalRunFollow();
  }
  if (zombiesToKill > 0) {
    StartRoutine(WatchWaveZombies());
  } else {
    // Nothing could be placed: the wave is over before it began.
    zombiesToKill = 1;
    CountWaveZombieOff();
  }
}

// A wave zombie can leave the fight without being killed: thrown down by a barrel's blast
// (which costs no hit points) or felled by the barrier. Its kill would never come, so it is
// taken off the count once it is down.
dh::Routine GameController::WatchWaveZombies() {
  watched_.assign(waveZombies_.begin(), waveZombies_.end());
  while (!watched_.empty() && zombiesToKill > 0) {
    co_await dh::NextFrame{};
    // The car's own blast throws the zombies around it down: that ends no lost wave.
    if (runEnded_) break;
    for (std::size_t i = 0; i < watched_.size();) {
      ZombieController* z = watched_[i];
      const dh::SceneObject& o = z->GetObject();
      const bool down = !o.ActiveInHierarchy() || GameLayers::IsDown(o.Layer());
      if (z->isKilled || down) {
        watched_[i] = watched_.back();
        watched_.pop_back();
        if (!z->isKilled && zombiesToKill > 0) {
          ++zombiesLost;
          ++WaveFightTotals::zombiesLost;
          CountWaveZombieOff();
        }
      } else {
        ++i;
      }
    }
  }
  watched_.clear();
}

void GameController::CheckIfAllZombiesAreKilled() {
  // Kills outside a fight (a stray zombie after the wave's last one, a shot still flying when
  // the run ended) end nothing.
  if (zombiesToKill <= 0 || runEnded_) return;
  ++kills;
  ++WaveFightTotals::kills;
  CountWaveZombieOff();
}

void GameController::CountWaveZombieOff() {
  // Nothing clears a wave once the run has ended, nor sends the wreck on to the next one.
  if (runEnded_) return;
  --zombiesToKill;
  WaveFightTotals::zombiesToKill = zombiesToKill;
  if (zombiesToKill > 0) return;
  waveOn_ = false;
  ++wavesCleared;
  ++WaveFightTotals::wavesCleared;
  if (waveValue == WinWave) {
    ShowYouWin();
    return;
  }
  isDrive = true;
  if (Car) {
    Car->SetRigidbodyToKinematic(false);
    Car->TurnOnSpeed();
  }
  FadeVolume(MetalAS, 0.2f);
  FadeVolume(EngineAS, 0.2f);
  FadeVolume(GasCan, 1.0f);
  if (dh::UIGroup* group = CGWaveText) {
    dh::Tweens::To<float>(
        group, &group->GetObject(), [group] { return group->Alpha(); },
        [group](float a) { group->SetAlpha(a); }, 1.0f, 0.3f)
        .OnComplete([this] { UpdateWaveCount(); });
  } else {
    UpdateWaveCount();
  }
}

void GameController::UpdateWaveCount() {
  ++waveValue;
  WaveFightTotals::wave = waveValue;
  UpdateWaveCountUI();
}
