/*
 * Refreshes two of the class-wide wave tallies from the controller, if there is one, then writes
 * them all to the report.
 */
#include "run/WaveFightReport.h"

#include "run/GameController.h"
#include "run/WaveFightTotals.h"

void AddWaveFightReport(nlohmann::ordered_json& r) {
  // Read live while the run scene stands; after it, what it left.
  if (const GameController* gc = GameController::Instance) {
    WaveFightTotals::wave = gc->waveValue;
    // SpawnZombieWave sets the controller's count without touching the totals, which follow only
    // when a zombie is counted off. Before a wave's first kill they would still hold the old
    // number.
    WaveFightTotals::zombiesToKill = gc->zombiesToKill;
  }
  r["wave"] = WaveFightTotals::wave;
  r["wavesCleared"] = WaveFightTotals::wavesCleared;
  r["zombiesToKill"] = WaveFightTotals::zombiesToKill;
  r["kills"] = WaveFightTotals::kills;
  r["zombiesLost"] = WaveFightTotals::zombiesLost;
  r["shots"] = WaveFightTotals::shots;
  r["crits"] = WaveFightTotals::crits;
  r["lifeStealHealed"] = WaveFightTotals::lifeStealHealed;
  r["barrelsExploded"] = WaveFightTotals::barrelsExploded;
  r["projectilePoolMisses"] = WaveFightTotals::projectilePoolMisses;
}
