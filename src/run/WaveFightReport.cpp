#include "run/WaveFightReport.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "run/GameController.h"
#include "weapons/ObstacleHolder.h"
#include "weapons/WeaponController.h"

void AddWaveFightReport(const dh::Scene& scene, nlohmann::ordered_json& r) {
  GameController* gc = GameController::Instance;
  int shots = 0, misses = 0, crits = 0, healed = 0;
  auto add = [&](const WeaponController* w) {
    shots += w->shotsFired;
    misses += w->projectilePoolMisses;
    crits += w->crits;
    healed += w->lifeStealHealed;
  };
  if (gc) {
    for (const WeaponController* w : gc->AllMainWeapons) add(w);
    for (const WeaponController* w : gc->CarWeapons) add(w);
  }
  // Pooled bombs and the barrels standing on the road alike.
  int barrels = 0;
  for (const auto& o : scene.Objects())
    if (o->CompareTag("Crate"))
      if (const ObstacleHolder* h = o->Get<ObstacleHolder>()) barrels += h->timesExploded;

  r["wave"] = gc ? gc->waveValue : 0;
  r["wavesCleared"] = gc ? gc->wavesCleared : 0;
  r["zombiesToKill"] = gc ? gc->zombiesToKill : 0;
  r["kills"] = gc ? gc->kills : 0;
  r["zombiesLost"] = gc ? gc->zombiesLost : 0;
  r["shots"] = shots;
  r["crits"] = crits;
  r["lifeStealHealed"] = healed;
  r["barrelsExploded"] = barrels;
  r["projectilePoolMisses"] = misses;
}
