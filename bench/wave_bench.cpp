// The heaviest wave fight level 1 allows: its last wave (ten zombies and the boss) at the
// standing car, the main weapon and all eight card weapons mounted and firing, projectile and
// hit-effect pools busy. Microseconds of a frame (logic and physics; nothing is drawn) and
// heap allocations per frame, with the share of the frame the physics step and the
// projectiles' path tests take. And the same wave knocked down at once, its ragdolls lying
// where they fell, with their resting bones out of the physics step and kept in it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "platform/audio/Audio.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/tween/TweenManager.h"
#include "progress/SaveDataManager.h"
#include "run/GameController.h"
#include "scenes/RunContentLoader.h"
#include "scenes/RunScene.h"
#include "support/AllocCounter.h"
#include "vehicle/CarMovement.h"
#include "weapons/ProjectileHolder.h"
#include "weapons/WeaponController.h"
#include "zombies/ZombieController.h"
#include "zombies/ZombieManager.h"

using namespace dh;

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct WaveFight {
  Engine engine;
  GameController* gc = nullptr;
  CarMovement* car = nullptr;

  void Load(bool bonesRest = true) {
    SaveDataManager::ResetToDefaults();
    SaveDataManager::isVibrationOn = false;
    Random::InitState(1);
    auto content =
        std::make_shared<RunContent>(RunContentLoader::Load(RunContentLoader::DefaultDirectory()));
    content->zombieRig.boneBody.restOutOfStep = bonesRest;
    engine.Scenes().Register(1, "run", [content](SceneBuild& b) {
      BuildRunScene(b, RunSceneOptions{.content = content});
    });
    engine.Scenes().LoadScene(1);
    engine.RunFrames(2, kDt);
    gc = GameController::Instance;
    car = gc->Car;
    for (WeaponController* w : gc->CarWeapons) car->AssignWeapon(w);
    // The car stands as after its coast, and its fuel cycle (which would start the puzzle and
    // clear the wave away) is stopped.
    TweenManager::Get().Kill(&car->GetObject());
    car->speed = 0.0f;
    // The road's barrels would throw the wave down unhurt and end the fight early.
    for (const auto& o : engine.ActiveScene()->Objects())
      if (o->CompareTag("Crate")) o->SetActive(false);
  }

  // The last wave, at zombies that never fall: the fight goes on as long as the timing does.
  void StartLastWave() {
    gc->waveValue = gc->WinWave;
    gc->TurnOffUpgradesPanel();
    engine.RunFrames(20, kDt);
    for (ZombieController* z : gc->WaveZombies()) z->myHP = z->myMaxHp = 1 << 30;
    // The wave runs up to the car, every weapon's range fills, the pools and the engine's
    // tables (trigger pairs, drawable lists) reach the size a long fight gives them.
    engine.RunFrames(20 * 60, kDt);
    // The headless sound record stops allocating once its ring is full, as in a long run.
    VoiceRequest filler;
    filler.source = "a source name longer than any";
    for (std::size_t i = 0; i < RecordingAudioBackend::kCapacity; ++i)
      Audio::Recorder().Record(filler);
  }

  int Flying() const {
    int n = 0;
    for (const WeaponController* w : gc->CarWeapons)
      for (const ProjectileHolder* p : w->PooledProjectiles) n += p->GetObject().ActiveSelf();
    for (const ProjectileHolder* p : car->MainWeapon->PooledProjectiles)
      n += p->GetObject().ActiveSelf();
    return n;
  }
  int Shots() const {
    int n = car->MainWeapon->shotsFired;
    for (const WeaponController* w : gc->CarWeapons) n += w->shotsFired;
    return n;
  }
};

void BM_WaveFrame_LastWaveNineWeapons(benchmark::State& state) {
  Log::SetQuiet(true);
  WaveFight f;
  f.Load();
  f.StartLastWave();
  std::uint64_t allocs = 0;
  long long flying = 0;
  const int shotsBefore = f.Shots();
  for (auto _ : state) {
    auto before = bench::AllocationCount();
    f.engine.Frame(kDt);
    allocs += bench::AllocationCount() - before;
    flying += f.Flying();
  }
  const double frames = double(state.iterations());
  state.counters["allocs_per_frame"] = double(allocs) / frames;
  state.counters["projectiles_in_flight"] = double(flying) / frames;
  state.counters["shots_per_s"] = double(f.Shots() - shotsBefore) / (frames * kDt);
  state.counters["zombies_left"] = f.gc->zombiesToKill;
  state.counters["kills"] = f.gc->kills;
  state.counters["lost"] = f.gc->zombiesLost;
}

// The same fight without the weapons (switched off): what the wave itself costs, so the
// weapons' share is the difference.
void BM_WaveFrame_LastWaveWeaponsOff(benchmark::State& state) {
  Log::SetQuiet(true);
  WaveFight f;
  f.Load();
  f.StartLastWave();
  f.car->DisableAllWeapons(false);
  f.engine.RunFrames(6 * 60, kDt);  // what was in flight has landed
  for (auto _ : state) f.engine.Frame(kDt);
}

// The last wave knocked down together, weapons off, the fallen left lying (their return to the
// pool stopped) once they have settled: a frame of the fight's aftermath with the ragdolls'
// resting bones out of the step (range 1, as the game builds them) or kept in it, asleep
// (range 0).
void BM_WaveFrame_FallenRagdolls(benchmark::State& state) {
  Log::SetQuiet(true);
  WaveFight f;
  f.Load(state.range(0) != 0);
  f.StartLastWave();
  f.car->DisableAllWeapons(false);
  f.engine.RunFrames(6 * 60, kDt);  // what was in flight has landed
  // The wave's watch would end the wave once all are down and move on to the puzzle.
  f.gc->StopAllRoutines();
  for (ZombieController* z : f.gc->WaveZombies()) {
    z->EnableRagdoll();
    z->StopAllRoutines();
  }
  f.engine.RunFrames(5 * 60, kDt);  // fallen and settled
  auto& physics = f.engine.ActiveScene()->System<PhysicsWorld>();
  std::uint64_t allocs = 0;
  for (auto _ : state) {
    auto before = bench::AllocationCount();
    f.engine.Frame(kDt);
    allocs += bench::AllocationCount() - before;
  }
  state.counters["allocs_per_frame"] = double(allocs) / double(state.iterations());
  state.counters["fallen"] = double(f.gc->WaveZombies().size());
  state.counters["bodies_and_statics"] = double(physics.BodiesTakingPart());
  state.counters["bodies_resting"] = double(physics.BodiesResting());
}

}  // namespace

BENCHMARK(BM_WaveFrame_LastWaveNineWeapons)->Unit(benchmark::kMicrosecond)->Iterations(1800);
BENCHMARK(BM_WaveFrame_LastWaveWeaponsOff)->Unit(benchmark::kMicrosecond)->Iterations(1800);
BENCHMARK(BM_WaveFrame_FallenRagdolls)
    ->ArgName("rest")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1800);
